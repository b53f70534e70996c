/*
 * Builds the change to the archive in memory through libzip and lets zip_close write it, turning
 * each failure it detects into a ZipError after releasing the handle.
 */
#include "ZipArchive.h"

#include <memory>

#include <zip.h>

namespace marvek::admin {
namespace {

std::string ArchiveError(zip_t* archive) { return zip_strerror(archive); }

}  // namespace

void ZipOneFile(const std::string& archivePath, const std::string& filePath, const std::string& entryName,
                const std::string& password, const std::function<void(double)>& progress) {
  int code = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ZipError(text);
  }
  // Until the close succeeds nothing is written under the archive's name.
  const auto discard = [archive](const std::string& text) {
    zip_discard(archive);
    throw ZipError(text);
  };
  // Start 0 and length -1 mean the whole file; libzip reads it during zip_close, so it must exist
  // until then.
  zip_source_t* source = zip_source_file(archive, filePath.c_str(), 0, -1);
  if (!source) discard(ArchiveError(archive));
  const zip_int64_t index = zip_file_add(archive, entryName.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    const std::string text = ArchiveError(archive);
    // The archive takes ownership of the source only when the add succeeds, so here it is freed by
    // hand.
    zip_source_free(source);
    discard(text);
  }
  if (!password.empty() &&
      zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE, password.c_str()) < 0)
    discard(ArchiveError(archive));
  // Declared outside the if because zip_close calls it through the raw pointer.
  std::unique_ptr<std::function<void(double)>> callback;
  if (progress) {
    callback = std::make_unique<std::function<void(double)>>(progress);
    zip_register_progress_callback_with_state(
        archive, 0.01, [](zip_t*, double done, void* state) { (*static_cast<std::function<void(double)>*>(state))(done); },
        nullptr, callback.get());
  }
  // A failed close leaves the handle open, so it still has to be discarded.
  if (zip_close(archive) < 0) discard(ArchiveError(archive));
}

}  // namespace marvek::admin

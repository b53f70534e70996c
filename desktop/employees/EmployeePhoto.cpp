#include "EmployeePhoto.h"

#include <soci/soci.h>

#include <string>

namespace marvek::employees {

namespace {

// The bytes of one photo column (a fixed name) of the row; empty for none.
std::vector<std::uint8_t> ReadColumn(soci::session& db, int id, const std::string& column) {
  long long length = 0;
  db << "Select Coalesce(Octet_Length(" + column + "), 0) From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"),
      soci::into(length);
  std::vector<std::uint8_t> bytes;
  if (length > 0) {
    soci::blob photo(db);
    db << "Select " + column + " From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"), soci::into(photo);
    bytes.resize(photo.get_len());
    if (!bytes.empty()) photo.read(0, reinterpret_cast<char*>(bytes.data()), bytes.size());
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> AsJpeg(std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
    throw PhotoFormatError("la foto no es un JPEG");
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadActivePhoto(soci::session& db, int id) {
  // The photo's handle lives in the session's own transaction, which ends once it is read.
  int active = 1;
  soci::indicator activeInd = soci::i_ok;
  soci::statement find = (db.prepare << "Select FotoActiva From UsuariosTerminal Where ID = :ID",
                          soci::use(id, "ID"), soci::into(active, activeInd));
  if (!find.execute(true)) {
    db.commit();
    return std::nullopt;
  }
  if (activeInd == soci::i_null || active < 1 || active > 3) active = 1;
  // The column is one of three fixed names.
  std::vector<std::uint8_t> bytes = ReadColumn(db, id, "Foto" + std::to_string(active));
  db.commit();
  return AsJpeg(std::move(bytes));
}

std::optional<std::vector<std::uint8_t>> ReadPhoto(soci::session& db, int id, int slot) {
  if (slot < 1 || slot > 3) return std::nullopt;
  std::vector<std::uint8_t> bytes = ReadColumn(db, id, "Foto" + std::to_string(slot));
  db.commit();
  return AsJpeg(std::move(bytes));
}

}  // namespace marvek::employees

/*
 * Prunes a folder in two passes: copies past the age limit go while the folder is listed, and the
 * rest are collected with their write times so that the oldest can go if too many remain.
 */
#include "checadas/CopiasDeLote.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/Bitacora.h"

namespace marvek::push {
namespace {

// QZ_ followed by digits and ".dat": the name SaveChecadas gives a copy.
bool EsCopiaDeLote(const std::string& name) {
  constexpr std::size_t kPrefix = 3, kSuffix = 4;
  // The length test refuses "QZ_.dat", which has no digits, and keeps the iterator range below
  // valid for short names.
  if (name.size() <= kPrefix + kSuffix || name.rfind("QZ_", 0) != 0 || name.substr(name.size() - kSuffix) != ".dat")
    return false;
  return std::all_of(name.begin() + kPrefix, name.end() - kSuffix, [](char c) { return c >= '0' && c <= '9'; });
}

struct Copia {
  std::filesystem::path path;
  std::filesystem::file_time_type written;
};

void Borra(const std::filesystem::path& path) {
  // A failed removal is logged and the pruning goes on with the next file.
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) Bitacora("PodaCopiasDeLote: " + path.filename().string() + ": " + ec.message());
}

}  // namespace

void PodaCopiasDeLote(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto oldest = std::filesystem::file_time_type::clock::now() - kVidaDeCopias;
  std::vector<Copia> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec) || !EsCopiaDeLote(entry.path().filename().string())) continue;
    const auto written = entry.last_write_time(ec);
    // A copy whose time can't be read is neither removed nor counted.
    if (ec) continue;
    if (written < oldest)
      Borra(entry.path());
    else
      kept.push_back({entry.path(), written});
  }
  if (kept.size() <= kMaximoDeCopias) return;
  const auto excess = static_cast<std::ptrdiff_t>(kept.size() - kMaximoDeCopias);
  // Only the split matters, so a full sort is avoided: with 10003 kept, excess is 3 and the three
  // oldest end up in front, in no set order.
  std::nth_element(kept.begin(), kept.begin() + excess, kept.end(),
                   [](const Copia& a, const Copia& b) { return a.written < b.written; });
  std::for_each(kept.begin(), kept.begin() + excess, [](const Copia& c) { Borra(c.path); });
}

}  // namespace marvek::push

#include "EmployeePhoto.h"

#include <soci/soci.h>

#include <string>

namespace marvek::employees {

std::optional<std::vector<std::uint8_t>> ReadActivePhoto(soci::session& db, int id) {
  soci::transaction tr(db);
  int active = 1;
  soci::indicator activeInd = soci::i_ok;
  soci::statement find = (db.prepare << "Select FotoActiva From UsuariosTerminal Where ID = :ID",
                          soci::use(id, "ID"), soci::into(active, activeInd));
  if (!find.execute(true)) {
    tr.commit();
    return std::nullopt;
  }
  if (activeInd == soci::i_null || active < 1 || active > 3) active = 1;
  // The column is one of three fixed names.
  const std::string column = "Foto" + std::to_string(active);
  soci::blob photo(db);
  soci::indicator photoInd = soci::i_ok;
  db << "Select " + column + " From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"), soci::into(photo, photoInd);
  std::vector<std::uint8_t> bytes;
  if (photoInd != soci::i_null) {
    bytes.resize(photo.get_len());
    if (!bytes.empty()) photo.read_from_start(reinterpret_cast<char*>(bytes.data()), bytes.size());
  }
  tr.commit();
  if (bytes.empty()) return std::nullopt;
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
    throw PhotoFormatError("la foto no es un JPEG");
  return bytes;
}

}  // namespace marvek::employees

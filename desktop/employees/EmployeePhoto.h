// The active photo of an employee's terminal user: Foto1, Foto2 or Foto3 of
// its UsuariosTerminal row as FotoActiva says (Foto1 for any other value).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace soci {
class session;
}

namespace marvek::employees {

class PhotoFormatError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// None without a row or with an empty column; throws PhotoFormatError for bytes that are not a JPEG.
std::optional<std::vector<std::uint8_t>> ReadActivePhoto(soci::session& db, int id);
// Foto1, Foto2 or Foto3 (slot 1 to 3) of the row, checked the same way; none for another slot.
std::optional<std::vector<std::uint8_t>> ReadPhoto(soci::session& db, int id, int slot);

}  // namespace marvek::employees

// The desktop's reads and writes of the terminal user record
// (UsuariosTerminal): the user data, one finger's templates, the card, the
// face, one time-zone slot, the group and the photos. Each call is one
// statement (or one read) on the session; it throws on a database error and
// leaves the transaction to the caller, so that a window wraps each
// operator action in its own transaction and log line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TerminalUser.h"

namespace soci {
class session;
}

namespace marvek::zkteco {

// What the operator edits of a terminal user.
struct TerminalUserData {
  int id = 0;
  std::string nombre;
  std::string password;
  int claveRol = 0;
  int claveDepartamento = 0;
  std::string rfid;
  int marvekPorGrupo = 0;  // 0 personal profile; any other value the group's
};

// The row as a window shows it, with the face's first characters.
struct TerminalUserRow : TerminalUserData {
  int claveGrupo = 0;
  std::array<int, 3> zonas{};
  int fotoActiva = 1;
  std::string templateFace;
};

// The stored template texts of every finger for both algorithms, and the face's beginning.
struct StoredFingers {
  std::array<std::string, kFingerCount> template9;
  std::array<std::string, kFingerCount> template10;
  std::string templateFace;
};

using PhotoBytes = std::vector<std::uint8_t>;
// Whether the bytes begin as a JPEG image does.
bool IsJpeg(const PhotoBytes& bytes);

struct StoredPhotos {
  int fotoActiva = 1;
  std::array<std::optional<PhotoBytes>, 3> fotos;  // none for a NULL column
};

std::optional<TerminalUserRow> ReadTerminalUser(soci::session& db, int id, std::size_t faceChars = 500);
bool TerminalUserExists(soci::session& db, int id);
// Insert with FotoActiva 1; update of the same columns of an existing row.
void InsertTerminalUser(soci::session& db, const TerminalUserData& data);
void UpdateTerminalUser(soci::session& db, const TerminalUserData& data);

// What a terminal gives of a user: name, password, role and card; the
// department, templates and access profile stay as stored.
void UpdateTerminalUserIdentity(soci::session& db, int id, const std::string& nombre, const std::string& password,
                                int claveRol, const std::string& rfid);

StoredFingers ReadStoredFingers(soci::session& db, int id);
// One finger's column of the algorithm (9 or 10); throws std::invalid_argument for another.
void WriteFingerTemplate(soci::session& db, int id, int finger, int algorithm, const std::string& text);
// Both algorithms' columns of the finger to ''.
void ClearFinger(soci::session& db, int id, int finger);

void WriteCard(soci::session& db, int id, const std::string& rfid);

// TemplateFace := the first `faceChars` characters, TemplateRostro := the whole text.
void WriteFace(soci::session& db, int id, const std::string& text, std::size_t faceChars = 1000);
// The whole face text; none without a row or with a NULL TemplateRostro.
std::optional<std::string> ReadFace(soci::session& db, int id);
// TemplateRostro NULL, TemplateFace ''.
void ClearFace(soci::session& db, int id);

// Slot 1, 2 or 3 of the personal profile; throws std::invalid_argument for another.
void WriteZone(soci::session& db, int id, int slot, int claveZH);
void WriteGroup(soci::session& db, int id, int claveGrupo);

// The three sample images of a finger, FotoHuella<finger>1 ... 3; none for a NULL column or a missing row.
using FingerImages = std::array<std::optional<PhotoBytes>, 3>;
FingerImages ReadFingerImages(soci::session& db, int id, int finger);
void WriteFingerImages(soci::session& db, int id, int finger, const std::array<PhotoBytes, 3>& images);

StoredPhotos ReadPhotos(soci::session& db, int id);
// Photo slot 1-3 := the bytes (none: NULL) and FotoActiva := the slot.
void WritePhoto(soci::session& db, int id, int slot, const std::optional<PhotoBytes>& bytes);
void WriteActivePhoto(soci::session& db, int id, int slot);

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count);

}  // namespace marvek::zkteco

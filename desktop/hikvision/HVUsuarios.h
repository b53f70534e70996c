// The writes of HVUsuariosTerminal that the HIKVISION windows share, and the
// imports of what the helper leaves in the exchange folder (faces,
// fingerprint templates, cards, users), each write in a transaction of its
// own on the main connection; plus the faces and templates written out as
// request files for "setUsers".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "HVFiles.h"

namespace soci {
class session;
}

namespace marvek {
class MainState;
}

namespace marvek::hikvision {

class HVJob;

inline constexpr const char* kEnrollHV = "Enroll HIKVISION";

struct UsuarioHV {
  int id = 0;
  std::string idMask, nombre, password;
  int localUIRight = 0, verifyMode = 2;
  DateTime fechaIni, fechaFin;
};

// Validity of a user row the terminals have not given: 2018-01-01 00:00:00.001 to 2037-12-31 23:59:59.999.
DateTime InicioPorOmision();
DateTime FinPorOmision();

bool UpdateUsuario(MainState& state, const UsuarioHV& u);
// The window's save: the card instead of IDMask.
bool UpdateUsuarioCard(MainState& state, const UsuarioHV& u, const std::string& card);
// A user row of a user read from a terminal: the key as its number, no card.
bool InsertUsuario(MainState& state, int id, const std::string& nombre, const std::string& password);

bool HVUpdateFace(MainState& state, int id, const std::string& archivo);
// dedo: 0 to 9 (columns Huella0 to Huella9); any other is refused before a statement is built.
bool HVUpdateFP(MainState& state, int id, const std::string& archivo, int dedo);
bool DeleteFP(MainState& state, int id, int dedo);
bool DeleteFace(MainState& state, int id);
bool HVUpdateCard(MainState& state, int id, const std::string& card);
// The second field of the file's last line; a blank last line imports nothing.
bool HVReadCard(MainState& state, int id, const std::string& archivo);

// Every face, fingerprint or card file of the job's folder; each file whose
// import succeeded is deleted. A name without a valid user number (or
// finger) is refused, logged and kept. Gives the number imported.
int HVUpdateAllFaces(MainState& state, const HVJob& job);
int HVUpdateAllFP(MainState& state, const HVJob& job);
int HVUpdateAllCards(MainState& state, const HVJob& job);

// Every user line of an answer users.dat through UpdateUsuario; true when
// at least one line was there and every one was stored.
bool HVReadUsers(MainState& state, const std::string& archivo);
// One answer line as a user row (fields 1, 2, 6, 7, 10, 20 and 21).
UsuarioHV UsuarioDeRespuesta(const UserAnswer& answer);

// The stored face and templates of the key as request files named by the
// given user number: face_<numero>.jpg, fp_<numero>_<finger>.dat.
bool EscribeBiometricos(MainState& state, HVJob& job, int id, const std::string& numero);

// The blob of a column of the key's row; none when null or no row.
std::optional<std::vector<std::uint8_t>> LeeBlob(MainState& state, const std::string& column, int id);
// The same on a table of our own with an ID key, inside the caller's transaction; throws on failure.
std::optional<std::vector<std::uint8_t>> LeeBlobEn(soci::session& db, const std::string& table,
                                                    const std::string& column, int id);

}  // namespace marvek::hikvision

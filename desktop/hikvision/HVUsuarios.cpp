/*
 * Writes what HIKVISION terminals answer into the rows of HVUsuariosTerminal and turns stored
 * blobs back into request files. Face, fingerprint and card files go from the job's folder through
 * a parser of their names to an update, and its result decides whether ImportAll deletes the file.
 * Users go line by line from ParseUserAnswer through UsuarioDeRespuesta to UpdateUsuario. In the
 * other direction EscribeBiometricos reads each blob with LeeBlob and adds it to the job. The
 * imports run Update statements, so a user's row must exist before its data can be stored.
 */
#include "HVUsuarios.h"

#include <soci/soci.h>

#include <filesystem>

#include "Bitacora.h"
#include "HVFiles.h"
#include "HVJob.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "Text.h"

namespace marvek::hikvision {
namespace {

// Columns count fingers from 0 while the exchange files count from 1, so finger 1 of a file
// belongs to Huella0. The result goes into SQL text, so callers check the range first.
std::string HuellaColumn(int dedo) { return "Huella" + std::to_string(dedo); }

// Writes the file's bytes into the column of the key's row.
bool UpdateBlob(MainState& state, const std::string& column, int id, const std::string& archivo,
                const char* message) {
  // symlink_status does not follow links, so a symbolic link is refused like a folder or a missing
  // file. With the error code passed in, a failed look-up gives another type instead of throwing.
  std::error_code ec;
  if (std::filesystem::symlink_status(archivo, ec).type() != std::filesystem::file_type::regular) return false;
  // The file is read before the transaction begins, so the transaction covers just the database
  // work.
  const std::vector<std::uint8_t> bytes = LeeBytes(archivo);
  soci::session& db = state.Session();
  return EnTransaccion(db, kEnrollHV, message, [&] {
    soci::blob blob(db);
    if (!bytes.empty()) blob.write(0, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A column name cannot be a bound parameter, so it is joined into the text. It must come from
    // this code's own names, Rostro or HuellaColumn, and not from a file or an edit box.
    db << "Update HVUsuariosTerminal Set " + column + " = :Valor Where ID = :ID", soci::use(blob, "Valor"),
        soci::use(id, "ID");
  });
}

// Null means "no template" to LeeBlobEn, which tells it apart from a stored blob of length zero.
bool ClearColumn(MainState& state, const std::string& column, int id, const char* message) {
  soci::session& db = state.Session();
  return EnTransaccion(db, kEnrollHV, message, [&] {
    db << "Update HVUsuariosTerminal Set " + column + " = null Where ID = :ID", soci::use(id, "ID");
  });
}

void RefusedFile(const std::string& name) {
  EscribeBitacora(BitacoraEvento({kEnrollHV, "Archivo sin número de usuario válido: " + name}));
}

// Deletes a file only after its import gave true, so a refused or failed one stays in the folder.
// With three names of which one fails, two files are removed and the result is 2.
template <class Import>
int ImportAll(const HVJob& job, const std::vector<std::string>& names, Import import) {
  int imported = 0;
  for (const std::string& name : names) {
    if (!import(name)) continue;
    job.RemoveFile(name);
    ++imported;
  }
  return imported;
}

}  // namespace

DateTime InicioPorOmision() { return DateTime::FromParts(2018, 1, 1, 0, 0, 0, 1); }
DateTime FinPorOmision() { return DateTime::FromParts(2037, 12, 31, 23, 59, 59, 999); }

// Card is not among the columns set, so reading users from a terminal leaves a stored card as it
// was.
bool UpdateUsuario(MainState& state, const UsuarioHV& u) {
  soci::session& db = state.Session();
  return EnTransaccion(db, kEnrollHV, "Error al actualizar el usuario de la terminal en la db", [&] {
    // soci::use keeps references, so both values need names that live until the statement has run.
    // A std::tm has no field below the second, so the milliseconds of the dates are not carried
    // over.
    const std::tm ini = u.fechaIni.ToTm(), fin = u.fechaFin.ToTm();
    db << "Update HVUsuariosTerminal Set IDMask = :IDMask, Nombre = :Nombre, Password = :Password, "
          "VerifyMode = :VerifyMode, LocalUIRight = :LocalUIRight, FechaINI = :FechaINI, FechaFIN = :FechaFIN "
          "Where ID = :ID",
        soci::use(u.idMask, "IDMask"), soci::use(u.nombre, "Nombre"), soci::use(u.password, "Password"),
        soci::use(u.verifyMode, "VerifyMode"), soci::use(u.localUIRight, "LocalUIRight"), soci::use(ini, "FechaINI"),
        soci::use(fin, "FechaFIN"), soci::use(u.id, "ID");
  });
}

// The card is a parameter of its own because UsuarioHV has no field for it. IDMask is left as
// stored.
bool UpdateUsuarioCard(MainState& state, const UsuarioHV& u, const std::string& card) {
  soci::session& db = state.Session();
  return EnTransaccion(db, kEnrollHV, "Error al actualizar el usuario de la terminal en la db", [&] {
    const std::tm ini = u.fechaIni.ToTm(), fin = u.fechaFin.ToTm();
    db << "Update HVUsuariosTerminal Set Nombre = :Nombre, Card = :Card, Password = :Password, "
          "VerifyMode = :VerifyMode, LocalUIRight = :LocalUIRight, FechaINI = :FechaINI, FechaFIN = :FechaFIN "
          "Where ID = :ID",
        soci::use(u.nombre, "Nombre"), soci::use(card, "Card"), soci::use(u.password, "Password"),
        soci::use(u.verifyMode, "VerifyMode"), soci::use(u.localUIRight, "LocalUIRight"), soci::use(ini, "FechaINI"),
        soci::use(fin, "FechaFIN"), soci::use(u.id, "ID");
  });
}

// VerifyMode and LocalUIRight are not listed, so the new row takes the table's defaults for them.
// For id 42 the mask is the text "42".
bool InsertUsuario(MainState& state, int id, const std::string& nombre, const std::string& password) {
  soci::session& db = state.Session();
  return EnTransaccion(db, "Enroll", "Error al actualizar el Usuario de la Terminal HV en la DB", [&] {
    const std::string mask = std::to_string(id), card;
    const std::tm ini = InicioPorOmision().ToTm(), fin = FinPorOmision().ToTm();
    db << "Insert Into HVUsuariosTerminal (ID, IDMask, Nombre, Password, Card, FechaINI, FechaFIN) "
          "Values (:ID, :IDMask, :Nombre, :Password, :Card, :FechaINI, :FechaFIN)",
        soci::use(id, "ID"), soci::use(mask, "IDMask"), soci::use(nombre, "Nombre"), soci::use(password, "Password"),
        soci::use(card, "Card"), soci::use(ini, "FechaINI"), soci::use(fin, "FechaFIN");
  });
}

bool HVUpdateFace(MainState& state, int id, const std::string& archivo) {
  return UpdateBlob(state, "Rostro", id, archivo, "Error al actualizar el template de rostro del usuario en la db");
}

bool HVUpdateFP(MainState& state, int id, const std::string& archivo, int dedo) {
  if (dedo < 0 || dedo >= kDedos) return false;
  return UpdateBlob(state, HuellaColumn(dedo), id, archivo, "Error al actualizar la huella del usuario en la db");
}

bool DeleteFP(MainState& state, int id, int dedo) {
  if (dedo < 0 || dedo >= kDedos) return false;
  return ClearColumn(state, HuellaColumn(dedo), id, "Error al suprimir la huella del usuario en la db");
}

bool DeleteFace(MainState& state, int id) {
  return ClearColumn(state, "Rostro", id, "Error al borrar el template de rostro del usuario en la db");
}

bool HVUpdateCard(MainState& state, int id, const std::string& card) {
  soci::session& db = state.Session();
  return EnTransaccion(db, "HIKVISION", "Error al actualizar la tarjeta del usuario en la db", [&] {
    db << "Update HVUsuariosTerminal Set Card = :Card Where ID = :ID", soci::use(card, "Card"), soci::use(id, "ID");
  });
}

bool HVReadCard(MainState& state, int id, const std::string& archivo) {
  const std::vector<std::string> lines = LeeLineas(archivo);
  if (lines.empty() || Trim(lines.back()).empty()) return false;
  const std::vector<std::string> fields = Split(lines.back(), '\t');
  // A last line without a tab has a single field, so the card is then overwritten with an empty
  // text.
  return HVUpdateCard(state, id, fields.size() > 1 ? fields[1] : std::string());
}

int HVUpdateAllFaces(MainState& state, const HVJob& job) {
  return ImportAll(job, job.Names("", ".jpg"), [&](const std::string& name) {
    const auto id = HVGetIDFromFaceFile(name);
    // RefusedFile returns nothing, so the comma operator supplies the false that makes ImportAll
    // keep the file.
    if (!id) return RefusedFile(name), false;
    return HVUpdateFace(state, *id, job.PathOf(name));
  });
}

int HVUpdateAllFP(MainState& state, const HVJob& job) {
  return ImportAll(job, job.Names("fp", ".dat"), [&](const std::string& name) {
    const auto id = HVGetIDFromFPFile(name);
    const auto dedo = HVGetFingerIDFromFPFile(name);
    if (!id || !dedo) return RefusedFile(name), false;
    // The name's finger runs from 1 and the column's from 0: finger 1 goes to Huella0 and finger
    // 10 to Huella9. A finger outside the columns is refused by HVUpdateFP.
    return HVUpdateFP(state, *id, job.PathOf(name), *dedo - 1);
  });
}

int HVUpdateAllCards(MainState& state, const HVJob& job) {
  return ImportAll(job, job.Names("card", ".dat"), [&](const std::string& name) {
    const auto id = HVGetIDFromCardFile(name);
    if (!id) return RefusedFile(name), false;
    return HVReadCard(state, *id, job.PathOf(name));
  });
}

UsuarioHV UsuarioDeRespuesta(const UserAnswer& a) {
  UsuarioHV u;
  u.id = a.id;
  u.idMask = a.idMask;
  u.nombre = a.nombre;
  u.password = a.password;
  // Just the exact word "true", with blanks around it trimmed, gives 1; an empty or different text
  // gives 0.
  u.localUIRight = Trim(a.localUIRight) == "true" ? 1 : 0;
  u.verifyMode = HVSetVerifyMode(a.verifyMode);
  // A date missing from the answer takes the default limit, so the row gets both ends of its
  // validity.
  u.fechaIni = a.inicio.value_or(InicioPorOmision());
  u.fechaFin = a.fin.value_or(FinPorOmision());
  return u;
}

// Lines that do not parse are skipped without counting as failures. With five lines, one
// unreadable and four stored, the result is true; with three stored it is false, and those three
// stay stored because each has its own transaction.
bool HVReadUsers(MainState& state, const std::string& archivo) {
  int read = 0, stored = 0;
  for (const std::string& line : LeeLineas(archivo)) {
    const auto answer = ParseUserAnswer(line);
    if (!answer) continue;
    ++read;
    if (UpdateUsuario(state, UsuarioDeRespuesta(*answer))) ++stored;
  }
  return read > 0 && stored == read;
}

std::optional<std::vector<std::uint8_t>> LeeBlob(MainState& state, const std::string& column, int id) {
  soci::session& db = state.Session();
  std::optional<std::vector<std::uint8_t>> bytes;
  // bytes is set only once LeeBlobEn has returned, so after a failed read it is still empty, just
  // as for a null column or an absent row.
  Lectura(state, kEnrollHV, "Error al leer el template de " + column + " del usuario en la db", [&] {
    bytes = LeeBlobEn(db, "HVUsuariosTerminal", column, id);
  });
  return bytes;
}

std::optional<std::vector<std::uint8_t>> LeeBlobEn(soci::session& db, const std::string& table,
                                                    const std::string& column, int id) {
  // A null blob is never fetched: the driver cannot close the handle of one.
  long long length = -1;
  db << "Select Coalesce(Octet_Length(" + column + "), -1) From " + table + " Where ID = :ID", soci::use(id, "ID"),
      soci::into(length);
  // Three cases are told apart: no row and null (-1) give no value, while a length of 0 gives an
  // empty vector and skips the second select.
  if (!db.got_data() || length < 0) return std::nullopt;
  std::vector<std::uint8_t> data;
  if (length > 0) {
    soci::blob blob(db);
    db << "Select " + column + " From " + table + " Where ID = :ID", soci::use(id, "ID"), soci::into(blob);
    data.resize(blob.get_len());
    if (!data.empty()) blob.read(0, reinterpret_cast<char*>(data.data()), data.size());
  }
  return data;
}

// A column without a template is passed over and is no failure, so a user with nothing stored
// gives true.
bool EscribeBiometricos(MainState& state, HVJob& job, int id, const std::string& numero) {
  bool ok = true;
  // The call stands before "&& ok" so that a file is still written after an earlier one failed.
  if (const auto face = LeeBlob(state, "Rostro", id)) ok = job.AddBinary(FaceFileName(numero), *face) && ok;
  // For number 15, Huella0 becomes fp_15_1.dat and Huella9 becomes fp_15_10.dat.
  for (int dedo = 0; dedo < kDedos; ++dedo)
    if (const auto fp = LeeBlob(state, HuellaColumn(dedo), id))
      ok = job.AddBinary(FpFileName(numero, dedo + 1), *fp) && ok;
  return ok;
}

}  // namespace marvek::hikvision

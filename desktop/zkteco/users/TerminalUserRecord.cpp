/*
 * Reads and writes a single UsuariosTerminal row by its ID, turning its columns into strings,
 * numbers and byte vectors and back. A column name cannot be a bound parameter, so names that
 * depend on a finger, algorithm or slot are built by small helpers that check their numbers first,
 * while the callers' values are bound. Blob columns are read through one helper that tells NULL
 * from an empty blob. The updates do not report whether a row matched, so a caller that has to
 * know asks TerminalUserExists first.
 */
#include "TerminalUserRecord.h"

#include <soci/soci.h>

#include <stdexcept>

#include "Text.h"

namespace marvek::zkteco {
namespace {

// Turns a missing column name into an exception, so a wrong finger or algorithm stops before its
// name gets into any SQL text.
std::string FingerColumn(int algorithm, int finger) {
  const auto column = FingerTemplateColumn(algorithm, finger);
  if (!column) throw std::invalid_argument("no hay columna de template para el dedo " + std::to_string(finger));
  return *column;
}

// Slot 2 gives "Foto2". The range check keeps the concatenated name to the three photo columns.
std::string PhotoColumn(int slot) {
  if (slot < 1 || slot > 3) throw std::invalid_argument("no hay foto " + std::to_string(slot));
  return "Foto" + std::to_string(slot);
}

// The column goes into the SQL text as it stands, so it must be a name fixed in code. A missing
// row and a NULL both come back as an empty string, and the caller cannot tell them apart.
std::string ReadText(soci::session& db, int id, const std::string& column) {
  std::string value;
  soci::indicator ind = soci::i_null;
  db << "Select " + column + " From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"), soci::into(value, ind);
  return db.got_data() && ind == soci::i_ok ? value : std::string();
}

// A blob column of the row; none for a missing row or NULL.
std::optional<std::string> ReadBlobColumn(soci::session& db, int id, const std::string& column) {
  // The length is asked for first because the blob fetch below carries no indicator: this query is
  // what separates a missing row or NULL (no value) from a blob of zero bytes.
  long long length = -1;
  soci::indicator lengthInd = soci::i_null;
  db << "Select Octet_Length(" + column + ") From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"),
      soci::into(length, lengthInd);
  if (!db.got_data() || lengthInd != soci::i_ok) return std::nullopt;
  std::string bytes;
  // Length 0 skips the second query and returns an empty string that is present, unlike the
  // nullopt above.
  if (length > 0) {
    soci::blob blob(db);
    db << "Select " + column + " From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"), soci::into(blob);
    // The buffer needs its full size before the read, which copies straight into its memory.
    bytes.resize(blob.get_len());
    if (!bytes.empty()) blob.read(0, bytes.data(), bytes.size());
  }
  return bytes;
}

// Finger 3 with sample 2 gives "FotoHuella32". Only the finger is checked; the callers here pass
// samples 1 to 3.
std::string FingerImageColumn(int finger, int sample) {
  if (!IsFingerNumber(finger)) throw std::invalid_argument("no hay dedo " + std::to_string(finger));
  return "FotoHuella" + std::to_string(finger) + std::to_string(sample);
}

}  // namespace

// The size test has to come first, so that input shorter than three bytes is never indexed past
// its end.
bool IsJpeg(const PhotoBytes& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Counts code points, not bytes, so a multibyte character is never split: "Ñandú" cut to 2 gives
// "Ña", which is three bytes. A text that is short enough is returned as it came, without being
// encoded again.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  const std::u32string points = DecodeUtf8(text);
  if (points.size() <= count) return text;
  return EncodeUtf8(std::u32string_view(points).substr(0, count));
}

std::optional<TerminalUserRow> ReadTerminalUser(soci::session& db, int id, std::size_t faceChars) {
  TerminalUserRow row;
  // One indicator per column lets soci deliver a NULL instead of throwing. The into targets below
  // pair with the select list by position, so a new column goes at the same place in both.
  soci::indicator ind[12];
  db << "Select u.ID, u.Nombre, u.Password, u.ClaveRol, u.ClaveDepartamento, u.RFID, u.MarvekPorGrupo, "
        "u.ClaveGrupo, u.ClaveZH1, u.ClaveZH2, u.ClaveZH3, u.FotoActiva "
        "From UsuariosTerminal u Where u.ID = :ID",
      soci::use(id, "ID"), soci::into(row.id, ind[0]), soci::into(row.nombre, ind[1]), soci::into(row.password, ind[2]),
      soci::into(row.claveRol, ind[3]), soci::into(row.claveDepartamento, ind[4]), soci::into(row.rfid, ind[5]),
      soci::into(row.marvekPorGrupo, ind[6]), soci::into(row.claveGrupo, ind[7]), soci::into(row.zonas[0], ind[8]),
      soci::into(row.zonas[1], ind[9]), soci::into(row.zonas[2], ind[10]), soci::into(row.fotoActiva, ind[11]);
  if (!db.got_data()) return std::nullopt;
  // The face text comes from a second query, made only once the row is known to exist, and is cut
  // here by characters.
  row.templateFace = FirstCharacters(ReadText(db, id, "TemplateFace"), faceChars);
  return row;
}

bool TerminalUserExists(soci::session& db, int id) {
  int count = 0;
  // Count gives a result row even when no user matches, so no got_data check is needed.
  db << "Select Count(*) From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"), soci::into(count);
  return count > 0;
}

void InsertTerminalUser(soci::session& db, const TerminalUserData& d) {
  // Group, zones, photos and templates are not listed, so a new row gets the table's defaults for
  // them.
  db << "Insert Into UsuariosTerminal (ID, Nombre, Password, ClaveRol, ClaveDepartamento, RFID, FotoActiva, "
        "MarvekPorGrupo) Values (:ID, :Nombre, :Password, :ClaveRol, :ClaveDepartamento, :RFID, 1, :MarvekPorGrupo)",
      soci::use(d.id, "ID"), soci::use(d.nombre, "Nombre"), soci::use(d.password, "Password"),
      soci::use(d.claveRol, "ClaveRol"), soci::use(d.claveDepartamento, "ClaveDepartamento"),
      soci::use(d.rfid, "RFID"), soci::use(d.marvekPorGrupo, "MarvekPorGrupo");
}

void UpdateTerminalUser(soci::session& db, const TerminalUserData& d) {
  // FotoActiva is left out, so editing the user keeps the photo that was active.
  db << "Update UsuariosTerminal Set Nombre = :Nombre, Password = :Password, ClaveRol = :ClaveRol, "
        "ClaveDepartamento = :ClaveDepartamento, RFID = :RFID, MarvekPorGrupo = :MarvekPorGrupo Where ID = :ID",
      soci::use(d.nombre, "Nombre"), soci::use(d.password, "Password"), soci::use(d.claveRol, "ClaveRol"),
      soci::use(d.claveDepartamento, "ClaveDepartamento"), soci::use(d.rfid, "RFID"),
      soci::use(d.marvekPorGrupo, "MarvekPorGrupo"), soci::use(d.id, "ID");
}

void UpdateTerminalUserIdentity(soci::session& db, int id, const std::string& nombre, const std::string& password,
                                int claveRol, const std::string& rfid) {
  // These values are bound by position, not by name: the use list must keep the order of the
  // placeholders.
  db << "Update UsuariosTerminal Set Nombre = :Nombre, Password = :Password, ClaveRol = :ClaveRol, RFID = :RFID "
        "Where ID = :ID",
      soci::use(nombre), soci::use(password), soci::use(claveRol), soci::use(rfid), soci::use(id);
}

StoredFingers ReadStoredFingers(soci::session& db, int id) {
  StoredFingers fingers;
  std::string select = "Select TemplateFace";
  // Fixes the positions read below: 0 is the face, then the algorithm 9 fingers, then those of
  // algorithm 10. With ten fingers, finger 3 sits at 4 for algorithm 9 and at 14 for algorithm 10.
  for (int algorithm : {9, 10})
    for (int f = 0; f < kFingerCount; ++f) select += ", " + FingerColumn(algorithm, f);
  soci::rowset<soci::row> rows = (db.prepare << select + " From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"));
  // Without a matching row the loop does not run and all the texts stay empty.
  for (const soci::row& row : rows) {
    // The indicator is looked at first because getting a NULL from a soci row throws.
    auto text = [&](std::size_t i) {
      return row.get_indicator(i) == soci::i_ok ? row.get<std::string>(i) : std::string();
    };
    fingers.templateFace = text(0);
    for (int f = 0; f < kFingerCount; ++f) {
      fingers.template9[f] = text(1 + f);
      fingers.template10[f] = text(1 + kFingerCount + f);
    }
  }
  return fingers;
}

void WriteFingerTemplate(soci::session& db, int id, int finger, int algorithm, const std::string& text) {
  db << "Update UsuariosTerminal Set " + FingerColumn(algorithm, finger) + " = :Template Where ID = :ID",
      soci::use(text, "Template"), soci::use(id, "ID");
}

void ClearFinger(soci::session& db, int id, int finger) {
  db << "Update UsuariosTerminal Set " + FingerColumn(9, finger) + " = '', " + FingerColumn(10, finger) +
            " = '' Where ID = :ID",
      soci::use(id, "ID");
}

void WriteCard(soci::session& db, int id, const std::string& rfid) {
  db << "Update UsuariosTerminal Set RFID = :RFID Where ID = :ID", soci::use(rfid, "RFID"), soci::use(id, "ID");
}

// One statement sets both columns, so the short beginning and the whole text cannot drift apart.
void WriteFace(soci::session& db, int id, const std::string& text, std::size_t faceChars) {
  const std::string beginning = FirstCharacters(text, faceChars);
  soci::blob blob(db);
  if (!text.empty()) blob.write(0, text.data(), text.size());
  db << "Update UsuariosTerminal Set TemplateFace = :TemplateFace, TemplateRostro = :TemplateRostro Where ID = :ID",
      soci::use(beginning, "TemplateFace"), soci::use(blob, "TemplateRostro"), soci::use(id, "ID");
}

std::optional<std::string> ReadFace(soci::session& db, int id) { return ReadBlobColumn(db, id, "TemplateRostro"); }

// After this ReadFace returns no value, because it takes a NULL TemplateRostro as no face.
void ClearFace(soci::session& db, int id) {
  db << "Update UsuariosTerminal Set TemplateRostro = NULL, TemplateFace = '' Where ID = :ID", soci::use(id, "ID");
}

void WriteZone(soci::session& db, int id, int slot, int claveZH) {
  // The slot becomes part of the column name, so it is checked before the SQL is put together.
  if (slot < 1 || slot > 3) throw std::invalid_argument("no hay zona horaria " + std::to_string(slot));
  db << "Update UsuariosTerminal Set ClaveZH" + std::to_string(slot) + " = :ClaveZH Where ID = :ID",
      soci::use(claveZH, "ClaveZH"), soci::use(id, "ID");
}

void WriteGroup(soci::session& db, int id, int claveGrupo) {
  db << "Update UsuariosTerminal Set ClaveGrupo = :ClaveGrupo Where ID = :ID", soci::use(claveGrupo, "ClaveGrupo"),
      soci::use(id, "ID");
}

FingerImages ReadFingerImages(soci::session& db, int id, int finger) {
  FingerImages images;
  for (int sample = 1; sample <= 3; ++sample)
    if (const auto bytes = ReadBlobColumn(db, id, FingerImageColumn(finger, sample)))
      images[sample - 1] = PhotoBytes(bytes->begin(), bytes->end());
  return images;
}

void WriteFingerImages(soci::session& db, int id, int finger, const std::array<PhotoBytes, 3>& images) {
  std::array<soci::blob, 3> blobs{soci::blob(db), soci::blob(db), soci::blob(db)};
  // An empty image skips the write, but its blob is still bound, so the statement sets all three
  // columns whatever was passed.
  for (int i = 0; i < 3; ++i)
    if (!images[i].empty()) blobs[i].write(0, reinterpret_cast<const char*>(images[i].data()), images[i].size());
  db << "Update UsuariosTerminal Set " + FingerImageColumn(finger, 1) + " = :Foto1, " + FingerImageColumn(finger, 2) +
            " = :Foto2, " + FingerImageColumn(finger, 3) + " = :Foto3 Where ID = :ID",
      soci::use(blobs[0], "Foto1"), soci::use(blobs[1], "Foto2"), soci::use(blobs[2], "Foto3"), soci::use(id, "ID");
}

StoredPhotos ReadPhotos(soci::session& db, int id) {
  StoredPhotos photos;
  soci::indicator ind = soci::i_null;
  db << "Select FotoActiva From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"), soci::into(photos.fotoActiva, ind);
  if (!db.got_data()) return photos;
  // A NULL FotoActiva is reported as 0, which matches no slot, instead of the default 1 of
  // StoredPhotos.
  if (ind != soci::i_ok) photos.fotoActiva = 0;
  for (int slot = 1; slot <= 3; ++slot)
    if (const auto bytes = ReadBlobColumn(db, id, PhotoColumn(slot)))
      photos.fotos[slot - 1] = PhotoBytes(bytes->begin(), bytes->end());
  return photos;
}

void WritePhoto(soci::session& db, int id, int slot, const std::optional<PhotoBytes>& bytes) {
  // Building the name first also checks the slot, so a number outside 1 to 3 throws before it can
  // be stored in FotoActiva.
  const std::string column = PhotoColumn(slot);
  if (!bytes) {
    // Removing a photo also makes its slot the active one, just as storing one does.
    db << "Update UsuariosTerminal Set " + column + " = NULL, FotoActiva = :FotoActiva Where ID = :ID",
        soci::use(slot, "FotoActiva"), soci::use(id, "ID");
    return;
  }
  soci::blob blob(db);
  if (!bytes->empty()) blob.write(0, reinterpret_cast<const char*>(bytes->data()), bytes->size());
  db << "Update UsuariosTerminal Set " + column + " = :Foto, FotoActiva = :FotoActiva Where ID = :ID",
      soci::use(blob, "Foto"), soci::use(slot, "FotoActiva"), soci::use(id, "ID");
}

void WriteActivePhoto(soci::session& db, int id, int slot) {
  db << "Update UsuariosTerminal Set FotoActiva = :FotoActiva Where ID = :ID", soci::use(slot, "FotoActiva"),
      soci::use(id, "ID");
}

}  // namespace marvek::zkteco

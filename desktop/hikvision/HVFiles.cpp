/*
 * Builds and parses the TAB-separated lines and the file names exchanged with the helper program,
 * with no state beyond constant tables. Outgoing lines are put together by Join in a fixed field
 * order; incoming ones are split by Fields and read by Field with numbers that start at 1. Parsing
 * is lenient: a missing field becomes empty, a bad number 0 and a bad date none, and only a blank
 * line gives no record. Numbers in file names are stricter and must be whole and positive.
 */
#include "HVFiles.h"

#include <array>
#include <charconv>

#include "Text.h"

namespace marvek::hikvision {
namespace {

struct VerifyMode {
  const char* word;
  const char* text;
};

// The position in this table is the verify-mode number, used in both directions and for the list
// of texts. Inserting or moving an entry changes the meaning of numbers already in use; the size,
// 12, is also the number given to unknown words.
constexpr std::array<VerifyMode, 12> kVerifyModes = {{
    {"card", "Tarjeta"},
    {"cardAndPw", "Tarjeta y Password"},
    {"face", "Rostro"},
    {"faceAndPw", "Rostro y Password"},
    {"faceAndCard", "Tarjeta y Rostro"},
    {"faceAndPwAndFp", "Huella, Rostro y Password"},
    {"faceAndFpAndCard", "Tarjeta, Huella y Rostro"},
    {"faceAndFp", "Huella y Rostro"},
    {"fp", "Huella"},
    {"fpAndCard", "Tarjetra y Huella"},
    {"fpAndPw", "Huella y Password"},
    {"fpAndCardAndPw", "Tarjeta, Huella y Password"},
}};

std::vector<std::string> Fields(std::string_view line) { return Split(line, '\t'); }

// Numbers start at 1; 0 or a number past the end gives an empty text, so short lines can be parsed
// without checks at each call.
std::string Field(const std::vector<std::string>& f, std::size_t number) {
  return number >= 1 && number <= f.size() ? f[number - 1] : std::string();
}

std::string Join(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '\t';
    line += fields[i];
  }
  return line;
}

// A whole positive number written in digits only.
std::optional<int> PositiveNumber(std::string_view text) {
  // The digit test comes first because from_chars would accept a leading minus. Leading zeros
  // pass, so "00000015" gives 15, while zero and values too large for an int give nothing.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

// The part of a file name between the separator after `skip` underscores and the next '_' or '.'.
std::optional<std::string_view> NamePart(std::string_view name, int underscores, char until) {
  // With "fp_15_3.dat", one underscore and until '_' give "15"; two underscores and until '.' give
  // "3". A missing underscore or end mark gives nothing.
  std::size_t from = 0;
  for (int i = 0; i < underscores; ++i) {
    const std::size_t u = name.find('_', from);
    if (u == std::string_view::npos) return std::nullopt;
    from = u + 1;
  }
  const std::size_t end = name.find(until, from);
  if (end == std::string_view::npos) return std::nullopt;
  return name.substr(from, end - from);
}

std::optional<int> NumberBetween(std::string_view name, int underscores, char until) {
  const auto part = NamePart(name, underscores, until);
  return part ? PositiveNumber(*part) : std::nullopt;
}

// Year 1-4, month 6-7, day 9-10, hour 12-13, minute 15-16, second 18-19, any
// separators; none unless every position holds a digit and the date exists.
std::optional<DateTime> FechaFija(std::string_view text) {
  if (text.size() < 19) return std::nullopt;
  // These offsets count from 0, one less than the positions named above. The length test before
  // this loop keeps the indexes inside the text.
  for (std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t length) {
    int v = 0;
    for (std::size_t i = from; i < from + length; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  // "2024-03-05T08:09:10" yields 2024, 3, 5, 8, 9 and 10; anything after the 19th character is
  // ignored.
  return DateTime::TryFromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                                number(17, 2));
}

}  // namespace

std::string HVGetVerifyMode(int verifyMode) {
  // Also covers 12, the number of an unknown word: such a mode goes back to the terminal as
  // "face".
  if (verifyMode < 0 || verifyMode >= static_cast<int>(kVerifyModes.size())) return "face";
  return kVerifyModes[verifyMode].word;
}

int HVSetVerifyMode(std::string_view word) {
  for (std::size_t i = 0; i < kVerifyModes.size(); ++i)
    if (word == kVerifyModes[i].word) return static_cast<int>(i);
  return kVerifyModeDesconocido;
}

const std::vector<std::string>& VerifyModeTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (const VerifyMode& m : kVerifyModes) t.emplace_back(m.text);
    return t;
  }();
  return texts;
}

const std::vector<std::string>& NombresDedos() {
  static const std::vector<std::string> names = {
      "Meñique Izquierdo", "Anular Izquierdo", "Medio Izquierdo", "Indice Izquierdo", "Pulgar Izquierdo",
      "Pulgar Derecho",    "Indice Derecho",   "Medio Derecho",   "Anular Derecho",   "Meñique Derecho"};
  return names;
}

int ValorEntero(std::string_view text) {
  const std::string t = Trim(text);
  std::size_t from = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // Refuses an empty text, a lone sign and anything with a non-digit after the sign, such as
  // "12a". Past this line t has at least one character, so t[0] can be read below.
  if (t.size() == from || t.find_first_not_of("0123456789", from) != std::string::npos) return 0;
  int value = 0;
  // from_chars takes a minus but not a plus, so only the plus is skipped. "+15" gives 15, "-15"
  // gives -15, and an overflow gives 0.
  const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(begin, t.data() + t.size(), value);
  return error == std::errc() && end == t.data() + t.size() ? value : 0;
}

std::string YesNot(bool on) { return on ? "yes" : "not"; }

std::string DeviceLineText(const DeviceLine& d) {
  return Join({d.ip, d.userName, d.password, std::to_string(d.port), d.rostro, d.huella, d.card, "yes"});
}

std::string FechaUsuario(const DateTime& t) { return t.Format("yyyy-MM-dd") + "T" + t.Format("HH:mm:ss"); }

std::string UserLineText(const UserLine& u) {
  // The order is the format: number in field 1, name in 2, dates in 6 and 7, password in 10,
  // administrator in 20, verify mode in 21 and card in 22. ParseUserAnswer reads the same
  // positions, and HVJob::AddUser blanks field 10 for its log, so a field added or dropped here
  // shifts both. The empty ninth field has to stay.
  return Join({u.numero, u.nombre, "normal", "false", "true", FechaUsuario(u.inicio), FechaUsuario(u.fin), "local", "",
               u.password, "1", "1", "1", "0", "0", "0", "0", "false", "false", u.administrador ? "true" : "false",
               HVGetVerifyMode(u.verifyMode), u.card, "normalCard"});
}

std::optional<UserAnswer> ParseUserAnswer(std::string_view line) {
  if (Trim(line).empty()) return std::nullopt;
  const std::vector<std::string> f = Fields(line);
  UserAnswer u;
  u.id = ValorEntero(Field(f, 1));
  // Keeps the number as text beside the integer, because leading zeros are lost in the id:
  // "00000015" gives id 15 and idMask "00000015".
  u.idMask = Trim(Field(f, 1));
  u.nombre = Field(f, 2);
  u.rol = Field(f, 3);
  u.inicio = FechaFija(Field(f, 6));
  u.fin = FechaFija(Field(f, 7));
  u.password = Field(f, 10);
  u.localUIRight = Field(f, 20);
  u.verifyMode = Field(f, 21);
  return u;
}

std::optional<RecordAnswer> ParseRecordAnswer(std::string_view line) {
  if (Trim(line).empty()) return std::nullopt;
  const std::vector<std::string> f = Fields(line);
  RecordAnswer r;
  r.id = ValorEntero(Field(f, 1));
  r.fecha = FechaFija(Field(f, 2));
  r.temperatura = Trim(Field(f, 3));
  r.ip = Trim(Field(f, 4));
  return r;
}

// Only the underscore and the dot are looked at, not the prefix or extension: "face_15.jpg" gives
// 15, and so would any name of that shape. Callers choose the kind of file beforehand.
std::optional<int> HVGetIDFromFaceFile(std::string_view fileName) { return NumberBetween(fileName, 1, '.'); }
std::optional<int> HVGetIDFromCardFile(std::string_view fileName) { return NumberBetween(fileName, 1, '.'); }
std::optional<int> HVGetIDFromFPFile(std::string_view fileName) { return NumberBetween(fileName, 1, '_'); }

std::optional<int> HVGetFingerIDFromFPFile(std::string_view fileName) {
  const auto finger = NumberBetween(fileName, 2, '.');
  // Zero was already refused by PositiveNumber, so a finger that passes is between 1 and 10.
  if (!finger || *finger > kDedos) return std::nullopt;
  return finger;
}

std::string FaceFileName(std::string_view numero) { return "face_" + std::string(numero) + ".jpg"; }
std::string FpFileName(std::string_view numero, int dedo) {
  return "fp_" + std::string(numero) + "_" + std::to_string(dedo) + ".dat";
}

std::vector<std::string> RangoRegistros(const DateTime& inicio, const DateTime& fin) {
  return {inicio.Format("yyyy/MM/dd HH:mm:ss"), fin.Format("yyyy/MM/dd HH:mm:ss")};
}

std::vector<std::string> AjusteHora(bool negativo, int horas, int minutos) {
  // The sign goes on both parts, so it survives when the hours are zero: minus 30 minutes becomes
  // "-0" and "-30".
  const std::string sign = negativo ? "-" : "";
  return {sign + std::to_string(horas), sign + std::to_string(minutos)};
}

std::string NumeroConMascara(const std::string& mascara, int clave) {
  const std::string m = Trim(mascara), key = std::to_string(clave);
  // Mask "00000000" with key 15 keeps 8 - 2 = 6 characters and gives "00000015". A mask as long as
  // the key or shorter has nothing to add, and the key goes alone.
  if (!m.empty() && m.size() > key.size()) return m.substr(0, m.size() - key.size()) + key;
  return key;
}

}  // namespace marvek::hikvision

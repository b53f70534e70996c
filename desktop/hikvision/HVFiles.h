// The layouts of the files exchanged with the HIKVISION helper program:
// request lines (devices.dat, users.dat, rango.dat), the answer lines
// (users.dat, records.dat, card_<n>.dat), the user numbers and fingers named
// in answer file names, the verify-mode words, the finger names and the
// command arguments. Pure text work, no files and no database.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DateTime.h"

namespace marvek::hikvision {

inline constexpr int kDedos = 10;
// Verify mode stored for a word no terminal table knows.
inline constexpr int kVerifyModeDesconocido = 12;

// The word of a verify-mode number; any number outside the table gives "face".
std::string HVGetVerifyMode(int verifyMode);
// The number of a word, matched exactly; an unknown word (or "?") gives 12.
int HVSetVerifyMode(std::string_view word);
// What the enrolment window lists, in the order of the numbers 0 to 11.
const std::vector<std::string>& VerifyModeTexts();
// Finger names of the finger numbers 1 to 10 (columns Huella0 to Huella9).
const std::vector<std::string>& NombresDedos();

// The integer value of a user number text: "00000015" is 15; no number is 0.
int ValorEntero(std::string_view text);

// One devices.dat line. Capabilities are empty in the serial-number request.
struct DeviceLine {
  std::string ip, userName, password;
  int port = 0;
  std::string rostro, huella, card;  // "yes", "not" or empty
};
std::string DeviceLineText(const DeviceLine& d);
std::string YesNot(bool on);

// One users.dat request line of "setUsers".
struct UserLine {
  std::string numero, nombre;
  DateTime inicio, fin;
  std::string password;
  bool administrador = false;
  int verifyMode = 2;
  std::string card;
};
std::string UserLineText(const UserLine& u);
// "yyyy-MM-ddTHH:mm:ss".
std::string FechaUsuario(const DateTime& t);

// A users.dat answer line, split as read (TABs; empty fields count).
struct UserAnswer {
  int id = 0;
  std::string idMask;  // field 1 trimmed
  std::string nombre;  // field 2 as read
  std::string rol;     // field 3
  std::optional<DateTime> inicio, fin;
  std::string password;  // field 10
  std::string localUIRight;  // field 20
  std::string verifyMode;    // field 21
};
// Nothing for a blank line.
std::optional<UserAnswer> ParseUserAnswer(std::string_view line);

// A records.dat line: user number, punch time, temperature, terminal address.
struct RecordAnswer {
  int id = 0;
  std::optional<DateTime> fecha;  // none when the stamp is no date
  std::string temperatura;        // trimmed
  std::string ip;
};
std::optional<RecordAnswer> ParseRecordAnswer(std::string_view line);

// Answer file names: face_<n>.jpg, fp_<n>_<finger>.dat, card_<n>.dat.
// The user number of a face or card file; of a fingerprint file, its user
// number and finger. Nothing when the name does not carry a whole number.
std::optional<int> HVGetIDFromFaceFile(std::string_view fileName);
std::optional<int> HVGetIDFromCardFile(std::string_view fileName);
std::optional<int> HVGetIDFromFPFile(std::string_view fileName);
std::optional<int> HVGetFingerIDFromFPFile(std::string_view fileName);

std::string FaceFileName(std::string_view numero);
std::string FpFileName(std::string_view numero, int dedo);  // dedo 1..10

// The two ends of "getRecords", "yyyy/MM/dd HH:mm:ss" each. On a command line
// each would travel in double quotes; in the argument vector each is one argument.
std::vector<std::string> RangoRegistros(const DateTime& inicio, const DateTime& fin);
// The two arguments of "setTime": hours and minutes, each with "-" when negative.
std::vector<std::string> AjusteHora(bool negativo, int horas, int minutos);

// The user number for a key with a mask of digits: the mask's first
// characters followed by the key when the mask is longer; else the key.
std::string NumeroConMascara(const std::string& mascara, int clave);

}  // namespace marvek::hikvision

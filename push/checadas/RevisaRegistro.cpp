#include "checadas/RevisaRegistro.h"

#include "CalendarioFechas.h"
#include "Text.h"
#include "tools/Columna.h"
#include "tools/Recorte.h"

namespace marvek::push {
namespace {

constexpr std::size_t kLargoTemperatura = 10;  // Checadas.Temperatura VARCHAR(10)

// The digits at text[at, at + length) as a number; -1 when one is no digit.
int Digits(std::string_view text, std::size_t at, std::size_t length) {
  int value = 0;
  for (std::size_t i = at; i < at + length; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// A record of a body sent in UTF-16 read as the ASCII text it holds: without its NUL bytes and its
// byte-order mark.
std::string SinNulos(std::string_view record) {
  std::string text;
  for (const char c : record)
    if (c != '\0') text += c;
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) text.erase(0, 2);
  return text;
}

}  // namespace

bool FechaPosible(std::string_view text) {
  if (text.size() < 19) return false;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string RevisaRegistro(const std::vector<std::string>& fields) {
  if (fields.size() < 4 || fields[1].size() < 19) return {};  // no punch: skipped as such
  if (!FechaPosible(fields[1])) return "fecha de checada imposible";
  const std::string_view fecha = fields[1];
  if (FueraDelCalendario(DateTime::FromParts(Digits(fecha, 0, 4), Digits(fecha, 5, 2), Digits(fecha, 8, 2))))
    return kFueraDelCalendario;
  if (fields.size() >= 9)
    if (const std::string motivo = RevisaColumna(fields[8], kLargoTemperatura); !motivo.empty())
      return "la temperatura " + motivo;
  return {};
}

std::string ClaveYFecha(std::string_view record) {
  const std::vector<std::string> fields = Split(SinNulos(record), '\t');
  constexpr std::size_t kLargo = 40;
  return Recorta(fields[0], kLargo) + " | " + (fields.size() > 1 ? Recorta(fields[1], kLargo) : std::string());
}

}  // namespace marvek::push

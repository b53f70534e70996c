/*
 * Formats numbers with std::to_chars, which writes a point in every locale, and then has
 * ConSeparador replace that point with the separator the caller passes.
 */
#include "NumerosRegionales.h"

#include <charconv>
#include <clocale>
#include <cmath>

namespace marvek::payroll {
namespace {

std::string ConSeparador(const char* begin, const char* end, char separador) {
  std::string text(begin, end);
  for (char& c : text)
    if (c == '.') c = separador;
  // Negative zero in general form prints as "-0"; fixed forms such as "-0.00" are handled in
  // NumeroFijo.
  return text == "-0" ? "0" : text;
}

}  // namespace

char SeparadorDecimal() {
  const std::lconv* conv = std::localeconv();
  return conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
}

std::string NumeroGeneral(double value, char separador) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  return ConSeparador(text, r.ptr, separador);
}

// With two decimals and a comma, -0.004 is first "-0,00" and ends as "0,00", while -0.006 stays
// "-0,01".
std::string NumeroFijo(double value, int decimales, char separador) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimales);
  std::string s = ConSeparador(text, r.ptr, separador);
  // A negative value that rounds to zero is written without its sign.
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.,", 1) == std::string::npos) s.erase(0, 1);
  return s;
}

}  // namespace marvek::payroll

// Numbers as the payroll programs read them from text files: the decimal
// separator is the regional one, taken from the locale the program runs in
// (never a thousands separator); the digits themselves are formatted without
// the locale, so the separator is the only regional part.
#pragma once

#include <string>

namespace marvek::payroll {

// The decimal separator of the program's locale ('.' in the C locale).
char SeparadorDecimal();
// The shortest general form, up to 15 significant digits: 100, 1.5, 0.3333.
std::string NumeroGeneral(double value, char separador);
// Fixed decimals: 1.50.
std::string NumeroFijo(double value, int decimales, char separador);

}  // namespace marvek::payroll

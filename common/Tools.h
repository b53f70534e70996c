// Small shared conversions of numbers, minute counts, dates, files, padded
// texts, the program's version and terminal time-zone strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DateTime.h"

namespace marvek {

// Adds the installation's two-digit offsets to each character's 16-bit code
// unit; the table repeats for texts longer than 52 characters.
std::string OfuscaTexto(const std::string& text, const std::string& table104);
std::string OfuscaTexto(const std::string& text);  // the current installation's table
double TextoANumero(const std::string& text);
std::string MinutosAHoras(std::int64_t minutes);
std::int64_t CuentaLineas(const std::string& fileName);
std::int64_t TamanoArchivo(const std::string& fileName);
std::string RellenaIzquierda(const std::string& text, std::size_t length, char pad);
std::string TraeVersion();
// Fixed positions of day, month, year, hours, minutes, seconds; an impossible
// date gives the current moment minus 1000 days.
DateTime TextoAFechaDMA(const std::string& text);
// The same readers without the stand-in: none for an impossible date.
std::optional<DateTime> FechaDMA(const std::string& text);
std::optional<DateTime> FechaAMD(const std::string& text);
DateTime TextoAFechaAMD(const std::string& text);
std::string TraeHorarioZH(const std::string& zh, int day);

}  // namespace marvek

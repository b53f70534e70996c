// The punch files an operator imports: a terminal's TAB-separated punch
// file, a CSV export of another attendance system in one of two layouts,
// and the CSV export of HIKVISION terminals. Reading only: each reader gives
// the records it took, the lines it read, and where it stopped and why.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"

namespace marvek {

struct RegistroImportado {
  int Linea = 0;  // 1-based line of the file
  int ClaveEmpleado = 0;
  DateTime Checada;
  int Estacion = 0;     // terminal number of a terminal punch file
  int TipoChecada = 0;  // punch kind of a terminal punch file
  std::string Terminal; // terminal name of a HIKVISION export
};

struct LecturaArchivo {
  std::vector<RegistroImportado> registros;
  int lineas = 0;  // data lines read (header left out)
  // Lines left out on purpose (no key, a skip mark, an impossible or too early time), with the reason.
  std::vector<std::string> omitidos;
  // The line that stopped the reading, with the reason; empty when the file was read whole.
  std::optional<std::string> error;
};

// Fields of one CSV line: comma-separated, optionally in double quotes, trimmed.
std::vector<std::string> CamposCsv(const std::string& linea);

LecturaArchivo LeeArchivoTerminal(std::istream& in);

enum class FormatoCsv { Dahua, Hikvision };
const char* NombreFormato(FormatoCsv formato);
// Columns counted from 1.
LecturaArchivo LeeArchivoCsv(std::istream& in, FormatoCsv formato, int columnaID, int columnaFecha);

LecturaArchivo LeeArchivoHikvision(std::istream& in);

}  // namespace marvek

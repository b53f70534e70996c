/*
 * Turns the text of a punch file into records, working on a stream alone, with no database or
 * window. The three readers run the same loop: SiguienteLinea delivers a line, Split or CamposCsv
 * cuts it, and fields are picked by position. A line whose key is not positive is dropped without
 * a note, one with an unusable time goes to omitidos, and one with too few fields sets error and
 * ends the loop. Records read before that stop stay in registros, so a caller has to look at error
 * before taking the list as complete.
 */
#include "ArchivosChecadas.h"

#include <algorithm>

#include "RegistroArchivo.h"
#include "Settings.h"
#include "Text.h"
#include "Tools.h"

namespace marvek {
namespace {

// Drops the carriage return that a Windows line end leaves, which would otherwise stick to the
// last field.
bool SiguienteLinea(std::istream& in, std::string& linea) {
  if (!std::getline(in, linea)) return false;
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  return true;
}

std::string SinApostrofes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\''), s.end());
  return s;
}

std::string LineaTexto(int linea) { return "Línea " + std::to_string(linea) + ": "; }

}  // namespace

// Walks the line once, with comillas telling whether a comma separates or is text: 12,"A, ""B"""
// gives 12 and A, "B". An empty line still gives one empty field, and a quote left open takes the
// rest of the line.
std::vector<std::string> CamposCsv(const std::string& linea) {
  std::vector<std::string> campos;
  std::string campo;
  bool comillas = false;
  for (std::size_t i = 0; i < linea.size(); ++i) {
    const char c = linea[i];
    if (comillas) {
      if (c == '"' && i + 1 < linea.size() && linea[i + 1] == '"') {
        campo += '"';
        ++i;
      } else if (c == '"') {
        comillas = false;
      } else {
        campo += c;
      }
    } else if (c == '"') {
      comillas = true;
    } else if (c == ',') {
      campos.push_back(Trim(campo));
      campo.clear();
    } else {
      campo += c;
    }
  }
  campos.push_back(Trim(campo));
  return campos;
}

LecturaArchivo LeeArchivoTerminal(std::istream& in) {
  LecturaArchivo r;
  for (std::string linea; SiguienteLinea(in, linea);) {
    ++r.lineas;
    std::vector<std::string> campos = Split(linea, '\t');
    if (campos.size() < 4) {
      r.error = LineaTexto(r.lineas) + "tiene menos de cuatro campos";
      break;
    }
    for (auto& c : campos) c = Trim(c);
    const auto checada = LeeHoraDeChecada(campos[1]);
    const int clave = ToIntDef(campos[0], 0);
    const int estacion = ToIntDef(campos[2], 0);
    // The time is judged before the key, so a bad time is listed even on a line that the key or
    // station test would drop.
    if (!checada) {
      r.omitidos.push_back(LineaTexto(r.lineas) + "fecha no válida " + campos[1]);
      continue;
    }
    if (clave <= 0 || estacion == -1) continue;
    r.registros.push_back({r.lineas, clave, *checada, estacion, ToIntDef(campos[3], 0), {}});
  }
  return r;
}

const char* NombreFormato(FormatoCsv formato) { return formato == FormatoCsv::Dahua ? "Dahua" : "Hikvision"; }

LecturaArchivo LeeArchivoCsv(std::istream& in, FormatoCsv formato, int columnaID, int columnaFecha) {
  LecturaArchivo r;
  std::string linea;
  if (!SiguienteLinea(in, linea)) return r;  // the header names the columns
  const std::size_t columnas = CamposCsv(linea).size();
  // Checked against the header before any data: with 5 columns, 1 to 5 pass and 0 or 6 set the
  // error.
  if (columnaID < 1 || columnaFecha < 1 || static_cast<std::size_t>(std::max(columnaID, columnaFecha)) > columnas) {
    r.error = "La columna indicada no existe en el archivo (" + std::to_string(columnas) + " columnas)";
    return r;
  }
  while (SiguienteLinea(in, linea)) {
    ++r.lineas;
    const std::vector<std::string> campos = CamposCsv(linea);
    if (campos.size() < static_cast<std::size_t>(std::max(columnaID, columnaFecha))) {
      // lineas leaves the header out, so the first data line is counted as 1 and reported as 2.
      r.error = LineaTexto(r.lineas + 1) + "tiene menos columnas que las indicadas";
      break;
    }
    const int clave = ToIntDef(SinApostrofes(campos[columnaID - 1]), 0);
    if (clave <= 0) continue;
    const std::string& texto = campos[columnaFecha - 1];
    const auto checada = formato == FormatoCsv::Dahua ? FechaAMD(texto) : FechaDMA(texto);
    if (!checada || checada->Year() < 2000) {
      r.omitidos.push_back("Error en la fecha: " + (checada ? checada->Format("dd/MM/yyyy HH:mm:ss") : texto) +
                           "\t" + std::to_string(clave) + "\t" + NombreFormato(formato));
      continue;
    }
    r.registros.push_back({r.lineas + 1, clave, *checada, 0, 0, {}});
  }
  return r;
}

LecturaArchivo LeeArchivoHikvision(std::istream& in) {
  LecturaArchivo r;
  std::string linea;
  if (!SiguienteLinea(in, linea)) return r;
  const bool conJobNo = linea.find("sJobNo") != std::string::npos;
  // One more than the highest index read below: campos[4] with sJobNo in the header, campos[3]
  // without it.
  const std::size_t necesarios = conJobNo ? 5 : 4;
  while (SiguienteLinea(in, linea)) {
    ++r.lineas;
    const std::vector<std::string> campos = CamposCsv(SinApostrofes(linea));
    if (campos.size() < necesarios) {
      r.error = LineaTexto(r.lineas + 1) + "tiene menos campos que los que lee su formato";
      break;
    }
    const int clave = ToIntDef(conJobNo ? campos[1] : campos[0], 0);
    const std::string terminal = conJobNo ? campos[0] : campos[2];
    const std::string texto = conJobNo ? campos[3] + " " + campos[4] : campos[3];
    if (clave <= 0) continue;
    const auto checada = FechaAMD(texto);
    if (!checada) {
      // Not a punch time: listed, never registered.
      r.omitidos.push_back(LineaTexto(r.lineas + 1) + "fecha no válida " + texto);
      continue;
    }
    r.registros.push_back({r.lineas + 1, clave, *checada, 0, 0, terminal.substr(0, 120)});
  }
  return r;
}

}  // namespace marvek

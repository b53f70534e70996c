// Re-processing one employee's punches of a date range, in five steps that
// each commit on their own: the backup file, the copy to ChecadasRep, the
// deletion of the range's days and sanctions, the deletion of the punches,
// and the feeding of the copied punches through the engine as if they had
// just arrived, one run of punches per employee. The punches are read once
// per employee.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DateTime.h"

namespace soci {
class session;
}

namespace marvek {

class CalculaAsistencia;

// From one second and one millisecond after the first midnight to the last millisecond of the last date.
struct RangoReproceso {
  DateTime ini, fin;
  static RangoReproceso De(const DateTime& desde, const DateTime& hasta);
};

class ReprocesoEmpleado {
 public:
  // `carpeta`: where the backup files go, with its trailing separator.
  ReprocesoEmpleado(soci::session& db, CalculaAsistencia& engine, std::string carpeta);

  // Every step, each only after the one before succeeded; false when one failed or skipped the employee.
  bool Ejecuta(int clave, const RangoReproceso& rango, bool modificados);

  bool GuardaArchivo(int clave, const RangoReproceso& rango);
  bool UpdateReproceso(int clave, const RangoReproceso& rango);
  bool DeleteAsistencia(int clave, const RangoReproceso& rango, bool modificados);
  bool DeleteChecadas(int clave, const RangoReproceso& rango);
  bool ReprocesaPeriodo(int clave, const RangoReproceso& rango);

  // Before each punch is fed: its number (1-based), how many, its time.
  std::function<void(int, int, const DateTime&)> OnChecada;
  // Lines for the messages page (punches found already stored).
  std::vector<std::string> Mensajes;

 private:
  soci::session& db_;
  CalculaAsistencia& engine_;
  std::string carpeta_;
};

}  // namespace marvek

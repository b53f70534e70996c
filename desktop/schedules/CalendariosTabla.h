// The calendar tables as the calendar window, its picker and the plan
// window read and write them: a master row and its day rows in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "HorariosTabla.h"
#include "KeyReferences.h"

namespace soci {
class session;
}

namespace marvek {

// One day row of a stored calendar with its schedule (none when the key joins to no schedule).
struct DiaGuardado {
  int Semana = 0;
  int Dia = 0;
  int ClaveHorario = 0;
  std::optional<Horario> horario;
};

struct CalendarioGuardado {
  int ClaveCalendario = 0;
  std::string DescripcionCalendario;
  DateTime Fecha;
  std::vector<DiaGuardado> dias;  // one empty row when the master has no days (as the joins read it)
};

enum class OrdenDias { SemanaDia, Ciclo };  // by week then day; by week x 10 + day

// Empty when the key has no master row. Throws on a database failure.
std::optional<CalendarioGuardado> LeeCalendario(soci::session& db, int clave, OrdenDias orden);
struct CalendarioListado {
  int ClaveCalendario = 0;
  std::string DescripcionCalendario;
  DateTime Fecha;
};
std::vector<CalendarioListado> LeeCalendarios(soci::session& db);

// Inside the caller's transaction. Days are (schedule, day number) in the window's order;
// the week counter moves on after a day 7 followed by a day 1.
struct DiaAGuardar {
  int ClaveHorario = 0;
  int Dia = 0;
};
void InsertaCalendario(soci::session& db, int clave, const std::string& descripcion,
                       const std::vector<DiaAGuardar>& dias);
void ActualizaCalendario(soci::session& db, int clave, const std::string& descripcion,
                         const std::vector<DiaAGuardar>& dias);
// The rows that name a calendar: the days of plans and their groups of calendars.
const std::vector<employees::KeyReference>& UsosDeCalendario();
// Deletes the calendar and its days unless a row of UsosDeCalendario names it
// (checked by the delete itself); false when one does or the calendar is gone.
bool SuprimeCalendario(soci::session& db, int clave);

}  // namespace marvek

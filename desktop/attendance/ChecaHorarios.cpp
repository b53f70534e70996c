/*
 * Finds the plans with several shifts on a date and has the engine add attendance days their
 * employees lack. ChecaHorarios gathers the plan and shift count of each such date, then
 * HorariosIncompletos compares that count with the rows in Asistencia and calls InsertHorario for
 * each shortfall. Both read their whole list into a vector first, so the result set is closed
 * before the session is used for more work.
 */
#include "ChecaHorarios.h"

#include <soci/soci.h>

#include <utility>
#include <vector>

#include "CalculaAsistencia.h"
#include "ModuleWindow.h"
#include "ReprocesoPasos.h"

namespace marvek {

void ChecaHorarios(soci::session& db, CalculaAsistencia& engine, const DateTime& desde, const DateTime& hasta,
                   const std::function<void(const std::string&)>& status) {
  const RangoReproceso rango = RangoReproceso::De(desde, hasta);
  std::tm ini = rango.ini.ToTm(), fin = rango.fin.ToTm();
  std::vector<std::pair<int, int>> planes;
  // Also ends whatever transaction the caller had open on this session.
  db.commit();
  {
    soci::rowset<soci::row> rs =
        (db.prepare << "Select Distinct ClavePlan, Fecha, Count(*) as Turnos From PlanAsistenciaDetalle Where Fecha "
                       "Between :FechaINI and :FechaFIN Group By ClavePlan, Fecha Having count(*) > 1",
         soci::use(ini, "FechaINI"), soci::use(fin, "FechaFIN"));
    for (const soci::row& r : rs) planes.emplace_back(IntAt(r, 0), IntAt(r, 2));
  }
  const std::string de = " de " + std::to_string(planes.size());
  status("Actualizando horarios 1" + de);
  if (planes.empty()) return;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    HorariosIncompletos(db, engine, planes[i].first, planes[i].second);
    if (i + 1 < planes.size()) status("Actualizando horarios " + std::to_string(i + 2) + de);
  }
  status("Fin");
}

// With turnos 2, an employee with one row for a day is taken and InsertHorario runs once for that
// day; an employee with no row for the day forms no group and is not found.
void HorariosIncompletos(soci::session& db, CalculaAsistencia& engine, int clavePlan, int turnos) {
  std::vector<std::pair<int, DateTime>> faltan;
  db.commit();
  {
    soci::rowset<soci::row> rs =
        (db.prepare << "Select ClaveEmpleado, Cast(Fecha as Date), Count(*) From Asistencia Where ClavePlan = "
                       ":ClavePlan Group By ClaveEmpleado, Cast(Fecha as Date) Having Count(*) < :Turnos",
         soci::use(clavePlan, "ClavePlan"), soci::use(turnos, "Turnos"));
    for (const soci::row& r : rs) faltan.emplace_back(IntAt(r, 0), DateAt(r, 1));
  }
  db.commit();
  for (const auto& [clave, fecha] : faltan) engine.InsertHorario(clave, clavePlan, fecha);
}

}  // namespace marvek

/*
 * Decides whether an employee may get one more incidence by comparing rows already in Incidencias
 * with the limits of its catalogue row. ReglasValidas loads the limits once, turns each limit in
 * use into a window of dates, counts the rows in it and stops at the first limit reached; the
 * weekday flag is tested last. One index, 0 to 4, ties together the limit, its window, its name
 * and its message, so their orders must change together.
 */
#include "ReglasIncidencia.h"

#include <soci/soci.h>

#include <array>

#include "ValueFormat.h"
#include "ui/Dialogs.h"

namespace marvek {

namespace {

struct Limites {
  std::array<int, 5> max{};   // year, month, fortnight, week, consecutive days
  std::array<int, 7> dias{};  // Monday .. Sunday
};

// LeeLimites reads these by position: the first five fill max, the next seven fill dias.
const char* const kColumnas =
    "MaxAnual, MaxMensual, MaxQuincenal, MaxSemanal, MaxConsecutivos, AplicaLunes, AplicaMartes, "
    "AplicaMiercoles, AplicaJueves, AplicaViernes, AplicaSabado, AplicaDomingo";

// A null column becomes 0, which means no limit in max but a forbidden weekday in dias.
std::optional<Limites> LeeLimites(soci::session& db, int clave) {
  soci::rowset<soci::row> rs = (db.prepare << std::string("Select ") + kColumnas +
                                                   " From CatalogoIncidencias Where ClaveIncidencia = :Clave",
                                soci::use(clave, "Clave"));
  for (const soci::row& r : rs) {
    Limites l;
    for (std::size_t i = 0; i < 5; ++i) l.max[i] = r.get_indicator(i) == soci::i_null ? 0 : r.get<int>(i);
    for (std::size_t i = 0; i < 7; ++i) l.dias[i] = r.get_indicator(5 + i) == soci::i_null ? 0 : r.get<int>(5 + i);
    return l;
  }
  ui::MessageInformation("La clave de incidencia " + std::to_string(clave) + " no ha sido registrada", "Marvek 3");
  return std::nullopt;
}

struct Ventana {
  DateTime desde, hasta;
};

// Starting from day 1 keeps the month step exact: 10 Feb 2024 gives 1 Feb, then 1 Mar, then 29
// Feb.
DateTime UltimoDelMes(const DateTime& d) {
  return DateTime::FromParts(d.Year(), d.Month(), 1).AddMonths(1).AddDays(-1);
}

// The dates, both included, whose rows count for rule i on a given day.
Ventana VentanaDe(std::size_t regla, const DateTime& dia, int limite) {
  switch (regla) {
    case 0:
      return {DateTime::FromParts(dia.Year(), 1, 1), DateTime::FromParts(dia.Year(), 12, 31)};
    case 1:
      return {DateTime::FromParts(dia.Year(), dia.Month(), 1), UltimoDelMes(dia)};
    case 2:
      if (dia.Day() <= 15)
        return {DateTime::FromParts(dia.Year(), dia.Month(), 1), DateTime::FromParts(dia.Year(), dia.Month(), 15)};
      return {DateTime::FromParts(dia.Year(), dia.Month(), 16), UltimoDelMes(dia)};
    case 3: {
      // DayOfTheWeek counts from Monday as 1, so a Wednesday (3) moves back two days.
      const DateTime lunes = dia.AddDays(1 - dia.DayOfTheWeek());
      return {lunes, lunes.AddDays(6)};
    }
    default:
      // The checked day itself is outside this window: a limit of 3 on the 10th looks at the 7th
      // to the 9th.
      return {dia.AddDays(-limite), dia.AddDays(-1)};
  }
}

int Cuenta(soci::session& db, int clave, int empleado, const Ventana& v, const DateTime& dia,
           const std::optional<std::string>& sinLetra) {
  // These need names because soci binds by reference and reads them when the statement runs.
  std::tm desde = v.desde.ToTm(), hasta = v.hasta.ToTm(), fecha = dia.ToTm();
  const std::string sql =
      "Select Count(*) From Incidencias Where ClaveIncidencia = :Clave and ClaveEmpleado = :Empleado "
      "and FechaIncidencia Between :Desde and :Hasta";
  int n = 0;
  // Only the given letter on the checked day is left out; other letters of that day still count.
  if (sinLetra)
    db << sql + " and Not (Incidencia = :Letra and FechaIncidencia = :Fecha)", soci::use(clave, "Clave"),
        soci::use(empleado, "Empleado"), soci::use(desde, "Desde"), soci::use(hasta, "Hasta"),
        soci::use(*sinLetra, "Letra"), soci::use(fecha, "Fecha"), soci::into(n);
  else
    db << sql, soci::use(clave, "Clave"), soci::use(empleado, "Empleado"), soci::use(desde, "Desde"),
        soci::use(hasta, "Hasta"), soci::into(n);
  return n;
}

const std::array<const char*, 5> kTipos = {"Anual", "Mensual", "Quincenal", "Semanal", "Consecutivos"};
const std::array<const char*, 5> kMensajes = {
    "¡La regla anual no permite aplicar esta incidencia!", "¡La regla mensual no permite aplicar esta incidencia!",
    "¡La regla quincenal no permite aplicar esta incidencia!",
    "¡La regla semanal no permite aplicar esta incidencia!",
    "¡La regla de días consecutivos no permite aplicar esta incidencia!"};

TRegla Rechazo(std::string tipo, std::string mensaje) { return {false, std::move(tipo), std::move(mensaje)}; }

}  // namespace

std::string NombreDia(const DateTime& fecha) { return report::FormatDate(report::Value(fecha), "dddd"); }

TRegla ReglasValidas(soci::session& db, int ClaveIncidencia, int ClaveEmpleado, const DateTime& Fecha,
                     const std::optional<std::string>& sinLetra) {
  // A zero key is refused before any query and without a box.
  if (ClaveIncidencia == 0 || ClaveEmpleado == 0) return Rechazo(kTipos[0], kMensajes[0]);
  const std::optional<Limites> limites = LeeLimites(db, ClaveIncidencia);
  if (!limites) return Rechazo(kTipos[0], kMensajes[0]);
  const DateTime dia = Fecha.DatePart();
  for (std::size_t i = 0; i < kTipos.size(); ++i) {
    const int limite = limites->max[i];
    if (limite == 0) continue;
    // The new incidence is not yet in the count, hence >=: with a monthly limit of 2, one stored
    // row passes and two refuse.
    if (Cuenta(db, ClaveIncidencia, ClaveEmpleado, VentanaDe(i, dia, limite), dia, sinLetra) >= limite)
      return Rechazo(kTipos[i], kMensajes[i]);
  }
  if (limites->dias[dia.DayOfTheWeek() - 1] == 0)
    return Rechazo("Permitidos", "¡El día " + NombreDia(dia) + " no se puede aplicar esta incidencia!");
  return {};
}

}  // namespace marvek

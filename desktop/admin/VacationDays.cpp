/*
 * Works out years of service, reads the days a rule grants for such a year and counts the days
 * already charged to it, then writes or deletes the daily rows of Incidencias. ReglaVacacional
 * compares allowance and count, but InsertIncidencia does not call it, so a caller that must
 * respect the limit asks first. The caller owns the session throughout.
 */
#include "VacationDays.h"

#include <array>
#include <cstdio>

#include <soci/soci.h>

#include "Clock.h"
#include "SqlCommand.h"

namespace marvek::admin {
namespace {

// Ignores the time of day, so differences are whole calendar days.
std::int64_t DayNumber(const DateTime& d) { return DaysFromCivil(d.Year(), d.Month(), d.Day()); }

}  // namespace

int CalculaAntiguedad(const DateTime& fechaDeContratacion, const DateTime& today) {
  const std::int64_t days = DayNumber(today) - DayNumber(fechaDeContratacion);
  if (days <= 0) return 0;
  // Integer arithmetic avoids rounding: 365 days give 1460 / 1461 = 0, 366 give 1464 / 1461 = 1.
  return static_cast<int>(days * 4 / 1461);  // days / 365.25, truncated
}

std::optional<int> Allowance(soci::session& db, int claveEmpleado, int antiguedad) {
  employees::SqlCommand query(
      "Select D.Dias From Empleados E Join ReglaVacacionalDetalle D On (D.ClaveRegla = E.ClaveRegla) "
      "Where E.ClaveEmpleado = :ClaveEmpleado And E.ClaveRegla > 0 And D.Antiguedad = :Antiguedad");
  query.Bind("ClaveEmpleado", claveEmpleado).Bind("Antiguedad", antiguedad);
  const std::vector<employees::DbRow> rows = query.Rows(db);
  // No row is kept apart from a row that grants 0 days.
  if (rows.empty()) return std::nullopt;
  return static_cast<int>(ui::ValueToInt(rows.front().front()));
}

int AssignedDays(soci::session& db, int claveEmpleado, int antiguedad) {
  employees::SqlCommand query(
      "Select count(*) From Incidencias Where ClaveEmpleado = :ClaveEmpleado And ClaveIncidencia = :Clave "
      "And EjercicioVacaciones = :Antiguedad");
  query.Bind("ClaveEmpleado", claveEmpleado).Bind("Clave", kVacationKey).Bind("Antiguedad", antiguedad);
  return static_cast<int>(query.Scalar(db));
}

bool ReglaVacacional(soci::session& db, int claveEmpleado, int antiguedad) {
  const std::optional<int> days = Allowance(db, claveEmpleado, antiguedad);
  if (!days || *days == 0) return false;
  // Strictly below, because the day asked about is not counted yet: with 12 days granted, 11
  // charged passes and 12 does not.
  return AssignedDays(db, claveEmpleado, antiguedad) < *days;
}

void InsertIncidencia(soci::session& db, int claveIncidencia, int claveEmpleado, const std::string& incidencia,
                      const DateTime& fecha, int ejercicio, const std::string& login) {
  soci::transaction tr(db);
  // The key is not compared, so an incidence of another key under the same letter and day is
  // replaced too. If the insert throws, leaving the scope without commit undoes this delete.
  employees::SqlCommand clear(
      "Delete From Incidencias Where ClaveEmpleado = :ClaveEmpleado And Incidencia = :Incidencia "
      "And FechaIncidencia = :Fecha");
  clear.Bind("ClaveEmpleado", claveEmpleado).Bind("Incidencia", incidencia).Bind("Fecha", fecha.DatePart().ToTm());
  clear.Execute(db);
  employees::SqlCommand insert(
      "Insert Into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, Tipo, ClaveEmpleado, FechaIncidencia, "
      "PorCienFalta, PagaEmpresa, PorCienEmpresa, CertificadoIMSS, PorCienIMSS, LoginAplico, FechaAplico, "
      "Observaciones, EjercicioVacaciones) Values (Gen_ID(NumIncidencia, 1), :Incidencia, :Clave, 0, "
      ":ClaveEmpleado, :Fecha, 0, 1, 0, '', 0, :Login, :Aplico, '', :Ejercicio)");
  insert.Bind("Incidencia", incidencia)
      .Bind("Clave", claveIncidencia)
      .Bind("ClaveEmpleado", claveEmpleado)
      .Bind("Fecha", fecha.DatePart().ToTm())
      .Bind("Login", login)
      .Bind("Aplico", Now().ToTm())
      .Bind("Ejercicio", ejercicio);
  insert.Execute(db);
  tr.commit();
}

void DeleteIncidencia(soci::session& db, int claveIncidencia, int claveEmpleado, const std::string& incidencia,
                      const DateTime& fecha) {
  // Unlike the delete in InsertIncidencia this one also matches the key, so other incidences under
  // the letter stay.
  employees::SqlCommand command(
      "Delete From Incidencias Where ClaveEmpleado = :ClaveEmpleado And Incidencia = :Incidencia "
      "And ClaveIncidencia = :Clave And FechaIncidencia = :Fecha");
  command.Bind("ClaveEmpleado", claveEmpleado)
      .Bind("Incidencia", incidencia)
      .Bind("Clave", claveIncidencia)
      .Bind("Fecha", fecha.DatePart().ToTm());
  command.Write(db);
}

std::string FechaCorta(const DateTime& fecha) {
  static constexpr std::array<const char*, 12> kMonths = {"ene", "feb", "mar", "abr", "may", "jun",
                                                          "jul", "ago", "sep", "oct", "nov", "dic"};
  char text[16];
  // The month indexes the table directly and must be 1 to 12; "09/mar/2026" takes 12 bytes with
  // its terminator.
  std::snprintf(text, sizeof text, "%02d/%s/%04d", fecha.Day(), kMonths[fecha.Month() - 1], fecha.Year());
  return text;
}

}  // namespace marvek::admin

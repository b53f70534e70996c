// The writers of one incidence slot (letter A, B or C) of one employee's day,
// shared by the incidence module, the incidence dialog and the attendance
// card. They run inside the caller's transaction (EnTransaccion), so that
// the delete and the insert of a replacement commit together.
#pragma once

#include <optional>
#include <string>

#include "DateTime.h"

namespace soci {
class session;
}

namespace marvek {

// One incidence row as the windows write it.
struct IncidenciaNueva {
  int ClaveIncidencia = 0;
  int ClaveEmpleado = 0;
  std::string Incidencia = "A";
  DateTime Fecha;
  std::string LoginAplico;
  double PorCienFalta = 0, PorCienEmpresa = 0, PorCienIMSS = 0;
  int PagaEmpresa = 0;
  std::string CertificadoIMSS, Folio, Observaciones;
};

// Replaces whatever stood in the slot of that day with the new row.
void EscribeIncidencia(soci::session& db, const IncidenciaNueva& incidencia);
// Deletes the slot's row of that day; only when it holds the key, when one is given.
void SuprimeIncidencia(soci::session& db, int ClaveEmpleado, const std::string& Incidencia, const DateTime& Fecha,
                       std::optional<int> ClaveIncidencia = std::nullopt);

// The payroll numbers are kept to four decimal places.
double CuatroDecimales(double value);

}  // namespace marvek

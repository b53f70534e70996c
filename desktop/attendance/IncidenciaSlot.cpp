/*
 * Writes and deletes incidence rows identified by employee, slot letter and day. A write first
 * clears the slot through the delete routine, then takes a new number from the generator and
 * inserts the row. Neither routine opens or commits a transaction, so a failure between the two
 * steps is undone only by the caller's.
 */
#include "IncidenciaSlot.h"

#include <soci/soci.h>

#include <cmath>

#include "Clock.h"
#include "Text.h"

namespace marvek {

// Scales, rounds to the nearest whole number and scales back: 12.34567 becomes 123457 and then
// 12.3457. Halves round away from zero.
double CuatroDecimales(double value) { return std::round(value * 10000.0) / 10000.0; }

void SuprimeIncidencia(soci::session& db, int ClaveEmpleado, const std::string& Incidencia, const DateTime& Fecha,
                       std::optional<int> ClaveIncidencia) {
  // The time is dropped so that equality matches the day. The value needs a named variable because
  // soci::use keeps a reference until the statement runs.
  std::tm fecha = Fecha.DatePart().ToTm();
  const std::string sql =
      "Delete From Incidencias Where ClaveEmpleado = :ClaveEmpleado and Incidencia = :Incidencia "
      "and FechaIncidencia = :Fecha";
  if (ClaveIncidencia)
    db << sql + " and ClaveIncidencia = :ClaveIncidencia", soci::use(ClaveEmpleado, "ClaveEmpleado"),
        soci::use(Incidencia, "Incidencia"), soci::use(fecha, "Fecha"), soci::use(*ClaveIncidencia, "ClaveIncidencia");
  else
    db << sql, soci::use(ClaveEmpleado, "ClaveEmpleado"), soci::use(Incidencia, "Incidencia"),
        soci::use(fecha, "Fecha");
}

void EscribeIncidencia(soci::session& db, const IncidenciaNueva& n) {
  // No key is passed, so the slot is emptied whichever incidence it holds; an empty slot is no
  // error.
  SuprimeIncidencia(db, n.ClaveEmpleado, n.Incidencia, n.Fecha);
  int num = 0;
  // Firebird generators stand outside transactions, so a rollback leaves a gap in the numbers and
  // does not return this one.
  db << "Select Gen_Id(NumIncidencia, 1) From RDB$Database", soci::into(num);
  std::tm fecha = n.Fecha.DatePart().ToTm(), ahora = Now().ToTm();
  const std::string login = Trim(n.LoginAplico), certificado = Trim(n.CertificadoIMSS),
                    folio = Trim(n.Folio), obs = Trim(n.Observaciones);
  const double falta = CuatroDecimales(n.PorCienFalta), empresa = CuatroDecimales(n.PorCienEmpresa),
               imss = CuatroDecimales(n.PorCienIMSS);
  db << "Insert Into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, Tipo, ClaveEmpleado, FechaIncidencia, "
        "LoginAplico, FechaAplico, PorCienFalta, PorCienEmpresa, PorCienIMSS, PagaEmpresa, CertificadoIMSS, Folio, "
        "Observaciones) Values (:Num, :Incidencia, :ClaveIncidencia, 0, :ClaveEmpleado, :Fecha, :Login, :Ahora, "
        ":Falta, :Empresa, :Imss, :Paga, :Certificado, :Folio, :Obs)",
      soci::use(num, "Num"), soci::use(n.Incidencia, "Incidencia"), soci::use(n.ClaveIncidencia, "ClaveIncidencia"),
      soci::use(n.ClaveEmpleado, "ClaveEmpleado"), soci::use(fecha, "Fecha"), soci::use(login, "Login"),
      soci::use(ahora, "Ahora"), soci::use(falta, "Falta"), soci::use(empresa, "Empresa"), soci::use(imss, "Imss"),
      soci::use(n.PagaEmpresa, "Paga"), soci::use(certificado, "Certificado"), soci::use(folio, "Folio"),
      soci::use(obs, "Obs");
}

}  // namespace marvek

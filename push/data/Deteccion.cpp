#include "data/Deteccion.h"

#include "SentenciasPreparadas.h"

#include "data/Rows.h"

namespace marvek::push {

std::optional<PlanDeteccion> GetDeteccionAutomatica(SentenciasPreparadas& s, int claveEmpleado) {
  Sentencia& q = s.Prepara("SELECT E.ClavePlan, CAST(COALESCE(PM.DeteccionAutomatica, 0) AS INTEGER) FROM Empleados E "
                           "LEFT JOIN PlanAsistenciaMaestro PM ON PM.ClavePlan = E.ClavePlan "
                           "WHERE E.ClaveEmpleado = :Clave",
                           {Dato::Int}, Enteros(2));
  q.Int(0, claveEmpleado);
  if (!q.Abre()) return std::nullopt;
  PlanDeteccion plan;
  plan.clavePlan = static_cast<int>(q.ColInt(0));
  plan.deteccionAutomatica = static_cast<int>(q.ColInt(1));
  return plan;
}

}  // namespace marvek::push

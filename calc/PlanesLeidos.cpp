#include "PlanesLeidos.h"

#include "MinutosDia.h"

namespace marvek {

namespace {

const char* const kPlanDelEmpleado =
    "Select E.ClavePlan, coalesce(PAM.DeteccionAutomatica, 0) From Empleados E "
    "Left Outer Join PlanAsistenciaMaestro PAM ON (E.ClavePlan = PAM.ClavePlan) "
    "Where E.ClaveEmpleado = :ClaveEmpleado";
const char* const kTurnosDelPlan =
    "Select H.ClaveHorario, H.Tipo, cast(datediff(millisecond from time '00:00:00' to H.Entrada) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to H.Salida) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to H.EntradaComida) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to H.SalidaComida) as bigint), H.Tolerancia, H.EntradaAntes, "
    "H.EntradaDespues, H.SalidaAntes, H.SalidaDespues, H.EntradaComidaAntes, H.EntradaComidaDespues, "
    "H.SalidaComidaAntes, H.SalidaComidaDespues From PlanAsistenciaDetalle PAD "
    "Join Horarios H on H.ClaveHorario = PAD.ClaveHorario "
    "Where PAD.ClavePlan = :ClavePlan and PAD.Fecha = :Fecha Order By H.Entrada";

}  // namespace

void PlanesLeidos::TerminaCarga() {
  if (cargas_ > 0 && --cargas_ == 0) {
    empleados_.clear();
    turnos_.clear();
  }
}

template <class K, class V, class F>
V PlanesLeidos::Recuerda(std::map<K, V>& leidos, const K& clave, F&& lee) {
  if (cargas_ == 0) return lee();
  const auto hay = leidos.find(clave);
  if (hay != leidos.end()) return hay->second;
  return leidos.emplace(clave, lee()).first->second;
}

PlanEmpleado PlanesLeidos::DelEmpleado(int claveEmpleado) {
  return Recuerda(empleados_, claveEmpleado, [&] {
    auto& q = sentencias_.Prepara(kPlanDelEmpleado, {Dato::Int}, {Dato::Int, Dato::Int});
    q.Int(0, claveEmpleado);
    PlanEmpleado plan;
    if (!q.Abre()) return plan;
    plan = {true, static_cast<int>(q.ColInt(0)), q.ColInt(1) != 0};
    while (q.Siguiente()) {
    }
    return plan;
  });
}

std::vector<THorario> PlanesLeidos::TurnosDelPlan(int clavePlan, const DateTime& fecha) {
  const DateTime dia = fecha.DatePart();
  return Recuerda(turnos_, std::make_pair(clavePlan, dia.Ms()), [&] {
    auto& q = sentencias_.Prepara(kTurnosDelPlan, {Dato::Int, Dato::Fecha},
                                  {Dato::Int, Dato::Int, Dato::Long, Dato::Long, Dato::Long, Dato::Long, Dato::Int,
                                   Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int,
                                   Dato::Int});
    q.Int(0, clavePlan).Fecha(1, dia);
    std::vector<THorario> turnos;
    for (bool fila = q.Abre(); fila; fila = q.Siguiente()) {
      auto n = [&](std::size_t i) { return static_cast<int>(q.ColInt(i)); };
      THorario h;
      h.ClaveHorario = n(0);
      h.TipoInt = n(1);
      PlaneaTurnoEnFecha(dia, q.ColInt(2), q.ColInt(3), q.ColInt(4), q.ColInt(5), h);
      h.Tolerancia = n(6);
      LeeVentanas(q, 7, h);
      h.ClavePlan = clavePlan;
      h.MinutosPorTrabajar = static_cast<int>(MinutosEnteros(h.Entrada, h.Salida));
      h.MinutosParaComida = static_cast<int>(MinutosEnteros(h.EntradaComida, h.SalidaComida));
      turnos.push_back(h);
    }
    return turnos;
  });
}

}  // namespace marvek

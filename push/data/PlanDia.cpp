#include "data/PlanDia.h"

#include <vector>

#include "SentenciasPreparadas.h"

#include "data/Rows.h"

namespace marvek::push {
namespace {
#define SECONDS_OF(column) "CAST(COALESCE(DATEDIFF(SECOND FROM TIME '00:00:00' TO " column "), 0) AS INTEGER)"
#define INT_OF(column) "CAST(COALESCE(" column ", 0) AS INTEGER)"
}  // namespace

std::vector<PlanHorario> GetInsertHorario(SentenciasPreparadas& s, int clavePlan, const DateTime& fecha) {
  Sentencia& q =
      s.Prepara("SELECT " INT_OF("H.Tipo") ", " SECONDS_OF("H.Entrada") ", " SECONDS_OF("H.Salida") ", "
                SECONDS_OF("H.EntradaComida") ", " SECONDS_OF("H.SalidaComida") ", " INT_OF("H.Tolerancia")
                ", PD.ClavePlan, PD.ClaveHorario, " INT_OF("H.EntradaAntes") ", " INT_OF("H.EntradaDespues")
                ", " INT_OF("H.SalidaAntes") ", " INT_OF("H.SalidaDespues") ", " INT_OF("H.EntradaComidaAntes")
                ", " INT_OF("H.EntradaComidaDespues") ", " INT_OF("H.SalidaComidaAntes") ", "
                INT_OF("H.SalidaComidaDespues") " FROM PlanAsistenciaDetalle PD "
                "LEFT JOIN Horarios H ON H.ClaveHorario = PD.ClaveHorario "
                "WHERE PD.ClavePlan = :Plan AND PD.Fecha = :Fecha ORDER BY H.Entrada",
                {Dato::Int, Dato::Fecha}, Enteros(16));
  q.Int(0, clavePlan).Fecha(1, fecha.DatePart());
  std::vector<PlanHorario> schedules;
  for (bool hay = q.Abre(); hay; hay = q.Siguiente()) {
    RowReader r(q);
    PlanHorario p;
    p.tipo = r.Int();
    p.entrada = r.Int();
    p.salida = r.Int();
    p.entradaComida = r.Int();
    p.salidaComida = r.Int();
    p.tolerancia = r.Int();
    p.clavePlan = r.Int();
    p.claveHorario = r.Int();
    p.ventanas = {r.Int(), r.Int(), r.Int(), r.Int(), r.Int(), r.Int(), r.Int(), r.Int()};
    schedules.push_back(p);
  }
  return schedules;
}

#undef SECONDS_OF
#undef INT_OF

}  // namespace marvek::push

#include "data/PlanDia.h"

#include <vector>

#include "MinutosDia.h"
#include "SentenciasPreparadas.h"

#include "data/Rows.h"

namespace marvek::push {
namespace {
#define SECONDS_OF(column) "CAST(COALESCE(DATEDIFF(SECOND FROM TIME '00:00:00' TO " column "), 0) AS INTEGER)"
#define INT_OF(column) "CAST(COALESCE(" column ", 0) AS INTEGER)"
}  // namespace

std::vector<THorario> GetInsertHorario(SentenciasPreparadas& s, int clavePlan, const DateTime& fecha) {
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
  const DateTime dia = fecha.DatePart();
  q.Int(0, clavePlan).Fecha(1, dia);
  std::vector<THorario> schedules;
  for (bool hay = q.Abre(); hay; hay = q.Siguiente()) {
    auto n = [&](std::size_t i) { return static_cast<int>(q.ColInt(i)); };
    constexpr std::int64_t ms = DateTime::kMsPerSecond;
    THorario h;
    h.TipoInt = n(0);
    PlaneaTurnoEnFecha(dia, q.ColInt(1) * ms, q.ColInt(2) * ms, q.ColInt(3) * ms, q.ColInt(4) * ms, h);
    h.Tolerancia = n(5);
    h.ClavePlan = n(6);
    h.ClaveHorario = n(7);
    LeeVentanas(q, 8, h);
    // The push server counts the minutes of a shift with their sign (MinutesBetween).
    h.MinutosPorTrabajar = static_cast<int>(MinutesBetween(h.Entrada, h.Salida));
    h.MinutosParaComida = static_cast<int>(MinutesBetween(h.EntradaComida, h.SalidaComida));
    schedules.push_back(h);
  }
  return schedules;
}

#undef SECONDS_OF
#undef INT_OF

}  // namespace marvek::push

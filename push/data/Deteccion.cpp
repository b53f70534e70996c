#include "data/Deteccion.h"

#include <stdexcept>
#include <string>

#include "SentenciasPreparadas.h"

#include "data/Rows.h"

namespace marvek::push {
namespace {
#define SECONDS_OF(column) "CAST(DATEDIFF(SECOND FROM TIME '00:00:00' TO " column ") AS INTEGER)"
DateTime ClockOf(int seconds) { return DateTime().AddSeconds(seconds); }
}  // namespace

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

bool HayTurnoAsignado(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha) {
  Sentencia& q = s.Prepara("SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado = :Clave AND CAST(Entrada AS DATE) = :Fecha",
                           {Dato::Int, Dato::Fecha}, {Dato::Long});
  q.Int(0, claveEmpleado).Fecha(1, fecha.DatePart());
  return q.Abre() && q.ColInt(0) > 0;
}

std::vector<HorarioMin> GetHorariosCalendarios(SentenciasPreparadas& s, int clavePlan, int dia) {
  Sentencia& q = s.Prepara("SELECT H.ClaveHorario, G.ClaveCalendario, CAST(H.Tipo AS INTEGER), " SECONDS_OF("H.Entrada")
                           ", H.EntradaAntes, H.EntradaDespues FROM GrupoCalendario G "
                           "JOIN CalendarioDetalle C ON C.ClaveCalendario = G.ClaveCalendario AND C.Dia = :Dia "
                           "JOIN Horarios H ON H.ClaveHorario = C.ClaveHorario "
                           "WHERE G.ClavePlan = :Plan ORDER BY H.Entrada",
                           {Dato::Int, Dato::Int}, Enteros(6));
  q.Int(0, dia).Int(1, clavePlan);
  std::vector<HorarioMin> candidates;
  for (bool hay = q.Abre(); hay; hay = q.Siguiente()) {
    RowReader r(q);
    HorarioMin h;
    h.claveHorario = r.Int();
    h.claveCalendario = r.Int();
    h.tipo = r.Int();
    h.entrada = r.Int();
    h.entradaAntes = r.Int();
    h.entradaDespues = r.Int();
    candidates.push_back(h);
  }
  return candidates;
}

Horario GetHorario(SentenciasPreparadas& s, int claveHorario) {
  Sentencia& q = s.Prepara("SELECT ClaveHorario, CAST(Tipo AS INTEGER), CAST(SalidaAutomatica AS INTEGER), "
                           SECONDS_OF("Entrada") ", " SECONDS_OF("Salida") ", " SECONDS_OF("EntradaComida") ", "
                           SECONDS_OF("SalidaComida") ", EstanciaMinima, MinutosPorTrabajar, MinutosParaComida, "
                           "EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, "
                           "EntradaComidaDespues, SalidaComidaAntes, SalidaComidaDespues, Tolerancia "
                           "FROM Horarios WHERE ClaveHorario = :Clave",
                           {Dato::Int}, Enteros(19));
  q.Int(0, claveHorario);
  if (!q.Abre()) throw std::runtime_error("no existe el horario " + std::to_string(claveHorario));
  RowReader r(q);
  Horario h;
  h.claveHorario = r.Int();
  h.tipo = r.Int();
  h.salidaAutomatica = r.Int();
  h.entrada = ClockOf(r.Int());
  h.salida = ClockOf(r.Int());
  h.entradaComida = ClockOf(r.Int());
  h.salidaComida = ClockOf(r.Int());
  h.estanciaMinima = r.Int();
  h.minutosPorTrabajar = r.Int();
  h.minutosParaComida = r.Int();
  h.ventanas = {r.Int(), r.Int(), r.Int(), r.Int(), r.Int(), r.Int(), r.Int(), r.Int()};
  h.tolerancia = r.Int();
  return h;
}

void InitAsistencia(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, const Horario& h) {
  const Ventanas& v = h.ventanas;
  std::vector<Dato> tipos = Enteros(21);
  tipos[1] = tipos[6] = tipos[7] = tipos[11] = tipos[12] = Dato::Fecha;
  s.Prepara("INSERT INTO Asistencia (NumAsistencia, ClaveEmpleado, Fecha, Tipo, ClavePlan, ClaveCalendario, "
            "ClaveHorario, Entrada, Salida, Tolerancia, MinutosPorTrabajar, MinutosParaComida, EntradaComida, "
            "SalidaComida, EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, "
            "EntradaComidaDespues, SalidaComidaAntes, SalidaComidaDespues) VALUES (NEXT VALUE FOR NumAsistencia, "
            ":ClaveEmpleado, :Fecha, :Tipo, :ClavePlan, :ClaveCalendario, :ClaveHorario, :Entrada, :Salida, "
            ":Tolerancia, :MinutosPorTrabajar, :MinutosParaComida, :EntradaComida, :SalidaComida, :EntradaAntes, "
            ":EntradaDespues, :SalidaAntes, :SalidaDespues, :EntradaComidaAntes, :EntradaComidaDespues, "
            ":SalidaComidaAntes, :SalidaComidaDespues)",
            tipos)
      .Int(0, claveEmpleado)
      .Fecha(1, fecha.DatePart())
      .Int(2, h.tipo)
      .Int(3, h.clavePlan)
      .Int(4, h.claveCalendario)
      .Int(5, h.claveHorario)
      .Fecha(6, h.entrada)
      .Fecha(7, h.salida)
      .Int(8, h.tolerancia)
      .Int(9, h.minutosPorTrabajar)
      .Int(10, h.minutosParaComida)
      .Fecha(11, h.entradaComida)
      .Fecha(12, h.salidaComida)
      .Int(13, v.entradaAntes)
      .Int(14, v.entradaDespues)
      .Int(15, v.salidaAntes)
      .Int(16, v.salidaDespues)
      .Int(17, v.entradaComidaAntes)
      .Int(18, v.entradaComidaDespues)
      .Int(19, v.salidaComidaAntes)
      .Int(20, v.salidaComidaDespues)
      .Ejecuta();
}

#undef SECONDS_OF

}  // namespace marvek::push

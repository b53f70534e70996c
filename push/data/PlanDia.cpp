#include "data/PlanDia.h"

#include <vector>

#include "SentenciasPreparadas.h"

#include "data/RegistroDia.h"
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

bool ExisteDiaAsistencia(SentenciasPreparadas& s, int claveEmpleado, int claveHorario, const DateTime& fecha) {
  Sentencia& q = s.Prepara(
      "SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado = :Clave AND ClaveHorario = :Horario AND Fecha = :Fecha",
      {Dato::Int, Dato::Int, Dato::Fecha}, {Dato::Long});
  q.Int(0, claveEmpleado).Int(1, claveHorario).Fecha(2, fecha.DatePart());
  return q.Abre() && q.ColInt(0) > 0;
}

void InsertAsistenciaModificado(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, const Horario& ho) {
  const int retardo = ho.statusEntrada == "S" ? static_cast<int>(MinutesBetween(ho.entrada, fecha)) : 0;
  const Ventanas& v = ho.ventanas;
  std::vector<Dato> tipos = Enteros(25);
  for (std::size_t i : {1, 5, 6, 7, 8, 10, 11, 12, 13}) tipos[i] = Dato::Fecha;
  s.Prepara("INSERT INTO Asistencia (NumAsistencia, ClaveEmpleado, Fecha, Tipo, ClavePlan, ClaveCalendario, "
            "ClaveHorario, Entrada, Salida, EntradaComida, SalidaComida, Retardo, RegistroEntrada, RegistroSalida, "
            "RegistroEntradaComida, RegistroSalidaComida, StatusEntrada, StatusSalida, StatusEntradaComida, "
            "StatusSalidaComida, Tolerancia, MinutosPorTrabajar, MinutosParaComida, EntradaAntes, EntradaDespues, "
            "SalidaAntes, SalidaDespues, EntradaComidaAntes, EntradaComidaDespues, SalidaComidaAntes, "
            "SalidaComidaDespues, Modificado) VALUES (NEXT VALUE FOR NumAsistencia, :Clave, :Fecha, :Tipo, :Plan, 0, "
            ":Horario, :Entrada, :Salida, :EntradaComida, :SalidaComida, :Retardo, :RE, :RS, :REC, :RSC, 'N', 'N', "
            "'N', 'N', :Tolerancia, :PorTrabajar, :ParaComida, :EA, :ED, :SA, :SD, :ECA, :ECD, :SCA, :SCD, 1)",
            tipos)
      .Int(0, claveEmpleado)
      .Fecha(1, fecha.DatePart())
      .Int(2, ho.tipo)
      .Int(3, ho.clavePlan)
      .Int(4, ho.claveHorario)
      .Fecha(5, ho.entrada)
      .Fecha(6, ho.salida)
      .Fecha(7, ho.entradaComida)
      .Fecha(8, ho.salidaComida)
      .Int(9, retardo)
      .Fecha(10, ho.registroEntrada)
      .Fecha(11, ho.registroSalida)
      .Fecha(12, ho.registroEntradaComida)
      .Fecha(13, ho.registroSalidaComida)
      .Int(14, ho.tolerancia)
      .Int(15, ho.minutosPorTrabajar)
      .Int(16, ho.minutosParaComida)
      .Int(17, v.entradaAntes)
      .Int(18, v.entradaDespues)
      .Int(19, v.salidaAntes)
      .Int(20, v.salidaDespues)
      .Int(21, v.entradaComidaAntes)
      .Int(22, v.entradaComidaDespues)
      .Int(23, v.salidaComidaAntes)
      .Int(24, v.salidaComidaDespues)
      .Ejecuta();
}

#undef SECONDS_OF
#undef INT_OF

}  // namespace marvek::push

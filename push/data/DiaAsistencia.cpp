#include "data/DiaAsistencia.h"

#include <string>

#include "MinutosDia.h"
#include "SentenciasPreparadas.h"

#include "data/Rows.h"

namespace marvek::push {
namespace {

// Time-of-day columns come back as seconds after midnight; a missing one as 0.
#define SECONDS_OF(column) "CAST(COALESCE(DATEDIFF(SECOND FROM TIME '00:00:00' TO " column "), 0) AS INTEGER)"
#define OR_1958(column) "COALESCE(" column ", TIMESTAMP '1958-01-01 00:00:00.1')"
#define INT_OF(expr) "CAST(COALESCE(" expr ") AS INTEGER)"

constexpr const char* kRegAsistencia =
    "SELECT E.ClaveEmpleado, "
    "CAST(E.TiempoExtraAntes AS INTEGER), CAST(E.TiempoExtraDespues AS INTEGER), "
    "CAST(E.TiempoExtraEnCualquierDia AS INTEGER), CAST(E.TiempoExtraAutomatico AS INTEGER), "
    "CAST(E.RedondeoTiempoExtra AS INTEGER), CAST(E.ControlDeRetardos AS INTEGER), "
    "CAST(E.NumeroDeRetardos AS INTEGER), CAST(E.PeriodoRetardos AS INTEGER), CAST(E.HorarioNocturno AS INTEGER), "
    "CAST(E.AbiertoNocturnoDespues AS INTEGER), CAST(E.AbiertoNocturnoAntes AS INTEGER), "
    INT_OF("A.ClaveHorario, PD.ClaveHorario, 0") ", " INT_OF("PM.ClavePlan, 0") ", "
    INT_OF("PD.ClaveCalendario, 0") ", " INT_OF("A.Tipo, AH.Tipo, H.Tipo, -1") ", "
    INT_OF("AH.SalidaAutomatica, H.SalidaAutomatica, -1") ", CAST(F.Fecha AS TIMESTAMP), "
    SECONDS_OF("H.Entrada") ", " SECONDS_OF("H.Salida") ", " SECONDS_OF("H.EntradaComida") ", "
    SECONDS_OF("H.SalidaComida") ", "
    OR_1958("A.Entrada") ", " OR_1958("A.Salida") ", " OR_1958("A.EntradaComida") ", " OR_1958("A.SalidaComida") ", "
    INT_OF("AH.EstanciaMinima, H.EstanciaMinima, 5") ", "
    INT_OF("A.MinutosPorTrabajar, AH.MinutosPorTrabajar, H.MinutosPorTrabajar, 0") ", "
    INT_OF("A.MinutosParaComida, AH.MinutosParaComida, H.MinutosParaComida, 0") ", "
    INT_OF("A.NumAsistencia, 0") ", "
    OR_1958("A.RegistroEntrada") ", " OR_1958("A.RegistroSalida") ", " OR_1958("A.RegistroEntradaComida") ", "
    OR_1958("A.RegistroSalidaComida") ", "
    INT_OF("IA.ClaveIncidencia, 0") ", "
    "COALESCE(A.StatusEntrada, 'N'), COALESCE(A.StatusSalida, 'N'), COALESCE(A.StatusEntradaComida, 'N'), "
    "COALESCE(A.StatusSalidaComida, 'N'), "
    INT_OF("A.EntradaAntes, H.EntradaAntes, 0") ", " INT_OF("A.EntradaDespues, H.EntradaDespues, 0") ", "
    INT_OF("A.SalidaAntes, H.SalidaAntes, 0") ", " INT_OF("A.SalidaDespues, H.SalidaDespues, 0") ", "
    INT_OF("A.EntradaComidaAntes, H.EntradaComidaAntes, 0") ", "
    INT_OF("A.EntradaComidaDespues, H.EntradaComidaDespues, 0") ", "
    INT_OF("A.SalidaComidaAntes, H.SalidaComidaAntes, 0") ", "
    INT_OF("A.SalidaComidaDespues, H.SalidaComidaDespues, 0") ", "
    INT_OF("AH.HorarioDeComidaAbierto, H.HorarioDeComidaAbierto, 0") ", "
    INT_OF("AH.HorarioDeComidaAbiertoHora, H.HorarioDeComidaAbiertoHora, 0") ", "
    INT_OF("AH.HorarioDeComidaAbiertoMinutos, H.HorarioDeComidaAbiertoMinutos, 0") ", "
    INT_OF("A.Tolerancia, H.Tolerancia, 0") ", " INT_OF("FE.Tipo, -1") " "
    "FROM Fechas F "
    "JOIN Empleados E ON E.ClaveEmpleado = :ClaveEmpleado "
    // A day that has day rows takes its schedule from them, not from the plan.
    "LEFT JOIN PlanAsistenciaDetalle PD ON PD.ClavePlan = E.ClavePlan AND PD.Fecha = F.Fecha "
    "  AND NOT EXISTS (SELECT 1 FROM Asistencia X WHERE X.ClaveEmpleado = E.ClaveEmpleado AND X.Fecha = F.Fecha) "
    "LEFT JOIN Asistencia A ON A.ClaveEmpleado = E.ClaveEmpleado AND A.Fecha = F.Fecha "
    "LEFT JOIN Incidencias IA ON IA.ClaveEmpleado = E.ClaveEmpleado AND IA.FechaIncidencia = F.Fecha "
    "  AND IA.Incidencia = 'A' "
    "LEFT JOIN PlanAsistenciaMaestro PM ON PM.ClavePlan = PD.ClavePlan "
    "LEFT JOIN Horarios H ON H.ClaveHorario = PD.ClaveHorario "
    "LEFT JOIN Horarios AH ON AH.ClaveHorario = A.ClaveHorario "
    "LEFT JOIN Festivos FE ON FE.Fecha = F.Fecha "
    "WHERE F.Fecha BETWEEN :FechaINI AND :FechaFIN "
    "ORDER BY F.Fecha, H.Entrada";

constexpr const char* kDiaSiguiente =
    "SELECT " SECONDS_OF("H.Entrada") ", " OR_1958("A.Entrada") ", " INT_OF("A.NumAsistencia, 0") ", "
    INT_OF("A.EntradaAntes, H.EntradaAntes, 0") ", " INT_OF("A.EntradaDespues, H.EntradaDespues, 0") ", "
    INT_OF("A.Tipo, AH.Tipo, H.Tipo, -1") " "
    "FROM Empleados E "
    "JOIN PlanAsistenciaDetalle PD ON PD.ClavePlan = E.ClavePlan AND PD.Fecha = :Fecha "
    "LEFT JOIN Horarios H ON H.ClaveHorario = PD.ClaveHorario "
    "LEFT JOIN Asistencia A ON A.ClaveEmpleado = E.ClaveEmpleado AND A.Fecha = PD.Fecha "
    "LEFT JOIN Horarios AH ON AH.ClaveHorario = A.ClaveHorario "
    "WHERE E.ClaveEmpleado = :ClaveEmpleado "
    "ORDER BY PD.Fecha";

#undef SECONDS_OF
#undef OR_1958
#undef INT_OF

RegAsistencia ReadRegAsistencia(const Sentencia& row) {
  RowReader r(row);
  RegAsistencia a;
  a.claveEmpleado = r.Int();
  a.tiempoExtra = {r.Int(), r.Int(), r.Int(), r.Int(), r.Int()};
  a.retardos = {r.Int(), r.Int(), r.Int()};
  a.horarioNocturno = r.Int();
  a.abiertoNocturnoDespues = r.Int();
  a.abiertoNocturnoAntes = r.Int();
  a.claveHorario = r.Int();
  a.clavePlan = r.Int();
  a.claveCalendario = r.Int();
  a.tipoDia = r.Int();
  a.salidaAutomatica = r.Int();
  a.fecha = r.Time();
  a.planEntrada = r.Int();
  a.planSalida = r.Int();
  a.planEntradaComida = r.Int();
  a.planSalidaComida = r.Int();
  a.entrada = r.Time();
  a.salida = r.Time();
  a.entradaComida = r.Time();
  a.salidaComida = r.Time();
  a.estanciaMinima = r.Int();
  a.minutosPorTrabajar = r.Int();
  a.minutosParaComida = r.Int();
  a.numAsistencia = r.Int();
  a.registroEntrada = r.Time();
  a.registroSalida = r.Time();
  a.registroEntradaComida = r.Time();
  a.registroSalidaComida = r.Time();
  a.claveIncidencia = r.Int();
  a.statusEntrada = r.Text();
  a.statusSalida = r.Text();
  a.statusEntradaComida = r.Text();
  a.statusSalidaComida = r.Text();
  a.ventanas = {r.Int(), r.Int(), r.Int(), r.Int(), r.Int(), r.Int(), r.Int(), r.Int()};
  a.horarioDeComidaAbierto = r.Int();
  a.horarioDeComidaAbiertoHora = r.Int();
  a.horarioDeComidaAbiertoMinutos = r.Int();
  a.tolerancia = r.Int();
  a.tipoFestivo = r.Int();
  return a;
}

const char* SlotColumn(int tipo) {
  switch (tipo) {
    case tcEntrada: return "Entrada";
    case tcEntradaComida: return "EntradaComida";
    case tcSalida: return "Salida";
    case tcSalidaComida: return "SalidaComida";
    default: return "Fecha";
  }
}

}  // namespace

std::vector<RegAsistencia> GetRegAsistencia(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fechaINI,
                                            const DateTime& fechaFIN) {
  const std::vector<Dato> F = {Dato::Fecha}, T = {Dato::Texto};
  const std::vector<Dato> F4(4, Dato::Fecha), T4(4, Dato::Texto);
  Sentencia& q = s.Prepara(kRegAsistencia, {Dato::Int, Dato::Fecha, Dato::Fecha},
                           Columnas({Enteros(17), F, Enteros(4), F4, Enteros(4), F4, Enteros(1), T4, Enteros(13)}));
  q.Int(0, claveEmpleado).Fecha(1, fechaINI).Fecha(2, fechaFIN);
  std::vector<RegAsistencia> result;
  for (bool hay = q.Abre(); hay; hay = q.Siguiente()) result.push_back(ReadRegAsistencia(q));
  return result;
}

std::vector<DiaSiguiente> GetDiaSiguiente(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha) {
  Sentencia& q = s.Prepara(kDiaSiguiente, {Dato::Fecha, Dato::Int}, Columnas({Enteros(1), {Dato::Fecha}, Enteros(4)}));
  q.Fecha(0, fecha.DatePart()).Int(1, claveEmpleado);
  std::vector<DiaSiguiente> result;
  for (bool hay = q.Abre(); hay; hay = q.Siguiente()) {
    RowReader r(q);
    DiaSiguiente d;
    d.planEntrada = r.Int();
    d.entrada = r.Time();
    d.numAsistencia = r.Int();
    d.entradaAntes = r.Int();
    d.entradaDespues = r.Int();
    d.tipoDia = r.Int();
    result.push_back(d);
  }
  return result;
}

bool ExisteChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada) {
  const DateTime minute = InicioDelMinuto(checada);
  Sentencia& q = s.Prepara("SELECT COUNT(*) FROM Checadas WHERE ID = :ID AND Fecha BETWEEN :Desde AND :Hasta",
                           {Dato::Int, Dato::Fecha, Dato::Fecha}, {Dato::Long});
  q.Int(0, claveEmpleado).Fecha(1, minute).Fecha(2, minute.AddSeconds(59));
  return q.Abre() && q.ColInt(0) != 0;
}

int ExisteDia(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, int tipo) {
  Sentencia& q = s.Prepara(std::string("SELECT FIRST 1 NumAsistencia FROM Asistencia WHERE ClaveEmpleado = :Clave AND ") +
                               SlotColumn(tipo) + " = :Fecha",
                           {Dato::Int, Dato::Fecha}, {Dato::Int});
  q.Int(0, claveEmpleado).Fecha(1, fecha);
  return q.Abre() ? static_cast<int>(q.ColInt(0)) : 0;
}

int GetEstacion(SentenciasPreparadas& s, const std::string& serial) {
  Sentencia& q = s.Prepara("SELECT FIRST 1 Estacion FROM Terminales WHERE Serial = :Serial", {Dato::Texto}, {Dato::Int});
  q.Cadena(0, serial);
  return q.Abre() ? static_cast<int>(q.ColInt(0)) : 0;
}

}  // namespace marvek::push

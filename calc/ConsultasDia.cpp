#include "ConsultasDia.h"

#include "MinutosDia.h"
#include "SentenciasPreparadas.h"
#include "TRecordTerminal.h"

namespace marvek {

namespace {

const char* const kExisteChecada =
    "Select cast(Count(*) as integer) From Checadas Where ID = :ID and Fecha between :Desde and :Hasta";
const char* const kExisteDia[] = {
    "Select First 1 NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and Fecha = :Fecha",
    "Select First 1 NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and Entrada = :Fecha",
    "Select First 1 NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and EntradaComida = :Fecha",
    "Select First 1 NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and Salida = :Fecha",
    "Select First 1 NumAsistencia From Asistencia Where ClaveEmpleado = :ClaveEmpleado and SalidaComida = :Fecha",
};
const char* const kExisteDiaAsistencia =
    "Select cast(Count(*) as integer) From Asistencia Where ClaveEmpleado = :ClaveEmpleado "
    "and ClaveHorario = :ClaveHorario and Fecha = :Fecha";
const char* const kDiasConEntrada =
    "Select cast(Count(*) as integer) From Asistencia Where ClaveEmpleado = :ClaveEmpleado "
    "and Cast(Entrada as Date) = :Fecha";
const char* const kTurnoDeLaFecha =
    "Select A.NumAsistencia, A.Entrada, cast(datediff(millisecond from time '00:00:00' to H.Entrada) as bigint), "
    "coalesce(A.EntradaAntes, H.EntradaAntes, 0), coalesce(A.EntradaDespues, H.EntradaDespues, 0), "
    "coalesce(A.Tipo, HD.Tipo, H.Tipo, -1) From Empleados E "
    "Join PlanAsistenciaDetalle PAD on PAD.ClavePlan = E.ClavePlan and PAD.Fecha = :Fecha "
    "Left Join Horarios H on H.ClaveHorario = PAD.ClaveHorario "
    "Left Join Asistencia A on A.ClaveEmpleado = E.ClaveEmpleado and A.Fecha = PAD.Fecha "
    "Left Join Horarios HD on HD.ClaveHorario = A.ClaveHorario "
    "Where E.ClaveEmpleado = :ClaveEmpleado Order By PAD.Fecha";

bool Cuenta(Sentencia& q) { return q.Abre() && q.ColInt(0) > 0; }

}  // namespace

bool HayChecadaEnElMinuto(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada) {
  const DateTime minuto = InicioDelMinuto(checada);
  auto& q = s.Prepara(kExisteChecada, {Dato::Int, Dato::Fecha, Dato::Fecha}, {Dato::Int});
  q.Int(0, claveEmpleado).Fecha(1, minuto).Fecha(2, minuto.AddSeconds(59));
  return Cuenta(q);
}

int DiaConHoraPlaneada(SentenciasPreparadas& s, int claveEmpleado, int slot, const DateTime& fecha) {
  const int columna = slot >= tipo_checada::kEntrada && slot <= tipo_checada::kSalidaComida ? slot : 0;
  auto& q = s.Prepara(kExisteDia[columna], {Dato::Int, Dato::Fecha}, {Dato::Int});
  q.Int(0, claveEmpleado).Fecha(1, columna == 0 ? fecha.DatePart() : fecha);
  const int num = q.Abre() ? static_cast<int>(q.ColInt(0)) : 0;
  return num < 1 ? 0 : num;
}

bool HayDiaDelHorario(SentenciasPreparadas& s, int claveEmpleado, int claveHorario, const DateTime& fecha) {
  auto& q = s.Prepara(kExisteDiaAsistencia, {Dato::Int, Dato::Int, Dato::Fecha}, {Dato::Int});
  q.Int(0, claveEmpleado).Int(1, claveHorario).Fecha(2, fecha.DatePart());
  return Cuenta(q);
}

bool HayDiaConEntradaEn(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha) {
  auto& q = s.Prepara(kDiasConEntrada, {Dato::Int, Dato::Fecha}, {Dato::Int});
  q.Int(0, claveEmpleado).Fecha(1, fecha.DatePart());
  return Cuenta(q);
}

bool EsEntradaDelTurnoNormal(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha,
                             const DateTime& checada) {
  const DateTime dia = fecha.DatePart();
  auto& q = s.Prepara(kTurnoDeLaFecha, {Dato::Fecha, Dato::Int},
                      {Dato::Int, Dato::Fecha, Dato::Long, Dato::Int, Dato::Int, Dato::Int});
  q.Fecha(0, dia).Int(1, claveEmpleado);
  if (!q.Abre()) return false;
  // Only the first shift counts.
  const DateTime entrada = q.ColInt(0) > 0 ? q.ColFecha(1) : dia.AddMs(q.ColInt(2));
  const bool valida = q.ColInt(5) == tipo_horario::kNormal &&
                      ValidaChecada(static_cast<int>(q.ColInt(3)), static_cast<int>(q.ColInt(4)), checada, entrada);
  while (q.Siguiente()) {
  }
  return valida;
}

}  // namespace marvek

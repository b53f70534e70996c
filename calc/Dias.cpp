// Creating attendance days and looking them up.
#include <soci/soci.h>

#include <algorithm>

#include "CalculaAsistencia.h"
#include "Clock.h"
#include "Fallos.h"
#include "ConsultasDia.h"
#include "EscribeDia.h"
#include "MinutosDia.h"

namespace marvek {


void CalculaAsistencia::InitAsistencia(int claveEmpleado, const THorario& h, const DateTime& fecha) {
  Escribe("|Registro Asistencia (Init Asistencia)|Error actualizar la asistencia|Error: |",
          "|Registro Asistencia (Init Asistencia)|Error actualizar la asistencia|Error: |",
          [&] { InsertaDiaDetectado(sentencias_, claveEmpleado, fecha, h); });
}

void CalculaAsistencia::InsertAsistencia(int claveEmpleado, const THorario& h, int slot, const DateTime& checada) {
  Escribe("|Insert Asistencia|Error: ", "|Insert Asistencia|Error: ",
          [&] { InsertaDiaConRanura(sentencias_, claveEmpleado, h, slot, checada); });
  // The day is stored on the date of its planned entry; a slot outside the four stores nothing.
  if (slot >= tipo_checada::kEntrada && slot <= tipo_checada::kSalidaComida)
    AnotaDiaCreado(claveEmpleado, h.ClaveHorario, h.Entrada);
}

void CalculaAsistencia::InsertAsistenciaModificado(int claveEmpleado, const THorario& h, const DateTime& fecha) {
  Escribe("|Insert Asistencia Modificado|Error: ", "|Insert Asistencia Modificado|Error: ",
          [&] { InsertaDiaModificado(sentencias_, claveEmpleado, h, fecha); });
}

bool CalculaAsistencia::InsertHorario(int claveEmpleado, int clavePlan, const DateTime& fecha) {
  return InsertHorario(claveEmpleado, clavePlan, fecha, {});
}

bool CalculaAsistencia::InsertHorario(int claveEmpleado, int clavePlan, const DateTime& fecha,
                                      const std::vector<int>& horariosConDia) {
  bool hay = false;
  const auto inserta = [&] {
    hay = Lee("|Insert Horario| Error: ", "|Insert Horario| Error: ", false, [&] {
      std::vector<THorario> turnos = planes_.TurnosDelPlan(clavePlan, fecha);
      for (THorario& h : turnos) {
        h.ID = claveEmpleado;
        h.RegistroEntrada = h.RegistroSalida = h.RegistroEntradaComida = h.RegistroSalidaComida = Now();
      }
      for (const THorario& h : turnos)
        if (std::find(horariosConDia.begin(), horariosConDia.end(), h.ClaveHorario) == horariosConDia.end() &&
            !ExisteDiaAsistencia(claveEmpleado, h.ClaveHorario, fecha))
          InsertAsistenciaModificado(claveEmpleado, h, fecha);
      return !turnos.empty();
    });
  };
  try {
    EnTransaccion(inserta);
  } catch (const FalloRegistrado&) {
    if (enTransaccion_) throw;
    return false;
  }
  return hay;
}

bool CalculaAsistencia::ExisteDiaAsistencia(int claveEmpleado, int claveHorario, const DateTime& fecha) {
  return Lee("|Existe día de Asistencia|Error: ", "|Existe día de Asistencia|Error: ", false,
             [&] { return HayDiaDelHorario(sentencias_, claveEmpleado, claveHorario, fecha); });
}

int CalculaAsistencia::ExisteDia(int claveEmpleado, int tipo, const DateTime& fecha) {
  return Lee("|Existe Día|Error: ", "|Existe Día|Error: ", 0,
             [&] { return DiaConHoraPlaneada(sentencias_, claveEmpleado, tipo, fecha); });
}

bool CalculaAsistencia::ValidaDiaSiguiente(int claveEmpleado, const DateTime& checada) {
  // The desktop engine asks about the next date's shift: an early entry of tomorrow's normal day.
  return Lee("|Valida Dia Siguiente|Error: |", "|Valida Dia Siguiente|Error actualizar la asistencia|Error: |", false,
             [&] {
               return EsEntradaDelTurnoNormal(sentencias_, claveEmpleado, checada.DatePart().AddDays(1), checada);
             });
}

}  // namespace marvek

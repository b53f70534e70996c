// Statements of automatic schedule detection: the employee's plan and its
// flag, whether the day already has a day row, the calendar schedules of a
// weekday, one schedule, and the day row created for the schedule chosen.
#pragma once

#include <optional>
#include <vector>

#include "DateTime.h"
#include "data/Calculo.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

struct PlanDeteccion {
  int clavePlan = 0;
  int deteccionAutomatica = 0;
};

// The employee's plan and its detection flag; none when the employee doesn't exist.
std::optional<PlanDeteccion> GetDeteccionAutomatica(SentenciasPreparadas& s, int claveEmpleado);
// Whether the employee has a day row whose entry falls on the date of fecha.
bool HayTurnoAsignado(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha);
// dia: 1 Monday ... 7 Sunday; ordered by entry.
std::vector<HorarioMin> GetHorariosCalendarios(SentenciasPreparadas& s, int clavePlan, int dia);
// One Horarios row; times of day fall on 1899-12-30 (only their clock is used). No row throws.
Horario GetHorario(SentenciasPreparadas& s, int claveHorario);
void InitAsistencia(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, const Horario& h);

}  // namespace marvek::push

// The reads the registration of a punch decides on: an employee's days with
// their day rows or plan schedules, the plan row of a punch's own day, and
// the look-ups of stored punches and day rows. Every function runs on the
// batch's connection inside the punch's transaction and throws the
// database's error.
#pragma once

#include <vector>

#include "DateTime.h"
#include "data/Calculo.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

// The employee's days from FechaINI to FechaFIN (both included), ordered by
// day, then by the plan schedule's entry.
std::vector<RegAsistencia> GetRegAsistencia(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fechaINI,
                                            const DateTime& fechaFIN);
std::vector<DiaSiguiente> GetDiaSiguiente(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha);
// Whether the employee has a punch in the same minute as checada.
bool ExisteChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada);
// The NumAsistencia of the employee's day row whose planned time of that slot
// (1 entry, 2 lunch start, 3 exit, 4 lunch end, other: the day) equals fecha; 0 when none.
int ExisteDia(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, int tipo);
// Terminales.Estacion of the serial; 0 when there is no such terminal.
int GetEstacion(SentenciasPreparadas& s, const std::string& serial);

}  // namespace marvek::push

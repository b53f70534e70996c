// The push engine's rules that need no database. What both engines compute
// (punch windows, schedule times on a date, the day's minutes, open days and
// lunches) is calc's; the rules here are the push server's own.
#pragma once

#include "DateTime.h"
#include "MinutosDia.h"
#include "THorario.h"

namespace marvek::push {

// Detection's window, with its start left out: the detection's candidate
// entries lie a hair after the schedule's clock, so a punch exactly antes
// minutes early does not match while one exactly despues minutes late does.
bool ValidaChecadaDeteccion(const DateTime& checada, const DateTime& fecha, int minutosAntes, int minutosDespues);

// The day of dia at a clock given in seconds after midnight.
DateTime EnElDia(const DateTime& dia, int segundos);
// A schedule's four times, in seconds after midnight, placed on the day: the
// times with an hour before the entry's fall on the next day.
void PlaneaTurno(const DateTime& dia, int entrada, int salida, int entradaComida, int salidaComida, THorario& ho);

// The push server's night closing of an open day: any later day of the year
// closes it whatever the hours, and across a year's end the entry must come
// at or after hour despues and the punch at or before hour antes. (The
// desktop engine holds both hour limits for every night closing.)
bool CierraNocturnoPush(const DateTime& registroEntrada, const DateTime& checada, int despues, int antes);

}  // namespace marvek::push

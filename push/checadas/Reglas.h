// The push engine's rules that need no database. What both engines compute
// (punch windows, schedule times on a date, worked minutes, overtime and its
// rounding, the holiday variant, lateness) is calc's (MinutosDia.h); the
// rules here are the push server's own.
#pragma once

#include "DateTime.h"
#include "MinutosDia.h"
#include "data/Calculo.h"

namespace marvek::push {

// Detection's window, with its start left out: the detection's candidate
// entries lie a hair after the schedule's clock, so a punch exactly antes
// minutes early does not match while one exactly despues minutes late does.
bool ValidaChecadaDeteccion(const DateTime& checada, const DateTime& fecha, int minutosAntes, int minutosDespues);

// The day of dia at a clock given in seconds after midnight.
DateTime EnElDia(const DateTime& dia, int segundos);
// A schedule's four times, in seconds after midnight, placed on the day: the
// times with an hour before the entry's fall on the next day.
void PlaneaTurno(const DateTime& dia, int entrada, int salida, int entradaComida, int salidaComida, Horario& ho);

struct Jornada {
  int trabajados = 0;
  int tiempoExtra = 0;
  int autorizado = 0;
};

// A normal day, or a holiday or vacation day, through the shared routine.
Jornada CalculaJornada(const TiempoExtra& te, const Horario& ho, const DateTime& registroEntrada,
                       const DateTime& registroSalida, bool festivoOVacacion);
// An open holiday or rest day: everything between the two registrations is
// overtime, authorised whatever the employee's setting, and rounded.
Jornada CalculaJornadaAbierta(const TiempoExtra& te, const DateTime& registroEntrada, const DateTime& registroSalida);

}  // namespace marvek::push

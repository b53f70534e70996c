// The rules of open schedules: closing an open day, and starting an open lunch.
#pragma once

#include <cstdint>
#include <vector>

#include "DateTime.h"
#include "FilaDia.h"
#include "THorario.h"

namespace marvek {

// A night shift closes the day opened the evening before: the punch falls on
// a later date than the recorded entry (a later day of the year, or a later
// year), the entry was made at or after hour `despues` and the punch is made
// at or before hour `antes`. Both hour limits hold for every night closing.
bool CierraTurnoNocturno(const DateTime& registroEntrada, const DateTime& checada, int despues, int antes);

// The punch comes at least the minimum stay after the recorded entry (10
// minutes when the schedule gives none).
bool CumpleEstanciaMinima(const DateTime& registroEntrada, const DateTime& checada, int estanciaMinima);

// An open lunch starts at the punch: the day's schedule has one, its entry is
// registered and neither its exit nor its lunch start, more than the set time
// has passed since the planned entry (minutosDesdeLaEntrada, as the engine
// counts minutes), and the punch leaves room for the lunch before the exit.
bool EmpiezaComidaAbierta(const THorario& h, const DateTime& checada, std::int64_t minutosDesdeLaEntrada);

// A later attendance day of the row's date among the rows read (fila is one of
// them). The days of a date come by their entry, so a complete open day with a
// later one leaves a punch to it: the day opened after it (back from lunch, a
// second stint on a rest day) is the one the punch closes, not a day of its own.
bool HayDiaPosteriorEnSuFecha(const std::vector<FilaDia>& filas, const FilaDia& fila);

}  // namespace marvek

// The routines of the push server's calculation of one punch. Each works on
// the batch's connection inside the transaction of the punch being
// registered; a database failure throws out of them and undoes the punch.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "checadas/DatosDelLote.h"
#include "THorario.h"
#include "data/Calculo.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

// Places one new punch in its attendance day and writes every consequence. False when nothing could take
// it (no day of the calendar, none of a kind that takes a punch): nothing of it was stored.
bool RegistraChecada(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
                     int tipoChecada, const std::string& temperatura, const RecordTerminal& rt, int origen);

// Creates the day row of the calendar schedule whose entry window holds the
// punch, when the employee's plan asks for automatic detection.
void DeteccionAutomatica(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada);

// Whether the punch is a valid entry of its own day's normal plan schedule.
bool ValidaDiaSiguiente(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada);

// Retypes the punch when it is stored already, stores it otherwise; asks
// only when the batch doesn't know its minute to be empty.
void GuardaChecada(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada, int tipo,
                   const std::string& temperatura, const RecordTerminal& rt);

// Stores the punch in the slot of a normal day and recomputes the day.
void UpdateAsistencia(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
                      const std::string& temperatura, bool festivoOVacacion, int tipo, const TiempoExtra& te,
                      const RecordTerminal& rt, int numAsistencia, const THorario& ho);

// Open, control and rest days.
void UpdateAbierto(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, int numAsistencia,
                   const DateTime& checada, int tipo, const std::string& temperatura, const RecordTerminal& rt,
                   const TiempoExtra& te, int tipoFestivo, int tipoDia, const DateTime& entrada);
void NoValida(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
              const std::string& temperatura, const RecordTerminal& rt);
// A new open day whose entry is the punch.
void InsertAbierto(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
                   const std::string& temperatura, const RecordTerminal& rt, int tipoDia, const THorario& ho);

// Sanctions the late arrivals of the entry's period when there are enough.
void SancionaRetardos(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, const Retardos& re);

// Creates the missing day rows of the plan's schedules on the punch's date;
// the schedules known to have theirs already are not asked about.
void InsertHorario(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, int clavePlan,
                   const DateTime& fecha, const std::vector<int>& horariosConDia);

}  // namespace marvek::push

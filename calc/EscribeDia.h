// The writes of an attendance day that both engines make alike: the day rows
// they create, the slot a punch fills, the day's minutes and the open-day
// registrations. Each runs its statements on the caller's connection, inside
// whatever transaction the caller holds, and throws the database's error; the
// caller logs and undoes. Storing the punch row itself stays with each engine.
#pragma once

#include <cstdint>
#include <optional>

#include "DateTime.h"
#include "MinutosDia.h"
#include "THorario.h"

namespace marvek {

class SentenciasPreparadas;

// The day the detection found for a date: its planned times, windows and keys, nothing registered.
void InsertaDiaDetectado(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, const THorario& h);
// The day of a planned shift created by the punch that fills its slot (1 to 4); the date is the planned entry's.
void InsertaDiaConRanura(SentenciasPreparadas& s, int claveEmpleado, const THorario& h, int slot,
                         const DateTime& checada);
// A complete day from a schedule record, with its registrations and statuses, marked as adjusted.
void InsertaDiaModificado(SentenciasPreparadas& s, int claveEmpleado, const THorario& h, const DateTime& fecha);
// A new open day whose entry is the punch.
void InsertaDiaAbierto(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, const THorario& h,
                       int tipoDia);

// Fills slot 1 to 4 of a normal day with the punch and, when the day then has
// both ends (judged by h, the day as it stood before the punch), writes its
// minutes, lunch included once both lunch slots hold a punch, this one too, so
// that the minutes don't depend on the order the day's punches arrive in;
// holidays and vacation days take their own rule.
void RegistraRanura(SentenciasPreparadas& s, int numAsistencia, int slot, const DateTime& checada, const THorario& h,
                    const TTiempoExtra& extra, bool festivoOVacacion);
// Writes the minutes of a day from its times, with lunch minutes when both lunch slots were registered in h.
void EscribeMinutosDia(SentenciasPreparadas& s, int numAsistencia, const THorario& h, const RegistrosDia& registros,
                       const TTiempoExtra& extra, ReglaDia regla);

// Whether an open day's exit takes the holiday rule: the date is a holiday of
// any kind, or the day is a rest day, and the employee has overtime on any day.
bool CierreAbiertoFestivo(int tipoDia, int tipoFestivo, const TTiempoExtra& extra);
// The minutes of that rule: every worked minute is overtime, authorised
// whatever the setting, and rounded.
MinutosDia MinutosAbiertoFestivo(std::int64_t trabajados, const TTiempoExtra& extra);
// The entry (slot 1) or exit (slot 3) of an open day: the punch becomes that
// end's planned time too. An exit writes the holiday rule's minutes when
// given, else the database's span between the two registrations.
void RegistraAbierto(SentenciasPreparadas& s, int numAsistencia, int slot, const DateTime& checada,
                     const std::optional<MinutosDia>& festivo);

// An open lunch moved to the punch: the day's planned lunch start and end.
void EscribeComidaAbierta(SentenciasPreparadas& s, int numAsistencia, const DateTime& entradaComida,
                          const DateTime& salidaComida);

}  // namespace marvek

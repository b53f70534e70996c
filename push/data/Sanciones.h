// Statements of the late-arrival sanctions: the period of a punch, the late
// days in it, and the absence rows (incidence 100) that sanction them.
// Run inside the punch's transaction; they throw the database's error.
#pragma once

#include <optional>
#include <vector>

#include "DateTime.h"
#include "data/Calculo.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

inline constexpr int kFaltaPorRetardos = 100;
inline constexpr int kIncidenciaVacaciones = 200;

// The period of that type holding the date; existe false when there is none.
PeriodoRetardos CalculaPeriodos(SentenciasPreparadas& s, const DateTime& fecha, int periodoRetardos);
int NumRetardos(SentenciasPreparadas& s, int claveEmpleado, const PeriodoRetardos& pe);
// Removes the period's earlier sanctions.
void SuprimeIncidenciasPorRetardos(SentenciasPreparadas& s, int claveEmpleado, const PeriodoRetardos& pr);
std::vector<AsistenciaConRetardo> GetIncidenciasPorRetardos(SentenciasPreparadas& s, int claveEmpleado,
                                                            const PeriodoRetardos& pr);
// Whether the incidence justifies a late arrival: every type but 2 (exit); a missing one does not.
bool JustificaRetardo(SentenciasPreparadas& s, int claveIncidencia);
void UpdateIncidenciaRetardos(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, int numAsistencia);

}  // namespace marvek::push

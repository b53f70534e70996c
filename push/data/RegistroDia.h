// The writes of the calculation: punches (Checadas) and day rows
// (Asistencia). Every function runs on the batch's connection inside the
// punch's transaction and throws the database's error.
#pragma once

#include <string>

#include "DateTime.h"
#include "data/Calculo.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

void InsertChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, int tipoChecada,
                   const std::string& temperatura, const RecordTerminal& rt);
// Retypes the employee's punches of exactly that time.
void UpdateTipoChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, int tipoChecada);

// The day row of a first punch on a normal day, with the slot filled.
void InsertAsistencia(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, const Horario& ho, int tipo);
// Registers one slot of a day row (and the lateness with the entry).
void UpdateCalculaRetardo(SentenciasPreparadas& s, int numAsistencia, const DateTime& checada, const Horario& ho, int tipo);
void UpdateCalculaDia(SentenciasPreparadas& s, int numAsistencia, int minutosTrabajados, int minutosDeComida,
                      int tiempoExtra, int tiempoExtraAutorizado, int retardo);

// Open days: the punch is the planned and registered time of its slot.
void HAUpdateAsistenciaEntrada(SentenciasPreparadas& s, int numAsistencia, const DateTime& checada);
void HAUpdateAsistenciaSalida(SentenciasPreparadas& s, int numAsistencia, const DateTime& checada);
void HAUpdateAsistenciaTiempoExtra(SentenciasPreparadas& s, int numAsistencia, int trabajados, int tiempoExtra,
                                   int autorizado);
// Worked minutes of an open day as the database computes them from the two registrations.
void HAUpdateAsistencia(SentenciasPreparadas& s, int numAsistencia);
void InsertAsistenciaAbierto(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, int tipoDia,
                             const Horario& ho);
void UpdateHorarioDeComidaAbierto(SentenciasPreparadas& s, int numAsistencia, const DateTime& entradaComida,
                                  const DateTime& salidaComida);

}  // namespace marvek::push

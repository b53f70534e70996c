// The push server's punch rows (Checadas), which keep the terminal's
// temperature; the day rows are written by calc's EscribeDia.h. Every
// function runs on the batch's connection inside the punch's transaction and
// throws the database's error.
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

}  // namespace marvek::push

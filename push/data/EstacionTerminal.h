// The station number a batch's punch rows carry, read by the terminal's serial
// on the batch's connection; throws the database's error.
#pragma once

#include <string>

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

// Terminales.Estacion of the serial; 0 when there is no such terminal.
int GetEstacion(SentenciasPreparadas& s, const std::string& serial);

}  // namespace marvek::push

// Hands the records read from a punch file to the engine in one run of
// punches (committed before it returns; a failed commit throws): records of employees the operator may not feed are refused and
// listed, punches already stored in that minute are counted and left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ArchivosChecadas.h"
#include "TRecordTerminal.h"

namespace marvek {

class AlcanceChecadas;
class CalculaAsistencia;

struct ResultadoImportacion {
  int tomados = 0;      // inside the scope: registered or already stored
  int registrados = 0;
  int yaEstaban = 0;
  std::vector<std::string> rechazos;  // one line per refused record
};

// `terminal` describes every punch; a terminal punch file adds its station and kind per record.
ResultadoImportacion RegistraImportados(CalculaAsistencia& engine, AlcanceChecadas& alcance,
                                        const std::vector<RegistroImportado>& registros, TRecordTerminal terminal,
                                        bool estacionDelArchivo, const std::function<void(int hechos)>& avance);

}  // namespace marvek

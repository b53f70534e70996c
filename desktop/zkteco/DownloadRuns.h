// The bookkeeping of punch downloads: one ProgramaDia row per run, one
// Procesos and one ProgramaTerminal row per terminal the run reached. Every
// method logs its own failure and never raises; a number that cannot be read is -1.
#pragma once

#include <string>

#include "DateTime.h"

namespace soci {
class session;
}

namespace marvek::zkteco {

inline constexpr int kTipoProcesoLectura = 2;

enum class ProcesoStatus { Registrado = 0, Completado = 1, Fallido = 2 };

class DownloadRuns {
public:
  explicit DownloadRuns(soci::session& db) : db_(db) {}

  int MaxIDProgramaDia();
  int MaxIDProceso();
  void InsertProgramaDia(int idPrograma, int idProgramaDia, int tipoProceso, const DateTime& fecha);
  void InsertProceso(int idPrograma, int idProgramaDia, int idProceso, int estacion, const std::string& ip,
                     const std::string& modelo, const std::string& serial, int tipoProceso, int tipoEjecucion);
  void InsertProgramaTerminal(int idPrograma, int estacion, int tipoProceso, int dia, const DateTime& hora);
  void UpdateProceso(int idProceso, ProcesoStatus status);

private:
  int MaxPlusOne(const char* sql, const char* table);
  soci::session& db_;
};

}  // namespace marvek::zkteco

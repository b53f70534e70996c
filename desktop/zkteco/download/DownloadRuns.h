// The bookkeeping of punch downloads: one ProgramaDia row per run, one
// Procesos and one ProgramaTerminal row per terminal the run reached. Every
// method logs its own failure and never raises; a number that cannot be read is -1.
// A run's and a read's number comes from the database's generator, so two desktops
// downloading at once never share a number and a cancelled run's is never reused.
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

  // The next number from the generator; -1 on failure.
  int NextIDProgramaDia();
  int NextIDProceso();
  bool InsertProgramaDia(int idPrograma, int idProgramaDia, int tipoProceso, const DateTime& fecha);
  bool InsertProceso(int idPrograma, int idProgramaDia, int idProceso, int estacion, const std::string& ip,
                     const std::string& modelo, const std::string& serial, int tipoProceso, int tipoEjecucion);
  // The run's number with its row written at once (the end of the run rewrites Fecha); -1 on failure.
  int ReservaProgramaDia(const DateTime& fecha);
  // Ends the run's row: its Fecha, and Status 0 (Registrado) or 2 for a run that broke off.
  void UpdateProgramaDia(int idProgramaDia, const DateTime& fecha,
                         ProcesoStatus status = ProcesoStatus::Registrado);
  // The read's number with its row written at once; -1 on failure.
  int ReservaProceso(int idProgramaDia, int estacion, const std::string& ip, const std::string& modelo,
                     const std::string& serial);
  void InsertProgramaTerminal(int idPrograma, int estacion, int tipoProceso, int dia, const DateTime& hora);
  void UpdateProceso(int idProceso, ProcesoStatus status);

private:
  int NextNumber(const char* sql, const char* message);
  soci::session& db_;
};

}  // namespace marvek::zkteco

/*
 * Keeps the rows that track a download run and its reads. ReservaProgramaDia draws a number and
 * inserts the run's row; ReservaProceso does the same for one terminal's read and stores the run's
 * number in it, so the run is reserved first. UpdateProceso and UpdateProgramaDia later set the
 * outcome. All of them use the session given to the constructor, which is held by reference and
 * must outlive the object.
 */
#include "DownloadRuns.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {
constexpr const char* kModule = "Lectura de Registros Manual";
}

// Runs a query that yields one number. With gen_id the read itself moves the generator on, so
// calling this merely to look at the next number uses it up.
int DownloadRuns::NextNumber(const char* sql, const char* message) {
  try {
    long long next = 0;
    db_ << sql, soci::into(next);
    return static_cast<int>(next);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, message, e.what()));
    return -1;
  }
}

int DownloadRuns::NextIDProgramaDia() {
  // rdb$database holds exactly one row, so gen_id is evaluated once: a generator at 41 gives 42.
  return NextNumber("select gen_id(NumProgramaDia, 1) from rdb$database", "Error al leer la tabla ProgramaDia");
}

int DownloadRuns::NextIDProceso() {
  return NextNumber("select gen_id(NumProceso, 1) from rdb$database", "Error al leer la tabla KVProgramas");
}

bool DownloadRuns::InsertProgramaDia(int idPrograma, int idProgramaDia, int tipoProceso, const DateTime& fecha) {
  // soci::use binds to a variable, so the date is converted into a local that outlives the
  // statement.
  const std::tm tm = fecha.ToTm();
  return WriteGuarded(db_, kModule, "Error al actualizar el Programa Día", [&] {
    db_ << "insert into ProgramaDia (ID_ProgramaDia, ID_Programa, TipoProceso, Status, Fecha) "
           "values (:ID_ProgramaDia, :ID_Programa, :TipoProceso, 0, :Fecha)",
        soci::use(idProgramaDia), soci::use(idPrograma), soci::use(tipoProceso), soci::use(tm);
  });
}

// Both dates start at the same server time; UpdateProceso later moves FechaFIN alone.
bool DownloadRuns::InsertProceso(int idPrograma, int idProgramaDia, int idProceso, int estacion, const std::string& ip,
                                 const std::string& modelo, const std::string& serial, int tipoProceso,
                                 int tipoEjecucion) {
  return WriteGuarded(db_, kModule, "Error al actualizar el Programa", [&] {
    db_ << "insert into Procesos (ID_Proceso, ID_Programa, ID_ProgramaDia, TipoProceso, TipoEjecucion, FechaINI, "
           "FechaFIN, Intentos, Status, Estacion, IP, Modelo, Serial) values (:ID_Proceso, :ID_Programa, "
           ":ID_ProgramaDia, :TipoProceso, :TipoEjecucion, current_timestamp, current_timestamp, 1, 0, :Estacion, "
           ":IP, :Modelo, :Serial)",
        soci::use(idProceso), soci::use(idPrograma), soci::use(idProgramaDia), soci::use(tipoProceso),
        soci::use(tipoEjecucion), soci::use(estacion), soci::use(ip), soci::use(modelo), soci::use(serial);
  });
}

void DownloadRuns::InsertProgramaTerminal(int idPrograma, int estacion, int tipoProceso, int dia, const DateTime& hora) {
  const std::tm tm = hora.ToTm();
  WriteGuarded(db_, kModule, "Error al actualizar el Programa", [&] {
    db_ << "insert into ProgramaTerminal (ID_Programa, Estacion, TipoProceso, Dia, Hora) "
           "values (:ID_Programa, :Estacion, :TipoProceso, :Dia, :Hora)",
        soci::use(idPrograma), soci::use(estacion), soci::use(tipoProceso), soci::use(dia), soci::use(tm);
  });
}

void DownloadRuns::UpdateProceso(int idProceso, ProcesoStatus status) {
  const int value = static_cast<int>(status);
  WriteGuarded(db_, kModule, "Error al actualizar el Programa", [&] {
    db_ << "update Procesos set Status = :Status, FechaFIN = current_timestamp where ID_Proceso = :ID_Proceso",
        soci::use(value), soci::use(idProceso);
  });
}

// Firebird generators do not roll back. If 42 is drawn and its insert fails, the caller gets -1
// and the next run is 43, so gaps are normal.
int DownloadRuns::ReservaProgramaDia(const DateTime& fecha) {
  const int number = NextIDProgramaDia();
  if (number < 0 || !InsertProgramaDia(0, number, kTipoProcesoLectura, fecha)) return -1;
  return number;
}

// Fecha comes from the caller here, while UpdateProceso takes the server's clock.
void DownloadRuns::UpdateProgramaDia(int idProgramaDia, const DateTime& fecha, ProcesoStatus status) {
  const std::tm tm = fecha.ToTm();
  const int value = static_cast<int>(status);
  WriteGuarded(db_, kModule, "Error al actualizar el Programa Día", [&] {
    db_ << "update ProgramaDia set Fecha = :Fecha, Status = :Status where ID_ProgramaDia = :ID_ProgramaDia",
        soci::use(tm), soci::use(value), soci::use(idProgramaDia);
  });
}

int DownloadRuns::ReservaProceso(int idProgramaDia, int estacion, const std::string& ip, const std::string& modelo,
                                 const std::string& serial) {
  const int number = NextIDProceso();
  // A negative number ends the test before the insert, so no row is written with -1 as its key.
  if (number < 0 || !InsertProceso(0, idProgramaDia, number, estacion, ip, modelo, serial, kTipoProcesoLectura, 0))
    return -1;
  return number;
}

}  // namespace marvek::zkteco

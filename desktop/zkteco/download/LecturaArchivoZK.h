// TfrmLecturaArchivoZK, "Lectura de Archivo ZK": an attendance file copied
// from a terminal, read line by line, each record in the date range handed
// to the procedure P_R_ASISTENCIA over a connection of the window's own, the
// run booked as one row of KVProcesos, and the counts of lines read, records
// processed, punches stored new and calls that failed.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "ArchivoZKLine.h"
#include "Database.h"
#include "DateTime.h"
#include "QuietClose.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek {
class TransaccionPorLotes;
}

namespace marvek::zkteco {

// Status of a run row: registered, finished, cancelled by the operator.
inline constexpr int kRunRegistrado = 0;
inline constexpr int kRunConcluido = 1;
inline constexpr int kRunCancelado = 3;

struct PunchFileRun {
  long long total = 0, leidos = 0, procesados = 0, fallidos = 0;
  int nuevos = 0;
  bool errores = false, cancelado = false;
};

class TfrmLecturaArchivoZK : public ui::Form {
public:
  // secondConnection gives the parameters of the window's own connection.
  TfrmLecturaArchivoZK(ZkHost host, std::function<ConnectionParams()> secondConnection);
  ~TfrmLecturaArchivoZK() override;

  ui::Edit* FilenameEdit = nullptr;
  ui::Button* btnArchivo = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::CheckBox* cbLeerTodos = nullptr;
  ui::Label* lblTiempo = nullptr;
  ui::Label* pnlStatus = nullptr;
  ui::Button* btnIniciarProceso = nullptr;
  ui::Button* btnCancelar = nullptr;

  bool bCancelar = false;

  void btnIniciarProcesoClick();
  int NextIDProceso();
  bool InsertProceso(int idProceso);
  bool UpdateProceso(int idProceso, int estacion, int status);
  int Nuevos(int idProceso);
  // One record to the procedure; false (logged) when the call failed. During a
  // run it joins the run's transaction in a savepoint of its own, outside one
  // in a transaction of its own.
  bool RegistraChecada(const PunchFileRecord& r, int idProceso);
  const PunchFileRun& LastRun() const { return run_; }

private:
  soci::session* Second();
  void Run(const std::string& file, bool leerTodos, const DateTime& from, const DateTime& to);
  void ReadRecords(std::istream& in, bool leerTodos, const DateTime& from, const DateTime& to, const DateTime& start,
                   int idProceso, int& estacion);
  void ShowProgress(const DateTime& start, bool finished);
  std::string CountsText() const;

  ZkHost host_;
  std::function<ConnectionParams()> secondConnection_;
  OwnedSession second_;
  std::unique_ptr<TransaccionPorLotes> lote_;  // the records of the run under way
  PunchFileRun run_;
};

}  // namespace marvek::zkteco

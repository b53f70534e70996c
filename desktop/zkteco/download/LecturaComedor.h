// TfrmLecturaDeRegistrosComedor, "Lectura de Registros del Comedor": the
// punch logs of the ticked canteen terminals, each punch not yet known stored
// as a meal record (no calculation, nothing deleted from the terminals), a
// result per terminal and today's stored canteen punches afterwards.
#pragma once

#include <memory>
#include <string>

#include "DateTime.h"
#include "PunchDownload.h"
#include "TerminalBatch.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek {
class CalculaAsistencia;
}

namespace marvek::zkteco {

struct CanteenRead {
  int code = kLeidoOk;
  int leidos = 0;
  int nuevos = 0;
  int fallidos = 0;  // punches whose look-up or insert failed
  int ilegibles = 0;  // records of the terminal's log that could not be decoded
};

std::string CanteenStatusText(const CanteenRead& read);
// The canteen terminals, their keys read from TerminalesComedor.
BatchSource CanteenTerminals();

class TfrmLecturaDeRegistrosComedor : public ui::Form {
public:
  explicit TfrmLecturaDeRegistrosComedor(ZkHost host);
  ~TfrmLecturaDeRegistrosComedor() override;

  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::CheckBox* cbLeerTodos = nullptr;
  TerminalBatch batch;
  ui::Button* btnActualizarDB = nullptr;
  ui::Grid* gcChecadas = nullptr;

  DateTime xFechaINI, xFechaFIN;

  void InitDatos();
  bool OpenDataChecadas();
  void btnActualizarDBClick();
  CanteenRead LeeAttLogs(const BatchTerminal& t, const DownloadRange& range);
  // Empty when the look-up fails (logged).
  std::optional<bool> ExisteChecada(int id, const DateTime& fecha);

private:
  void Store(const std::vector<PunchRow>& punches, const BatchTerminal& t, const std::string& serial,
             const std::string& modelo, CanteenRead& read);
  void LogFailure(const BatchTerminal& t, const std::string& error) const;

  ZkHost host_;
  std::unique_ptr<CalculaAsistencia> engine_;
};

}  // namespace marvek::zkteco

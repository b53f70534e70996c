// TfrmLecturaDeRegistros, the punch download: the ticked terminals are read
// one after the other (the cancel flag is looked at before each), each with
// its status, the run recorded in the run tables with its audit event, and
// the punches the run stored listed at the end.
#pragma once

#include <memory>
#include <string>

#include "DateTime.h"
#include "PunchDownload.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfrmLecturaDeRegistros : public ui::Form {
public:
  explicit TfrmLecturaDeRegistros(ZkHost host);
  ~TfrmLecturaDeRegistros() override;

  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::CheckBox* cbLeerTodos = nullptr;
  ui::CheckBox* cbSelTerminales = nullptr;
  ui::CheckBox* cbADMS = nullptr;
  ui::Button* btnRefrescar = nullptr;
  ui::Grid* gcTerminales = nullptr;
  ui::Button* btnActualizarDB = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::Label* pnlStatus = nullptr;
  ui::Grid* gcChecadas = nullptr;

  bool bCancelar = false;
  DateTime xFechaINI, xFechaFIN;

  void InitDatos();
  bool OpenDataTerminales();
  bool OpenDataChecadas(int idProgramaDia);
  void btnActualizarDBClick();
  void btnCancelarClick() { bCancelar = true; }

  // Column positions of the terminal grid.
  static constexpr int kSel = 0, kStatus = 1, kEstacion = 2, kIP = 4, kPuerto = 5;

private:
  void SetAllMarks();
  enum class RunEnd { Concluido, Cancelado, Fallido };
  // REFUSED: punches the engine stored nothing for; the window says so, not only the log.
  void EndRun(int idProgramaDia, int total, const SinRegistrarPorMotivo& refused, RunEnd end);

  ZkHost host_;
  std::unique_ptr<PunchDownload> download_;
};

}  // namespace marvek::zkteco

// The two one-command windows: TfrmHVSincronizar sets the clock of the
// ticked terminals by a signed adjustment ("setTime"), TfrmHVOpenDoor opens
// the door of one terminal ("openDoor"), after the operator confirms it.
#pragma once

#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::hikvision {

class HVJob;

class TfrmHVSincronizar : public ui::Form {
public:
  explicit TfrmHVSincronizar(MainState& state);

  ui::Grid* gcTerminales = nullptr;
  ui::CheckBox* cbSelTerminales = nullptr;
  ui::NumberEdit* edHoras = nullptr;
  ui::Button* btnSumarRestar = nullptr;
  ui::NumberEdit* edMinutos = nullptr;
  ui::Button* btnActualizarTerminales = nullptr;
  ui::NumberEdit* edSegundos = nullptr;
  ui::Label* pnlStatus = nullptr;

  bool OpenDataTerminales();
  void btnActualizarTerminalesClick();

private:
  MainState& state_;
};

class TfrmHVOpenDoor : public ui::Form {
public:
  explicit TfrmHVOpenDoor(MainState& state);

  ui::Grid* gcTerminales = nullptr;
  ui::NumberEdit* edSegundos = nullptr;
  ui::Label* pnlStatus = nullptr;

  bool OpenDataTerminales();
  // The door of the row's terminal (the focused row, the first when none is).
  void AbrirPuerta(int row);
  void AbrePuerta(HVJob& job);

private:
  MainState& state_;
};

}  // namespace marvek::hikvision

// TfrmEstacionesFree, the quick registration of a terminal: a station typed
// or picked, its description, address, port and key, model and serial read
// from the terminal itself, the push flag and stamps, saved as an insert or
// an update of its Terminales row, or deleted.
#pragma once

#include <string>

#include "StationForm.h"
#include "ZkHost.h"

namespace marvek::zkteco {

class TfrmEstacionesFree : public StationWindow {
public:
  explicit TfrmEstacionesFree(ZkHost host);

  ui::CheckBox* cbADMS = nullptr;
  ui::DateEdit* dtStamp = nullptr;

  void Nuevo();
  int MaxEstacion();
  bool ExisteEstacion(int estacion);
  bool InsertEstacion(int estacion);
  bool UpdateEstacion(int estacion);
  bool DeleteEstacion(int estacion);
  bool TraeEstacion(int estacion) override;

  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnLeerDatosTerminalClick();
  void btnSeleccionaEstacionesClick();

private:
  // Runs an insert or update with the window's values bound.
  void WriteRow(const std::string& sql, int estacion);
  // The stamp the date field stands for, as the row stores it.
  std::string StampShown() const;
  // Whether saving changes the row's push mode or any of its stamps.
  bool PushSettingsChange(int estacion);

  ui::Time stampTime_{12, 0, 0};  // the date field shows the date only; Nuevo sets 12:00
};

}  // namespace marvek::zkteco

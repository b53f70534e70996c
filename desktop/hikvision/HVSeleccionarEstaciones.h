// The HIKVISION terminal picker TfrmHVSeleccionarEstaciones, and the header
// of the chosen terminal that the enrolment and the user reading share:
// its labels, the administrator password kept deciphered for the jobs, and
// the station remembered in the settings file between openings.
#pragma once

#include <optional>
#include <string>

#include "HVEstaciones.h"
#include "PickerContract.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::hikvision {

// A window that takes a station handed back by the picker.
class TraeEstacionHVOpener : public virtual employees::PickerOpener {
public:
  virtual bool TraeEstacion(int estacion) = 0;
};

class TfrmHVSeleccionarEstaciones : public ui::Form {
public:
  explicit TfrmHVSeleccionarEstaciones(MainState& state);
  ui::Grid* gcEstaciones = nullptr;
  employees::PickerContract<int>& Contract() { return contract_; }
  static const employees::PickerContract<int>::Chain& Chain();

private:
  void Choose(int row);
  MainState& state_;
  employees::PickerContract<int> contract_;
};

// The chosen terminal's labels on a window.
class TerminalHeader {
public:
  TerminalHeader(ui::Control& parent, const std::string& userNameCaption);

  ui::Label* lblEstacion = nullptr;
  ui::Label* lblDescripcion = nullptr;
  ui::Label* lblIP = nullptr;
  ui::Label* lblPort = nullptr;
  ui::Label* lblModelo = nullptr;
  ui::Label* lblSerial = nullptr;
  ui::Label* lblUserName = nullptr;
  ui::Label* lblRostro = nullptr;
  ui::Label* lblHuella = nullptr;
  ui::Label* lblTarjeta = nullptr;
  ui::Button* btnSeleccionaEstaciones = nullptr;

  void Clear();
  // Shows the station's terminal and remembers it in the settings file;
  // the boxes of an unknown or zero station. False when none is shown.
  bool TraeEstacion(MainState& state, int estacion);
  const std::optional<TerminalHV>& Terminal() const { return terminal_; }
  bool Chosen() const { return terminal_.has_value(); }
  bool HacesRostro() const { return lblRostro->Caption() != "No"; }

private:
  std::optional<TerminalHV> terminal_;
};

// The station remembered under [Enrol] EstacionHV of Marvek.ini (0 when none).
int LeeDefaultDeviceEnroll();
void RegistraDefaultDeviceEnroll(int estacion);

}  // namespace marvek::hikvision

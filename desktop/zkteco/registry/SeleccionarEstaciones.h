// TfrmSeleccionarEstaciones, the modal picker of terminals: it lists the
// registry without the keys and hands the double-clicked station back to
// the window that opened it through that window's TraeEstacion, chosen by
// the opener's name; a name it does not know closes it without a hand-back.
// Openers open it with employees::OpenPicker and read the result.
#pragma once

#include "Openers.h"
#include "PickerContract.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// What a window that opens the terminal picker offers.
class EstacionOpener : public virtual employees::PickerOpener {
public:
  // Loads the station into the opener; false when the opener refused it.
  virtual bool TraeEstacion(int estacion) = 0;
};

// Which terminals a station picker lists: its window, the table, the log
// words of a failed load, and the openers it calls back.
struct StationList {
  std::string formName, caption, table, module, openFailure;
  const employees::PickerContract<int>::Chain* chain;
};

class TfrmSeleccionarEstaciones : public ui::Form {
public:
  explicit TfrmSeleccionarEstaciones(ZkHost host);
  TfrmSeleccionarEstaciones(ZkHost host, const StationList& list);

  ui::Grid* gcTerminales = nullptr;

  employees::PickerContract<int>& Contract() { return contract_; }
  // The openers' names the picker calls back, each through TraeEstacion.
  static const employees::PickerContract<int>::Chain& Chain();

  bool OpenData();
  void gcTerminalesDBTableViewDblClick();

private:
  ZkHost host_;
  StationList list_;
  employees::PickerContract<int> contract_;
};

// TfrmSeleccionarEstacionesComedor: the same picker over the canteen terminals,
// for the canteen terminal window alone.
class TfrmSeleccionarEstacionesComedor : public TfrmSeleccionarEstaciones {
public:
  explicit TfrmSeleccionarEstacionesComedor(ZkHost host);
};

}  // namespace marvek::zkteco

// The two small modal lists from which windows take an access time zone
// (TfrmSeleccionarZonasHorarias) or an access group (TfrmSeleccionarGrupos):
// a double-clicked row's key goes back to the opener's TraeZH or TraeGrupo,
// chosen by the opener's name; a name they do not know just closes them.
#pragma once

#include <functional>
#include <string>

#include "AccessPickers.h"
#include "PickerContract.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class AccessListPicker : public ui::Form {
public:
  ui::Grid* gcLista = nullptr;
  employees::PickerContract<int>& Contract() { return contract_; }
  void gcListaDblClick();

protected:
  struct Kind {
    std::string formName, caption, module, openFailure;
    std::function<void(soci::session&, ui::Grid&)> load;
  };
  AccessListPicker(ZkHost host, const Kind& kind, const employees::PickerContract<int>::Chain& chain);

private:
  ZkHost host_;
  employees::PickerContract<int> contract_;
};

class TfrmSeleccionarZonasHorarias : public AccessListPicker {
public:
  explicit TfrmSeleccionarZonasHorarias(ZkHost host);
  static const employees::PickerContract<int>::Chain& Chain();
};

class TfrmSeleccionarGrupos : public AccessListPicker {
public:
  explicit TfrmSeleccionarGrupos(ZkHost host);
  static const employees::PickerContract<int>::Chain& Chain();
};

// Makes these the pickers that the windows choosing a zone or a group open.
void RegisterAccessPickers();

}  // namespace marvek::zkteco

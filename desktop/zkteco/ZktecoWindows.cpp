#include "AperturaEnroll.h"
#include "Enroll.h"
#include "EstacionesFree.h"
#include "LecturaDeRegistros.h"
#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "Terminales.h"
#include "ZkHost.h"

namespace marvek::zkteco {

ZkHost MainWindowZkHost() {
  TfrmMainMarvek* main = TfrmMainMarvek::Instance();
  if (!main || !main->State) throw std::logic_error("no hay una ventana principal con sesión");
  return ZkHost{*main->State, [main](const std::string& text) { main->dxStatusBar->SetPanelText(0, text); }};
}

void RegisterZktecoWindows() {
  RegisterModuleWindow("TfraTerminales", [] { return std::make_unique<TfraTerminales>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmLecturaDeRegistros",
                       [] { return std::make_unique<TfrmLecturaDeRegistros>(MainWindowZkHost()); });
  SetEnrollOpener(MarcaEnroll::ZKTeco, [](MainState&, const PedidoEnroll& pedido) {
    ShowEnroll(MainWindowZkHost(), pedido.ClaveEmpleado, pedido.Nombre, pedido.ClaveDepartamento);
  });
}

}  // namespace marvek::zkteco

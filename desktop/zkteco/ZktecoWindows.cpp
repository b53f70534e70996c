#include "AperturaEnroll.h"
#include "Enroll.h"
#include "EnrollUSB.h"
#include "ArchivoZKConnection.h"
#include "ClavesTerminales.h"
#include "EstacionesComedor.h"
#include "EstacionesFree.h"
#include "Informacion.h"
#include "LecturaArchivoZK.h"
#include "LecturaComedor.h"
#include "LecturaDeRegistros.h"
#include "Logs.h"
#include "MainMarvek.h"
#include "Mantenimiento.h"
#include "Sincronizar.h"
#include "ModuleWindows.h"
#include "TeclasDeFuncion.h"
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
  SetEnrollOpener(MarcaEnroll::ZKTecoUSB, [](MainState&, const PedidoEnroll& pedido) {
    ShowEnrollUSB(MainWindowZkHost(), pedido.ClaveEmpleado, pedido.Nombre, pedido.ClaveDepartamento);
  });
  RegisterModuleWindow("TfrmInformacion", [] { return std::make_unique<TfrmInformacion>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmMantenimiento", [] { return std::make_unique<TfrmMantenimiento>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmClavesTerminales",
                       [] { return std::make_unique<TfrmClavesTerminales>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmLogs", [] { return std::make_unique<TfrmLogs>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmEstacionesComedor",
                       [] { return std::make_unique<TfrmEstacionesComedor>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmLecturaDeRegistrosComedor",
                       [] { return std::make_unique<TfrmLecturaDeRegistrosComedor>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmLecturaArchivoZK",
                       [] { return std::make_unique<TfrmLecturaArchivoZK>(MainWindowZkHost(), ArchivoZKConnection); });
  RegisterModuleWindow("TfrmTeclasDeFuncion",
                       [] { return std::make_unique<TfrmTeclasDeFuncion>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmSincronizar", [] { return std::make_unique<TfrmSincronizar>(MainWindowZkHost()); });
}

}  // namespace marvek::zkteco

#include "AperturaEnroll.h"
#include "Enroll.h"
#include "ArchivoZKConnection.h"
#include "AsignarGrupos.h"
#include "AsignarZonasHorarias.h"
#include "AsignarEmpleadosZA.h"
#include "AsignarTerminalesZA.h"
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
#include "MarvekManual.h"
#include "ModuleWindows.h"
#include "PropagarMarvek.h"
#include "TeclasDeFuncion.h"
#include "Terminales.h"
#include "ZonasMarvek.h"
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
  RegisterModuleWindow("TfrmZonasMarvek", [] { return std::make_unique<TfrmZonasMarvek>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmAsignarTerminalesZA",
                       [] { return std::make_unique<TfrmAsignarTerminalesZA>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmAsignarEmpleadosZA",
                       [] { return std::make_unique<TfrmAsignarEmpleadosZA>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmAsignarGrupos", [] { return std::make_unique<TfrmAsignarGrupos>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmAsignarZonasHorarias",
                       [] { return std::make_unique<TfrmAsignarZonasHorarias>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmMarvekManual", [] { return std::make_unique<TfrmMarvekManual>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmPropagarMarvekPersonal",
                       [] { return std::make_unique<TfrmPropagarMarvekPersonal>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmPropagarMarvekGrupo",
                       [] { return std::make_unique<TfrmPropagarMarvekGrupo>(MainWindowZkHost()); });
}

}  // namespace marvek::zkteco

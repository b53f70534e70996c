/*
 * Connects the ZKTeco windows to the application's registry of windows opened by name.
 * RegisterZktecoWindows hands over, for a window name, a lambda that builds the form, and for the
 * two ZKTeco enrolment kinds an opener that shows the enrolment dialog. The lambdas call
 * MainWindowZkHost when they run and not when they are registered, so a window works with the main
 * window and session of the moment it is opened. That lookup throws if there is no main window or
 * it has no session.
 */
#include "AperturaEnroll.h"
#include "Enroll.h"
#include "EnrollUSB.h"
#include "EscribirGrupos.h"
#include "EscribirUserInfo.h"
#include "EscribirZonasHorarias.h"
#include "Grupos.h"
#include "LeerGrupos.h"
#include "LeerUserInfo.h"
#include "LeerZonasHorarias.h"
#include "SeleccionarAcceso.h"
#include "ZonasHorarias.h"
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
#include "Sincronizar.h"
#include "MarvekManual.h"
#include "ModuleWindows.h"
#include "PropagarMarvek.h"
#include "TeclasDeFuncion.h"
#include "UsuariosTerminal.h"
#include "Terminales.h"
#include "ZonasMarvek.h"
#include "ZkHost.h"

namespace marvek::zkteco {

// Builds the host from the main window singleton: its session state plus a callback that writes
// into panel 0 of the status bar. The callback holds the plain main window pointer, so it must not
// be called once that window has been destroyed.
ZkHost MainWindowZkHost() {
  TfrmMainMarvek* main = TfrmMainMarvek::Instance();
  // Both tests have to come before the next line, which dereferences State. The order inside the
  // condition matters too, because a null main may not be asked for its State.
  if (!main || !main->State) throw std::logic_error("no hay una ventana principal con sesión");
  return ZkHost{*main->State, [main](const std::string& text) { main->dxStatusBar->SetPanelText(0, text); }};
}

// The names are plain strings that merely happen to equal the class names. The compiler does not
// tie the two together, so renaming a class leaves its key unchanged, and a changed key has to be
// changed wherever the window is asked for by name.
void RegisterZktecoWindows() {
  // The host is created inside the lambda. Creating it outside and capturing it would tie the
  // window to the session present at registration, and would make registration itself throw when
  // no main window exists yet.
  RegisterModuleWindow("TfraTerminales", [] { return std::make_unique<TfraTerminales>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmLecturaDeRegistros",
                       [] { return std::make_unique<TfrmLecturaDeRegistros>(MainWindowZkHost()); });
  // The MainState argument is left unnamed and unused: the opener takes its state from the main
  // window through MainWindowZkHost, so that the dialog also gets the status bar callback. Of the
  // request, the employee key, name and department key are passed on.
  SetEnrollOpener(MarcaEnroll::ZKTeco, [](MainState&, const PedidoEnroll& pedido) {
    ShowEnroll(MainWindowZkHost(), pedido.ClaveEmpleado, pedido.Nombre, pedido.ClaveDepartamento);
  });
  // Same request fields in the same order as the opener above; the enrolment kind is what decides
  // between ShowEnroll and ShowEnrollUSB.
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
  // This form takes a second argument besides the host, ArchivoZKConnection, so it does not fit
  // the one-argument pattern of its neighbours.
  RegisterModuleWindow("TfrmLecturaArchivoZK",
                       [] { return std::make_unique<TfrmLecturaArchivoZK>(MainWindowZkHost(), ArchivoZKConnection); });
  RegisterModuleWindow("TfrmTeclasDeFuncion",
                       [] { return std::make_unique<TfrmTeclasDeFuncion>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmSincronizar", [] { return std::make_unique<TfrmSincronizar>(MainWindowZkHost()); });
  // Called without a host, unlike the factories around it, so nothing here looks up the main
  // window.
  RegisterAccessPickers();
  RegisterModuleWindow("TfraZonasHorarias", [] { return std::make_unique<TfraZonasHorarias>(MainWindowZkHost()); });
  RegisterModuleWindow("TfraGrupos", [] { return std::make_unique<TfraGrupos>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmLeerZonasHorarias",
                       [] { return std::make_unique<TfrmLeerZonasHorarias>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmEscribirZonasHorarias",
                       [] { return std::make_unique<TfrmEscribirZonasHorarias>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmLeerGrupos", [] { return std::make_unique<TfrmLeerGrupos>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmEscribirGrupos", [] { return std::make_unique<TfrmEscribirGrupos>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmUsuariosTerminal",
                       [] { return std::make_unique<TfrmUsuariosTerminal>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmLeerUserInfo", [] { return std::make_unique<TfrmLeerUserInfo>(MainWindowZkHost()); });
  RegisterModuleWindow("TfrmEscribirUserInfo",
                       [] { return std::make_unique<TfrmEscribirUserInfo>(MainWindowZkHost()); });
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

// TfrmMainOstrana, the push server manager's window: the page "Servidor"
// with the server control (status probe at creation, start and stop checked
// against the status route afterwards, the close rule), the connection of
// the operator handed over by the main program, and the task pages
// (OstranaPages.cpp) whose runs fill the push task queue.
#pragma once

#include <memory>

#include "MainState.h"
#include "ServerControl.h"
#include "ServerWatch.h"
#include "TaskQueue.h"
#include "ui/Ui.h"

namespace marvek::push::manager {

class TfrmMainOstrana : public ui::Form, private MessageBoxes {
public:
  static constexpr const char* kTitle = "Servidor Marvek ADMS";
  static constexpr const char* kCaption = "Marvek Zentrove.  Servidor ADMS";

  explicit TfrmMainOstrana(ServerWaits waits = {});
  ~TfrmMainOstrana() override;

  ui::PageControl* pgcPrincipal = nullptr;
  ui::TabSheet* tsServidor = nullptr;
  ui::Label* lblURL = nullptr;
  ui::Edit* edtPuerto = nullptr;
  ui::Button* btnServicio = nullptr;
  // The server's state, kept on its page whatever the status panel says.
  ui::Label* lblEstadoServidor = nullptr;
  ui::StatusBar* StatusBar1 = nullptr;

  // Lectura de Registros
  ui::TabSheet* tsLecturaRegistros = nullptr;
  ui::CheckBox* chkSelTerminales = nullptr;
  ui::Grid* grdTerminales = nullptr;
  ui::ComboBox* cbTipo = nullptr;
  ui::DateEdit* dtDel = nullptr;
  ui::TimeEdit* tmDel = nullptr;
  ui::DateEdit* dtAl = nullptr;
  ui::TimeEdit* tmAl = nullptr;
  ui::Button* btnRefrescarTerminales = nullptr;
  ui::Button* btnChecadas = nullptr;
  ui::Button* btnFotos = nullptr;
  // Leer datos de Usuarios
  ui::TabSheet* tsLeerUsuarios = nullptr;
  ui::Button* btnSeleccionarEstacion = nullptr;
  ui::Label* lblEstacion = nullptr;
  ui::Label* lblDescripcion = nullptr;
  ui::Label* lblModelo = nullptr;
  ui::Label* lblSerial = nullptr;
  ui::NumberEdit* edIdDel = nullptr;
  ui::NumberEdit* edIdAl = nullptr;
  ui::Button* btnGenerarRango = nullptr;
  ui::Button* btnAgregarIDs = nullptr;
  ui::Memo* memIDs = nullptr;
  ui::CheckBox* chkSelUsuariosTerminal = nullptr;
  ui::Grid* grdUsuariosTerminal = nullptr;
  ui::Button* btnRefrescarUsuariosTerminal = nullptr;
  ui::Button* btnIniciarLectura = nullptr;
  // Propagar Usuarios
  ui::TabSheet* tsPropagarUsuarios = nullptr;
  ui::CheckBox* chkSelTerminalesPropagar = nullptr;
  ui::Grid* grdTerminalesPropagar = nullptr;
  ui::CheckBox* chkSelUsuariosPropagar = nullptr;
  ui::Grid* grdUsuariosPropagar = nullptr;
  ui::Button* btnEnviarUsuarios = nullptr;
  ui::Button* btnSuprimirUsuarios = nullptr;
  // Zonas Horarias
  ui::TabSheet* tsZonasHorarias = nullptr;
  ui::CheckBox* chkSelTerminalesZH = nullptr;
  ui::Grid* grdTerminalesZH = nullptr;
  ui::CheckBox* chkSelZH = nullptr;
  ui::Grid* grdZH = nullptr;
  ui::Button* btnPropagarZH = nullptr;
  // Grupos de Zonas Horarias
  ui::TabSheet* tsGrupos = nullptr;
  ui::CheckBox* chkSelTerminalesGrupos = nullptr;
  ui::Grid* grdTerminalesGrupos = nullptr;
  ui::CheckBox* chkSelGrupos = nullptr;
  ui::Grid* grdGrupos = nullptr;
  ui::Button* btnPropagarGrupos = nullptr;
  // Enroll
  ui::TabSheet* tsEnroll = nullptr;
  ui::Button* btnEstacionEnroll = nullptr;
  ui::Label* lblEstacionEnroll = nullptr;
  ui::Label* lblDescripcionEnroll = nullptr;
  ui::Label* lblModeloEnroll = nullptr;
  ui::Label* lblSerialEnroll = nullptr;
  ui::NumberEdit* edClaveEmpleado = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;
  ui::Label* lblNombreEmpleado = nullptr;
  ui::Button* btnSeleccionarEmpleado = nullptr;
  ui::ComboBox* cbTipoEnroll = nullptr;
  ui::Label* lblDedo = nullptr;
  ui::ComboBox* cbDedo = nullptr;
  ui::Button* btnIniciarEnroll = nullptr;
  ui::Button* btnLeerEnrolado = nullptr;
  // Logs
  ui::TabSheet* tsLogs = nullptr;
  ui::DateEdit* dtLogDel = nullptr;
  ui::DateEdit* dtLogAl = nullptr;
  ui::Button* btnRefrescarLogs = nullptr;
  ui::Grid* grdLogs = nullptr;

  // The operator's login, handed over by the starting program.
  void SetLogin(const std::string& user, const std::string& password);
  bool ConnectDB() { return state_.ConnectDB(); }
  MainState& State() { return state_; }

  bool Activo() const { return bActivo; }
  void FormActivate();
  // Look-ups the pickers call back.
  void TraeEstacion(int estacion);
  void TraeEstacionEnroll(int estacion);
  void TraeEmpleado(int clave);
  void OpenDataLogs();
  int RowLogs() const { return rowLogs_; }

  void btnChecadasClick() { RunReadRecords(TareaLeerChecadas); }
  void btnFotosClick() { RunReadRecords(TareaLeerFotos); }
  void btnGenerarRangoClick();
  void btnAgregarIDsClick();
  void btnIniciarLecturaClick();
  void btnLeerEnroladoClick();
  void btnPropagarClick(int code);
  void btnIniciarEnrollClick();
  void btnServicioClick();
  void lblURLClick();
  bool FormCloseQuery();
  // A logout's SIGTERM: closes without a question while the server is
  // stopped; while it runs the window stays, saying why, without a box.
  void CloseOnTerminate();
  // Writes the port edit into the settings file; false (with its box) when the file is missing.
  bool GuardarConfig();

protected:
  // The status panel's text.
  void Status(const std::string& text) { StatusBar1->SetPanelText(0, text); }
  // MessageBoxes, for the connection's failure box.
  void Error(const std::string& title, const std::string& text) override;
  void Information(const std::string& title, const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void ProcessMessages() override;

private:
  void BuildServerPage();
  void BuildTaskPages();
  void BuildReadPages();
  void BuildPropagationPages();
  void BuildEnrollPage();
  void BuildLogPage();
  ui::Grid* SelectableGrid(ui::Control& parent, const std::string& name, ui::CheckBox*& box, bool ticked);
  void LoadGrids();
  // A refresh button: connects again when needed, then reloads every grid.
  void Reload();
  void LoadGrid(ui::Grid& grid, const std::string& sql, bool ticked, const char* module, const char* loadError,
                const char* callerError);
  // The operator may write tasks of this code: the right and no scope.
  bool MayRun(int code);
  // Reading punches, photos or users by list and remote enrolment tell the
  // operator that a stopped server holds the task back.
  void WarnIfStopped();
  TaskRange CurrentRange(int code) const;
  void RunReadRecords(int code);
  void ShowRun(const RunResult& result, const std::string& done);
  QueueTerminal Chosen(const ui::Label& estacion, const ui::Label& serial) const;
  std::vector<QueueTerminal> TickedTerminals(const ui::Grid& grid) const;
  std::vector<int> TickedKeys(const ui::Grid& grid) const;
  void FillTerminalLabels(int estacion, ui::Label& est, ui::Label& desc, ui::Label& modelo, ui::Label& serial);
  void FormCreate();
  void ReadSettings();
  int PortValue() const;
  std::string Address() const;
  void ShowRunning(bool running);
  void StartServer();
  // What the watch saw of the server, on the window thread.
  void ServerSeen(bool running);
  void LoadPushTerminals();
  void ReloadShownPage();

  MainState state_;
  ServerControl control_;
  std::unique_ptr<ServerWatch> watch_;
  bool bActivo = false;
  bool activated_ = false;
  bool connectionFailed_ = false;
  bool terminating_ = false;
  int rowLogs_ = 0;
};

}  // namespace marvek::push::manager

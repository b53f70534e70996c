// TfrmMainOstrana, the push server manager's window: the page "Servidor"
// with the server control (status probe at creation, start and stop checked
// against the status route afterwards, the close rule), and the connection
// of the operator handed over by the main program.
#pragma once

#include <memory>

#include "MainState.h"
#include "ServerControl.h"
#include "ui/Ui.h"

namespace marvek::push::manager {

class TfrmMainOstrana : public ui::Form, private MessageBoxes {
public:
  static constexpr const char* kTitle = "Servidor Marvek ADMS";
  static constexpr const char* kCaption = "Marvek Zentrove.  Servidor ADMS";

  explicit TfrmMainOstrana(ServerWaits waits = {});

  ui::PageControl* pgcPrincipal = nullptr;
  ui::TabSheet* tsServidor = nullptr;
  ui::Label* lblURL = nullptr;
  ui::Edit* edtPuerto = nullptr;
  ui::Button* btnServicio = nullptr;
  ui::StatusBar* StatusBar1 = nullptr;

  // The operator's login, handed over by the starting program.
  void SetLogin(const std::string& user, const std::string& password);
  bool ConnectDB() { return state_.ConnectDB(); }
  MainState& State() { return state_; }

  bool Activo() const { return bActivo; }
  void btnServicioClick();
  void lblURLClick();
  bool FormCloseQuery();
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
  void FormCreate();
  void ReadSettings();
  int PortValue() const;
  std::string Address() const;
  void ShowRunning(bool running);

  MainState state_;
  ServerControl control_;
  bool bActivo = false;
};

}  // namespace marvek::push::manager

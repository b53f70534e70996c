// TfrmMarvekManual, "Marvek Manual": opens by hand the door of a terminal of
// the chosen access zone, for the chosen number of seconds. Every opening
// sent is recorded in the audit trail; every one that fails is logged; a
// communication key that is not a number is refused, never sent as 0.
#pragma once

#include <functional>
#include <string>

#include "TerminalConnection.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfrmMarvekManual : public ui::Form {
public:
  explicit TfrmMarvekManual(ZkHost host);

  ui::ComboBox* cbZonasMarvek = nullptr;
  ui::NumberEdit* edDelay = nullptr;
  ui::Grid* gcZonasMarvek = nullptr;
  ui::Label* pnlStatus = nullptr;
  bool bInit = false;
  // How the window waits while the door stays open (the window's events run meanwhile).
  std::function<void(int seconds)> Espera;

  static constexpr int kPuerta = 0, kEstacion = 1, kDescripcion = 2, kIP = 3, kPort = 4, kModelo = 5, kSerial = 6;

  void InitDatos();
  bool OpenDataTerminalesZA();
  int GetClaveZA() const;
  // The "Abrir" cell of the focused row (the first when none is).
  void AbrirClick();
  void AbrePuerta(int estacion, const std::string& ip, int port);

private:
  int Delay();
  void Unlock(zkem::TerminalConnection& connection, int estacion, const std::string& ip, int delay);
  void Failed(int estacion, const std::string& ip, const std::string& text);

  ZkHost host_;
};

}  // namespace marvek::zkteco

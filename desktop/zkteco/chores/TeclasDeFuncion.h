// TfrmTeclasDeFuncion, "Configurar las teclas de función de la terminal":
// keys F1 to F8 of one terminal as state keys for punch types 0 to 7, their
// legends read from the terminal, edited, and written to the terminal and,
// for the keys the terminal took, as the punch types' descriptions.
#pragma once

#include <array>
#include <string>

#include "SeleccionarEstaciones.h"
#include "TerminalConnection.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

inline constexpr int kTeclasDeFuncion = 8;

class TfrmTeclasDeFuncion : public ui::Form, public EstacionOpener {
public:
  explicit TfrmTeclasDeFuncion(ZkHost host);

  ui::NumberEdit* edEstacion = nullptr;
  ui::Button* btnSeleccionaEstaciones = nullptr;
  ui::Label* lblEstacion = nullptr;
  ui::Label* lblDescripcion = nullptr;
  ui::Label* lblIP = nullptr;
  ui::Label* lblPort = nullptr;
  ui::Label* lblModelo = nullptr;
  ui::Label* lblSerial = nullptr;
  std::array<ui::Edit*, kTeclasDeFuncion> edF{};  // edF1 .. edF8
  ui::Button* btnLeeDatosTerminal = nullptr;
  ui::Button* btnEscribeDatosTerminal = nullptr;
  ui::Label* pnlStatus = nullptr;

  bool TraeEstacion(int estacion) override;
  void btnLeeDatosTerminalClick();
  void btnEscribeDatosTerminalClick();
  // The description of a punch type; empty when there is no row or the read fails (logged).
  std::string TraeTipoChecada(int code);
  bool ExisteTipoChecada(int code);
  bool UpdateTipoChecada(int code, const std::string& text);

private:
  void ClearLabels();
  // Connects to the terminal in the labels, locks it and shows its identity; false when it cannot.
  bool Connect(zkem::TerminalConnection& connection, const std::string& statusText);

  ZkHost host_;
};

}  // namespace marvek::zkteco

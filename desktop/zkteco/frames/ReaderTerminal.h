// What the windows that read one terminal share: the "Terminal" panel with
// the picker button and the labels of the chosen station and its identity,
// the station look-up the picker calls back, and the reader connection that
// checks the station, connects with its key, identifies the terminal and,
// for the access-control readers, ends at once on a terminal without it.
#pragma once

#include <optional>
#include <string>

#include "TerminalConnection.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class ReaderTerminal {
public:
  // Builds the panel into parent; the status line is the window's own.
  ReaderTerminal(ui::Control& parent, const ZkHost& host, std::string moduleWord);

  ui::Button* btnSeleccionaEstaciones = nullptr;
  ui::Label* lblEstacion = nullptr;
  ui::Label* lblDescripcion = nullptr;
  ui::Label* lblIP = nullptr;
  ui::Label* lblPort = nullptr;
  ui::Label* lblModelo = nullptr;
  ui::Label* lblSerial = nullptr;
  ui::Label* lblFirmWare = nullptr;
  ui::Label* lblAlgoritmo = nullptr;
  ui::Label* lblSDKVersion = nullptr;
  ui::Label* pnlStatus = nullptr;

  bool TraeEstacion(int estacion);
  void LimpiaEtiquetas();
  int Estacion() const;
  std::string IP() const;

  // Opens the chosen terminal and shows its identity; none when it was not
  // opened (the boxes, status line and log say why). noAccessText: the
  // status of a terminal without access control, which is then closed.
  // usbKey: over the USB cable with that key, no station needed.
  std::optional<zkem::TerminalIdentity> Connect(zkem::TerminalConnection& connection,
                                                const std::string& noAccessText = "",
                                                std::optional<int> usbKey = std::nullopt);
  // stamp|module|station|address|Error: text, the line of a failure while reading.
  void LogReadFailure(const std::string& error) const;
  const std::string& ModuleWord() const { return module_; }

private:
  ZkHost host_;
  std::string module_;
};

}  // namespace marvek::zkteco

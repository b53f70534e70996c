// TfrmClavesTerminales, "Establece claves para las terminales": one new
// communication key set on every ticked terminal and, for each terminal that
// took it, stored as that terminal's key in the registry.
#pragma once

#include <string>

#include "TerminalBatch.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// The terminal took the key but the registry could not store it.
inline constexpr int kClaveSinGuardar = 5;

class TfrmClavesTerminales : public ui::Form {
public:
  explicit TfrmClavesTerminales(ZkHost host);

  TerminalBatch batch;
  ui::Edit* edPassword = nullptr;
  ui::CheckBox* cbMostrarPassword = nullptr;
  ui::Button* btnActualizarTerminales = nullptr;

  void btnActualizarTerminalesClick();
  int EscribeTerminal(const BatchTerminal& t);
  bool UpdatePassword(int estacion, const std::string& key);
};

}  // namespace marvek::zkteco

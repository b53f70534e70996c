// TfrmEscribirUserInfo, "Propagar datos e información biométrica": the
// ticked terminal user records (employees in "Alta" within the operator's
// scope) written to every ticked terminal: the user with its card, the ten
// fingers of the terminal's algorithm and, on face terminals, the face.
// A user, finger or face a terminal refuses makes its result an error.
#pragma once

#include "CatalogueWriter.h"
#include "TerminalBatch.h"
#include "TerminalUserTransfer.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfrmEscribirUserInfo : public ui::Form {
public:
  explicit TfrmEscribirUserInfo(ZkHost host);

  ui::CheckBox* cbSelUsuarios = nullptr;
  ui::Grid* gcUsuarios = nullptr;
  ui::CheckBox* cbTerminalUSB = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::CheckBox* cbMostrarPassword = nullptr;
  ui::Button* btnActualizarTerminales = nullptr;
  TerminalBatch batch;

  bool OpenDataUsuarios();
  void btnActualizarTerminalesClick();
  std::string EscribeTerminal(const BatchTerminal& t);

private:
  // Writes the ticked users; false when cancelled.
  bool WriteUsers(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, const BatchTerminal& t,
                  std::vector<Refusal>& refusals);
  void WriteUser(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, int row, std::vector<Refusal>& refusals);
  std::string WriteOverUsb();
  // One terminal, opened by open: locked, written, released; the text of its result.
  std::string Escribe(const BatchTerminal& t, const std::function<bool(zkem::TerminalConnection&)>& open);

  ZkHost host_;
};

}  // namespace marvek::zkteco

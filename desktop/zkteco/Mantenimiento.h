// TfrmMantenimiento, "Mantenimiento": deletes the attendance records, the
// operation-log records or both from the ticked terminals. A punch log is
// cleared only after every punch in it has been found stored in the
// database, since what was never downloaded would be gone for good.
#pragma once

#include <string>

#include "TerminalBatch.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

struct CleanUp {
  int code = kChoreError;
  int verificadas = -1;  // punches found stored before the punch log was cleared; -1 when not cleared
};

class TfrmMantenimiento : public ui::Form {
public:
  explicit TfrmMantenimiento(ZkHost host);

  TerminalBatch batch;
  ui::CheckBox* cbSuprimirChecadas = nullptr;
  ui::CheckBox* cbSuprimirLogs = nullptr;
  ui::Button* btnActualizarTerminales = nullptr;

  void btnActualizarTerminalesClick();
  CleanUp EscribeTerminal(const BatchTerminal& t);

private:
  // The punches of the terminal's log, all found in the database: their
  // number; empty (with the reason in the status line) otherwise.
  std::optional<int> VerifyStored(zkem::TCZKEM& sdk, const BatchTerminal& t);
  std::string Question() const;
};

}  // namespace marvek::zkteco

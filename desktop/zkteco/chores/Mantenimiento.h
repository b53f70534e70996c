// TfrmMantenimiento, "Mantenimiento": deletes the attendance records, the
// operation-log records or both from the ticked terminals. Either log is
// cleared only after every record in it has been found stored in the
// database, since what was never downloaded would be gone for good; records
// that no window can store (punches without a user, undecodable records,
// impossible dates) go only when the operator says yes to losing them.
#pragma once

#include <string>

#include "TerminalBatch.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// The records of one terminal log: found stored, and never storable.
struct Verified {
  int stored = 0;
  int unstorable = 0;
};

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
  // The terminal's punch log, every storable punch found in the database;
  // empty (with the reason in the status line) otherwise.
  std::optional<Verified> VerifyStored(zkem::TCZKEM& sdk, const BatchTerminal& t);
  // The same for the operation log against table Logs.
  std::optional<Verified> VerifyLogsStored(zkem::TCZKEM& sdk, const BatchTerminal& t, const std::string& serial);
  // Asks before records that cannot be stored are lost; true when there are none or the operator agrees.
  bool AcceptLoss(const BatchTerminal& t, int punches, int logs);
  std::string Question() const;
};

}  // namespace marvek::zkteco

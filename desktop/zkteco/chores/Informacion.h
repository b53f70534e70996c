// TfrmInformacion, "Leer información básica de las terminales": each ticked
// terminal's model, serial, firmware, SDK version, fingerprint algorithm and
// its counters and capacities, one grid row per terminal, with the grid's
// four exports. Nothing but the audit event is written to the database.
#pragma once

#include "TerminalBatch.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class TfrmInformacion : public ui::Form {
public:
  explicit TfrmInformacion(ZkHost host);

  TerminalBatch batch;
  ui::Button* btnRefresh = nullptr;

  void InitDatos();
  void btnRefreshClick();
  int LeeTerminal(const BatchTerminal& t);

private:
  void AddInformationColumns();
  void Put(int row, const std::string& column, ui::Value value);
};

}  // namespace marvek::zkteco

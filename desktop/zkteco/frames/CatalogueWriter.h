// What the windows that write time zones or access groups to terminals
// share: the catalogue grid with a tick per row, the terminal batch grid of
// the network terminals, and the run that writes every ticked row to every
// ticked terminal, each terminal locked while it is written. A terminal that
// refuses a row ends with an error naming the rows and the terminal's codes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TerminalBatch.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

// A row a terminal did not take and the code it answered.
struct Refusal {
  std::string item;  // "Zona Horaria 60"
  int code = 0;
};
// "Error: la terminal rechazó Zona Horaria 60 (Código de Error: -3), ..."
std::string RefusalText(const std::vector<Refusal>& refusals);

struct CatalogueWriterKind {
  std::string formName, caption, module, question, emptyText, writingText, itemName, refusedLog, table;
  int concepto = 0;
  std::function<void(soci::session&, ui::Grid&)> loadCatalogue;
  // Writes one row (its values after "Sel"); none when the terminal kind leaves it out.
  std::function<std::optional<bool>(zkem::TCZKEM&, const zkem::TerminalIdentity&, const std::vector<ui::Value>&)>
      writeItem;
};

class CatalogueWriter : public ui::Form {
public:
  CatalogueWriter(ZkHost host, CatalogueWriterKind kind);

  ui::CheckBox* cbSel = nullptr;
  ui::Grid* gcCatalogo = nullptr;
  ui::Button* btnActualizarTerminales = nullptr;
  TerminalBatch batch;

  void btnActualizarTerminalesClick();
  std::string EscribeTerminal(const BatchTerminal& t);

private:
  // Writes the ticked rows; false when cancelled.
  bool WriteRows(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, const BatchTerminal& t,
                 std::vector<Refusal>& refusals);

  ZkHost host_;
  CatalogueWriterKind kind_;
};

}  // namespace marvek::zkteco

// What the windows that read time zones or access groups from one terminal
// share: the terminal panel, the list of what the terminal holds with a
// tick per row, the read (terminal locked throughout), and the update that
// stores the ticked rows in the catalogue row by row, cancellable, with a
// result per row; the lower grid shows the catalogue after each update.
// Each window supplies its columns, its terminal read and its row write.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ReaderTerminal.h"
#include "SeleccionarEstaciones.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

struct CatalogueReaderKind {
  std::string formName, caption, module, opcion, noAccessText;
  std::vector<std::string> columns;  // after "Sel", before "Status Proceso"
  std::string readingText;           // status while item n is read, n follows
  std::string readDoneText;
  std::string question;
  int concepto = 0;
  std::string auditPrefix;           // before the address and serial
  // One item read from the terminal: the row's values after "Sel"; none when the terminal does not give it.
  std::function<std::optional<std::vector<ui::Value>>(zkem::TCZKEM&, const zkem::TerminalIdentity&,
                                                     const ReaderTerminal&, int item)>
      readItem;
  std::function<int(const zkem::TerminalIdentity&)> itemCount;
  // Stores one ticked row; false when it failed (logged by it).
  std::function<bool(soci::session&, const std::vector<ui::Value>& row)> writeRow;
  std::function<void(soci::session&, ui::Grid&)> loadCatalogue;
  std::string catalogueFailure;  // the log text of a failed lower-grid load
};

class CatalogueReader : public ui::Form, public EstacionOpener {
public:
  CatalogueReader(ZkHost host, CatalogueReaderKind kind);

  ReaderTerminal terminal;
  ui::CheckBox* cbSel = nullptr;
  ui::Button* btnLeerTerminal = nullptr;
  ui::Grid* gcLista = nullptr;
  ui::Button* btnActualizarTerminales = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::Grid* gcCatalogo = nullptr;
  bool bCancelar = false;

  bool TraeEstacion(int estacion) override;
  void btnSeleccionaEstacionesClick();
  void CreaColumnas();
  void Lee();
  void btnActualizarTerminalesClick();
  int StatusColumn() const { return gcLista->ColumnCount() - 1; }

private:
  void ReadAll(zkem::TerminalConnection& connection, const zkem::TerminalIdentity& identity);
  void OpenCatalogue();

  ZkHost host_;
  CatalogueReaderKind kind_;
};

}  // namespace marvek::zkteco

/*
 * Runs a window that copies items from one terminal into the database, with the texts, columns and
 * data access supplied as a CatalogueReaderKind. Lee connects and ReadAll fills gcLista through
 * readItem; the update button then passes the ticked rows to writeRow and reloads the lower grid.
 * The grid itself carries the data between the two steps, so both depend on the tick being the
 * first column and the status the last. Both loops process window messages while they run, which
 * is how a click on Cancelar can reach the update through bCancelar.
 */
#include "CatalogueReader.h"

#include "Bitacora.h"
#include "TickList.h"

namespace marvek::zkteco {

// Members are initialised in declaration order, terminal before host_ and kind_, so it still sees
// host and kind.module before they are moved from. The body must use host_ and kind_, since the
// parameters are spent by then.
CatalogueReader::CatalogueReader(ZkHost host, CatalogueReaderKind kind)
    : ui::Form(kind.formName), terminal(*this, host, kind.module), host_(std::move(host)), kind_(std::move(kind)) {
  SetCaption(kind_.caption);
  SetWidth(1000);
  SetHeight(640);
  ui::Panel* bar = Add<ui::Panel>("pnlLectura", ui::Layout::Row);
  cbSel = bar->Add<ui::CheckBox>("cbSel", "Sel");
  cbSel->SetChecked(true);
  btnLeerTerminal = bar->Add<ui::Button>("btnLeerTerminal", "Leer de la terminal");
  gcLista = Add<ui::Grid>("gcLista");
  gcLista->SetStretch(true);
  ui::Panel* update = Add<ui::Panel>("pnlActualizar", ui::Layout::Row);
  btnActualizarTerminales = update->Add<ui::Button>("btnActualizarTerminales", "Actualizar");
  btnActualizarTerminales->SetHint("Actualiza la DB con los registros seleccionados");
  btnCancelar = update->Add<ui::Button>("btnCancelar", "Cancelar");
  gcCatalogo = Add<ui::Grid>("gcCatalogo");
  gcCatalogo->SetStretch(true);
  // ReaderTerminal does not create its status label. It has to be set before Lee, because Connect
  // writes to it without a null check.
  terminal.pnlStatus = Add<ui::Label>("pnlStatus");
  WireTicks(*cbSel, *gcLista);

  terminal.btnSeleccionaEstaciones->OnClick = [this] { btnSeleccionaEstacionesClick(); };
  btnLeerTerminal->OnClick = [this] {
    // ReadAll processes messages, so an enabled button could start a second read inside the first.
    btnLeerTerminal->SetEnabled(false);
    Lee();
    btnLeerTerminal->SetEnabled(true);
  };
  btnActualizarTerminales->OnClick = [this] { btnActualizarTerminalesClick(); };
  btnCancelar->OnClick = [this] { bCancelar = true; };

  // FormCreate
  terminal.LimpiaEtiquetas();
  CreaColumnas();
  if (!host_.state.ConnectDB()) {
    ui::MessageInformation("Error al conectarse con la Base de Datos", "Marvek Server");
    Close();
  }
}

bool CatalogueReader::TraeEstacion(int estacion) { return terminal.TraeEstacion(estacion); }

void CatalogueReader::btnSeleccionaEstacionesClick() {
  terminal.LimpiaEtiquetas();
  employees::OpenPicker(std::make_unique<TfrmSeleccionarEstaciones>(host_), kind_.opcion, *this,
                        terminal.btnSeleccionaEstaciones);
  // What was read from one terminal is never stored as another's.
  CreaColumnas();
}

// Clears the grid and lays out "Sel", the supplied columns and the status. StatusColumn() counts
// on the status being last: two supplied columns make four, with the status at index 3.
void CatalogueReader::CreaColumnas() {
  gcLista->Clear();
  gcLista->AddColumn({.name = "Sel", .caption = "Sel", .width = 40, .kind = ui::ColumnKind::Tick});
  for (const std::string& column : kind_.columns) gcLista->AddColumn({.name = column, .caption = column});
  gcLista->AddColumn({.name = "Status Proceso", .caption = "Status Proceso"});
}

void CatalogueReader::Lee() {
  zkem::TerminalConnection connection(host_.NewSdk());
  const auto identity = terminal.Connect(connection, kind_.noAccessText);
  // Connect has already told the user why. The list is not yet emptied, so the earlier reading
  // stays on screen.
  if (!identity) return;
  ui::WaitCursor wait;
  ui::ProcessMessages();
  CreaColumnas();
  try {
    ReadAll(connection, *identity);
  } catch (const std::exception& e) {
    terminal.LogReadFailure(e.what());
  }
  // Reached after a failed read as well, since the handler above does not rethrow.
  connection.End(false);
  SetAllTicks(*gcLista, cbSel->Checked());
  gcLista->FitColumns();
  if (gcLista->RowCount() > 0) gcLista->SetFocusedRow(0);
  terminal.pnlStatus->SetCaption(kind_.readDoneText);
}

// Items are numbered from 1, and one the terminal does not give is left out. Rows reach the grid
// together at the end, so an exception midway leaves it with headings and no rows.
void CatalogueReader::ReadAll(zkem::TerminalConnection& connection, const zkem::TerminalIdentity& identity) {
  connection.Lock();
  const int count = kind_.itemCount(identity);
  std::vector<std::vector<ui::Value>> rows;
  for (int n = 1; n <= count; ++n) {
    terminal.pnlStatus->SetCaption(kind_.readingText + std::to_string(n));
    ui::ProcessMessages();
    auto values = kind_.readItem(connection.Sdk(), identity, terminal, n);
    if (!values) continue;
    // Values {5, "A"} become {true, 5, "A", ""}: tick, data, empty status, matching CreaColumnas.
    std::vector<ui::Value> row = {true};
    row.insert(row.end(), values->begin(), values->end());
    row.emplace_back(std::string());
    rows.push_back(std::move(row));
  }
  // Items are read in key order, so the list is already ordered by key.
  gcLista->SetRows(std::move(rows));
}

void CatalogueReader::btnActualizarTerminalesClick() {
  const std::string title = "Marvek Server";
  if (gcLista->RowCount() == 0) return ui::MessageInformation("No hay registros por procesar", title);
  if (ui::AskYesNo(kind_.question + "\n\r¿Desea continuar?", title, ui::Answer::No, ui::MessageKind::Information) !=
      ui::Answer::Yes)
    return;
  ui::WaitCursor wait;
  btnActualizarTerminales->SetEnabled(false);
  ui::ProcessMessages();
  // A click on Cancelar between runs leaves the flag set, and would stop this run at its first
  // row.
  bCancelar = false;
  int processed = 0;
  const int total = gcLista->RowCount();
  for (int row = 0; row < total; ++row) {
    gcLista->SetCell(row, StatusColumn(), std::string());
    terminal.pnlStatus->SetCaption("Actualizando datos. Registro " + std::to_string(row + 1) + " de " +
                                   std::to_string(total));
    // Lets a pending click on Cancelar run its handler just before the flag is tested. Rows stored
    // before a cancellation are not undone.
    ui::ProcessMessages();
    if (bCancelar) {
      terminal.pnlStatus->SetCaption(std::to_string(processed) +
                                     " registros procesados, ¡ proceso cancelado por el usuario !");
      btnActualizarTerminales->SetEnabled(true);
      return;
    }
    if (!IsTicked(*gcLista, row)) continue;
    gcLista->SetCell(row, StatusColumn(), std::string("Actualizando..."));
    // Cuts off the tick and the status: of five cells, those at 1 to 3 go to writeRow.
    std::vector<ui::Value> values(gcLista->Row(row).begin() + 1, gcLista->Row(row).end() - 1);
    // A failed row is marked and left out of the count, and the loop moves on to the next.
    const bool ok = kind_.writeRow(host_.state.Session(), values);
    gcLista->SetCell(row, StatusColumn(), std::string(ok ? "Actualizado" : "Error al procesar"));
    if (ok) ++processed;
  }
  terminal.pnlStatus->SetCaption("Datos actualizados. " + std::to_string(processed) + " registros Procesados");
  // Recorded once the loop has run to its end; a cancelled update returns earlier and leaves no
  // audit entry.
  host_.state.RegBitacora(kind_.concepto, kind_.auditPrefix + terminal.lblIP->Caption() +
                                              " Serial: " + terminal.lblSerial->Caption());
  OpenCatalogue();
  btnActualizarTerminales->SetEnabled(true);
  gcLista->FitColumns();
}

// A failed reload goes to the log alone, so the status text about the update stays in view.
void CatalogueReader::OpenCatalogue() {
  try {
    kind_.loadCatalogue(host_.state.Session(), *gcCatalogo);
    if (gcCatalogo->RowCount() > 0) gcCatalogo->SetFocusedRow(0);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kind_.module, kind_.catalogueFailure, e.what()));
  }
}

}  // namespace marvek::zkteco

/*
 * Sends the ticked rows of a catalogue grid to a batch of terminals, with the texts, the loading
 * and the single-row write supplied as a CatalogueWriterKind. The button handler starts the batch,
 * which calls EscribeTerminal for a terminal; that opens and locks the connection and lets
 * WriteRows go through the grid. Results travel back as text for the terminal, while refused rows
 * are gathered in a list and also logged. Cancellation goes through batch.bCancelar, which
 * WriteRows tests between rows.
 */
#include "CatalogueWriter.h"

#include "Bitacora.h"
#include "TickList.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kTitle = "Marvek Server";
constexpr const char* kCancelled = "¡ Proceso cancelado por el usuario !";

}  // namespace

// Joins refusals with ", " and no comma before the first. An empty list would still give an error
// text, so EscribeTerminal calls this only when there is something to report.
std::string RefusalText(const std::vector<Refusal>& refusals) {
  std::string text;
  for (const Refusal& r : refusals)
    text += (text.empty() ? "" : ", ") + r.item + " (Código de Error: " + std::to_string(r.code) + ")";
  return "Error: la terminal rechazó " + text;
}

CatalogueWriter::CatalogueWriter(ZkHost host, CatalogueWriterKind kind)
    : ui::Form(kind.formName), batch(*this, host, kind.module, NetworkTerminals()), host_(std::move(host)),
      kind_(std::move(kind)) {
  SetCaption(kind_.caption);
  SetWidth(1000);
  SetHeight(640);
  cbSel = Add<ui::CheckBox>("cbSel", "Sel");
  cbSel->SetChecked(true);
  gcCatalogo = Add<ui::Grid>("gcCatalogo");
  gcCatalogo->SetStretch(true);
  btnActualizarTerminales = Add<ui::Button>("btnActualizarTerminales", "Actualizar Terminales");
  btnActualizarTerminales->OnClick = [this] { btnActualizarTerminalesClick(); };
  WireTicks(*cbSel, *gcCatalogo);

  // FormCreate
  if (!host_.state.ConnectDB()) return;
  try {
    kind_.loadCatalogue(host_.state.Session(), *gcCatalogo);
    // Inserted after loading, so the loader's own columns move one place right. WriteRows relies
    // on this when it skips cell 0.
    gcCatalogo->InsertColumn(0, {.name = "Sel", .caption = "Sel", .width = 40, .kind = ui::ColumnKind::Tick});
    SetAllTicks(*gcCatalogo, true);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kind_.module, "Error al leer la tabla de " + kind_.table, e.what()));
    // Removes a half-loaded grid that might lack its tick column; with no rows left, the button
    // handler refuses to run.
    gcCatalogo->Clear();
  }
  batch.InitDatos("Error al abrir la tabla de Terminales");
}

void CatalogueWriter::btnActualizarTerminalesClick() {
  if (ui::AskYesNo(kind_.question + "\r\n¿Desea continuar?", kTitle, ui::Answer::No, ui::MessageKind::Information) !=
      ui::Answer::Yes)
    return;
  if (gcCatalogo->RowCount() == 0) return ui::MessageInformation(kind_.emptyText, kTitle);
  if (batch.gcTerminales->RowCount() == 0) return ui::MessageInformation("No hay terminales en la DB", kTitle);
  const BatchOutcome outcome = batch.Run("Actualizando terminales...", *btnActualizarTerminales,
                                         [this](const BatchTerminal& t) { return EscribeTerminal(t); });
  // A cancelled or failed run returns before the audit entry below is made.
  if (outcome == BatchOutcome::Cancelled) return batch.Status(kCancelled);
  batch.gcTerminales->FitColumns();
  if (outcome == BatchOutcome::Failed) return;
  batch.Status("Proceso concluido");
  host_.state.RegBitacora(kind_.concepto, "");
}

// Returns the result text for one terminal. Standard exceptions are caught and turned into a
// failed result, so they do not escape into the batch run. The connection is declared outside the
// try block so that the handler can still end it.
std::string CatalogueWriter::EscribeTerminal(const BatchTerminal& t) {
  zkem::TerminalConnection connection(batch.NewSdk());
  try {
    const std::optional<int> key = batch.TraePassword(t.estacion);
    // Without a usable key no connection is attempted.
    if (!key) return zkem::OutcomeText(zkem::WriteOutcome::Failed);
    if (!connection.Open(t.ip, t.port, *key)) {
      batch.Status(zkem::WriterFailureText(connection.ErrorCode(), t.ip));
      EscribeBitacora(zkem::FailureLogLine(kind_.module, connection.ErrorCode(), t.estacion, t.ip));
      // A refused key is reported as a protected terminal, apart from other connection failures.
      return zkem::OutcomeText(connection.KeyRefused() ? zkem::WriteOutcome::Protected : zkem::WriteOutcome::Failed);
    }
    connection.Lock();
    if (!connection.HasAccessControl()) {
      connection.End(true);
      return zkem::OutcomeText(zkem::WriteOutcome::NoAccessControl);
    }
    // These five details are not asked for, so writeItem cannot count on them in the identity it
    // receives.
    const zkem::TerminalIdentity identity = connection.Identify({.versions = false, .cardFunction = false,
                                                                 .algorithm = false, .faces = false,
                                                                 .firmwareNumber = false});
    std::vector<Refusal> refusals;
    const bool finished = WriteRows(connection.Sdk(), identity, t, refusals);
    connection.End(true);
    // Cancellation outranks refusals in the result; rows refused before it are still found in the
    // log.
    if (!finished) return zkem::OutcomeText(zkem::WriteOutcome::Cancelled);
    return refusals.empty() ? zkem::OutcomeText(zkem::WriteOutcome::Done) : RefusalText(refusals);
  } catch (const std::exception& e) {
    connection.End(false);
    EscribeBitacora(BitacoraEvento({kind_.module, std::string("Error: ") + e.what()}));
    return zkem::OutcomeText(zkem::WriteOutcome::Failed);
  }
}

bool CatalogueWriter::WriteRows(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, const BatchTerminal& t,
                                std::vector<Refusal>& refusals) {
  const int total = gcCatalogo->RowCount();
  for (int row = 0; row < total; ++row) {
    ui::ProcessMessages();
    // Tested between rows, so a row already being written is finished first. Rows sent earlier
    // stay on the terminal.
    if (batch.bCancelar) {
      batch.Status(kCancelled);
      return false;
    }
    if (!IsTicked(*gcCatalogo, row)) continue;
    // This grid has no status column, so just the tick is cut off. The first remaining value
    // serves as the key in messages, so the catalogue needs at least one column.
    const std::vector<ui::Value> values(gcCatalogo->Row(row).begin() + 1, gcCatalogo->Row(row).end());
    const std::string key = ui::ValueText(values[0]);
    batch.Status(kind_.writingText + key + ", estación " + std::to_string(t.estacion) + " en " + t.ip + " registro " +
                 std::to_string(row + 1) + " de " + std::to_string(total));
    ui::ProcessMessages();
    const std::optional<bool> written = kind_.writeItem(sdk, identity, values);
    // Three outcomes meet here: no value means the row does not apply to this kind of terminal,
    // true means written, and false alone goes on to be recorded as a refusal.
    if (!written || *written) continue;
    int code = 0;
    // Asked for straight after the failed write, before another call to the terminal can replace
    // the code.
    sdk.GetLastError(code);
    refusals.push_back({kind_.itemName + " " + key, code});
    EscribeBitacora(BitacoraEvento({kind_.refusedLog, std::to_string(t.estacion), t.ip,
                                    kind_.itemName + " " + key, "Código de Error: " + std::to_string(code)}));
  }
  // True means the grid was gone through to the end, even if rows were refused.
  return true;
}

}  // namespace marvek::zkteco

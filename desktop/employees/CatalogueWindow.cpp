/*
 * Runs a catalogue screen from a CatalogueDefinition: it builds the controls, reads the table into
 * the list, and saves, deletes and exports. FormCreate loads the list through OpenData; after that
 * a change of the focused row reaches the form through RefreshData and the ShowRecord hook. Save
 * and delete take their key from FormKey, ask the table with Existe, and then write in a
 * transaction. These paths share the flag bEditing: while it is true, focus events of the grid
 * leave the form alone. The hooks belong to the derived window, so FormCreate must run after that
 * window is constructed.
 */
#include "CatalogueWindow.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "CatalogueColours.h"
#include "ConfirmedKey.h"
#include "MainMarvek.h"
#include "MainState.h"
#include "SqlCommand.h"
#include "Text.h"
#include "ToolkitGridExport.h"

namespace marvek::employees {

// The definition is kept by reference and must outlive the window. No hook is called here:
// ShowRecord and the others need the derived object, which does not exist yet while this
// constructor runs.
CatalogueWindow::CatalogueWindow(MainState& state, std::string className, std::string caption,
                                 const CatalogueDefinition& definition)
    : ui::Form(std::move(className)), state_(state), definition_(definition) {
  SetCaption(std::move(caption));
  SetDefaultCloseAction(ui::CloseAction::Free);
  SetLayout(ui::Layout::Row);
  ui::Panel* left = Add<ui::Panel>("pnlIzquierdo");
  left->SetWidth(460);
  ui::Panel* buttons = left->Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = buttons->Add<ui::Button>("btnNuevo", "Nuevo");
  btnNuevo->SetHint("Nuevo");
  btnGuardar = buttons->Add<ui::Button>("btnGuardar", "Guardar");
  btnGuardar->SetHint("Guardar");
  btnSuprimir = buttons->Add<ui::Button>("btnSuprimir", "Suprimir");
  btnSuprimir->SetHint("Suprimir");
  ui::Panel* keyRow = left->Add<ui::Panel>("pnlClave", ui::Layout::Row);
  keyRow->Add<ui::Label>("lblClaveTitulo", "Clave: ")->SetWidth(130);
  edClave = keyRow->Add<ui::NumberEdit>("edClave" + definition.keyName);
  edClave->SetWidth(80);
  lblClave = keyRow->Add<ui::Label>("lblClave" + definition.keyName);
  lblClave->SetStretch(true);
  pnlForm = left->Add<ui::Panel>("pnlForma");
  left->Add<ui::Panel>("pnlRelleno")->SetStretch(true);

  ui::Panel* right = Add<ui::Panel>("pnlLista");
  right->SetStretch(true);
  gcLista = right->Add<ui::Grid>(definition.grid);
  gcLista->SetStretch(true);
  ui::Panel* exports = right->Add<ui::Panel>("pnlExporta", ui::Layout::Row);
  btnExportaExcel = exports->Add<ui::Button>("btnExportaExcel", "Excel");
  btnExportaExcel->SetHint("Exporta Excel");
  btnExportaXML = exports->Add<ui::Button>("btnExportaXML", "XML");
  btnExportaXML->SetHint("Exporta XML");
  btnExportaTXT = exports->Add<ui::Button>("btnExportaTXT", "TXT");
  btnExportaTXT->SetHint("Exporta TXT");
  btnExportaHTML = exports->Add<ui::Button>("btnExportaHTML", "HTML");
  btnExportaHTML->SetHint("Exporta HTML");

  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  edClave->OnEnterKey = [this] { edClaveKeyDown(); };
  gcLista->OnFocusedRowChanged = [this] { gcListaFocusedRecordChanged(); };
  btnExportaExcel->OnClick = [this] { Export(&ExportaGridExcel); };
  btnExportaXML->OnClick = [this] { Export(&ExportaGridXML); };
  btnExportaTXT->OnClick = [this] { Export(&ExportaGridTXT); };
  btnExportaHTML->OnClick = [this] { Export(&ExportaGridHTML); };
}

CatalogueWindow::~CatalogueWindow() = default;

void CatalogueWindow::FormCreate() {
  edClave->SetValue(0);
  lblClave->SetCaption("");
  ClearOnOpen();
  // Filling the list moves the focus; with the flag up those events do not reach RefreshData.
  // OpenData restores the value it found, so the flag stays true until it is lowered at the end.
  bEditing = true;
  // Without a connection nothing is loaded and no event is written here. After a failed load the
  // log holds both the exception, written by OpenData, and this opening event.
  if (state_.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({definition_.log.openFailed.module, definition_.log.openFailed.message}));
  bEditing = false;
}

bool CatalogueWindow::OpenData() {
  SqlCommand query("Select ");
  for (std::size_t i = 0; i < definition_.list.size(); ++i) query << (i ? ", " : "") << definition_.list[i].column;
  query << " From " << definition_.table << " Order By " << definition_.keyColumn;
  // The earlier value is saved rather than assumed false, because FormCreate calls with the flag
  // already up. Success and failure both restore it.
  const bool editing = bEditing;
  bEditing = true;
  try {
    // The read comes before any change to the list, so a failed query leaves the rows already on
    // screen.
    const std::vector<DbRow> rows = query.Rows(state_.Session());
    SetListColumns(*gcLista, definition_.list);
    for (const DbRow& row : rows) gcLista->AddRow(row);
    gcLista->FitColumns();
    if (gcLista->RowCount() > 0) gcLista->SetFocusedRow(0);
    // The flag goes back before RefreshData, which fills the form once for the final focused row.
    bEditing = editing;
    RefreshData();
    return true;
  } catch (const std::exception& e) {
    bEditing = editing;
    LogError(definition_.log.openData, e);
    return false;
  }
}

void CatalogueWindow::RefreshData() {
  if (gcLista->RowCount() == 0) return;
  int row = gcLista->FocusedRow();
  // No focused row counts as the first one. Column 0 can be read as the key because the definition
  // must list the key first.
  if (row < 0) row = 0;
  const long long key = ui::ValueToInt(gcLista->Cell(row, 0));
  edClave->SetValue(static_cast<double>(key));
  lblClave->SetCaption(std::to_string(key));
  ShowRecord(row);
}

// Searches only the loaded rows. A hit moves the focus and the form follows through
// gcListaFocusedRecordChanged; a miss leaves the focus where it was. Pending window events run
// between rows, so RowCount is asked again on each turn.
bool CatalogueWindow::BuscaReg(int key) {
  for (int row = 0; row < gcLista->RowCount(); ++row) {
    ui::ProcessMessages();
    if (ui::ValueToInt(gcLista->Cell(row, 0)) == key) {
      gcLista->SetFocusedRow(row);
      return true;
    }
  }
  return false;
}

// With 41 as the highest key, Max gives 42 and the box shows 42. Emptying the key label matters:
// FormKey then falls back to the box, whereas a label left at 12 would send the save to record 12.
void CatalogueWindow::Nuevo() {
  const int proposed = Max();
  // A failed proposal leaves no key, so that a save asks for New again.
  edClave->SetValue(proposed > 0 ? proposed : 0);
  if (proposed < 0) ui::MessageError("Error al proponer la clave nueva, consulte la bitácora", "Marvek");
  lblClave->SetCaption("");
  ClearForNew();
}

// A check that throws counts as a refusal, so neither save nor delete goes on under a rule that
// could not be tested.
bool CatalogueWindow::Refused(const std::function<std::optional<std::string>()>& check) {
  try {
    const std::optional<std::string> refusal = check();
    if (refusal) ui::MessageInformation(*refusal, "Marvek");
    return refusal.has_value();
  } catch (const std::exception& e) {  // a check that reads the table may fail like any read
    LogError(definition_.log.exists, e);
    ui::MessageError("Error al leer la tabla " + definition_.table + ", consulte la bitácora", "Marvek");
    return true;
  }
}

std::optional<bool> CatalogueWindow::Existe(int key) {
  SqlCommand query;
  // Table and column names cannot be bound as parameters, so they come from the definition; the
  // key is bound.
  query << "Select Count(*) From " << definition_.table << " Where " << definition_.keyColumn << " = :Clave";
  query.Bind("Clave", key);
  try {
    return query.Scalar(state_.Session()) > 0;
  } catch (const std::exception& e) {
    LogError(definition_.log.exists, e);
    ui::MessageError("Error al leer la tabla " + definition_.table + ", consulte la bitácora", "Marvek");
    return std::nullopt;
  }
}

int CatalogueWindow::Max() {
  SqlCommand query;
  // COALESCE turns the null maximum of an empty table into 0, which makes 1 the first proposed
  // key.
  query << "Select COALESCE(Max(" << definition_.keyColumn << "),0) From " << definition_.table;
  try {
    return static_cast<int>(query.Scalar(state_.Session())) + 1;
  } catch (const std::exception& e) {
    LogError(definition_.log.max, e);
    return -1;
  }
}

bool CatalogueWindow::Insert(int key) {
  // Each column name is also its placeholder: table T with key K and one value A gives Insert Into
  // T (K, A) Values (:K, :A). FormValues must therefore leave out the key column and name no
  // column twice.
  const ColumnValues values = FormValues(false);
  SqlCommand insert;
  insert << "Insert Into " << definition_.table << " (" << definition_.keyColumn;
  for (const auto& [column, value] : values) insert << ", " << column;
  insert << ") Values (:" << definition_.keyColumn;
  for (const auto& [column, value] : values) insert << ", :" << column;
  insert << ")";
  insert.Bind(definition_.keyColumn, key);
  for (const auto& [column, value] : values) insert.BindValue(column, value);
  return Write({insert}, definition_.auditInsert, key, definition_.log.insert);
}

bool CatalogueWindow::Update(int key) {
  // FormValues must return at least one column here, or the statement would have an empty Set
  // list.
  const ColumnValues values = FormValues(true);
  SqlCommand update;
  update << "Update " << definition_.table << " Set ";
  for (std::size_t i = 0; i < values.size(); ++i) update << (i ? ", " : "") << values[i].first << " = :" << values[i].first;
  update << " Where " << definition_.keyColumn << " = :" << definition_.keyColumn;
  for (const auto& [column, value] : values) update.BindValue(column, value);
  update.Bind(definition_.keyColumn, key);
  return Write({update}, definition_.auditUpdate, key, definition_.log.update);
}

bool CatalogueWindow::Delete(int key) {
  std::vector<SqlCommand> commands = DependentDeletes(key);
  // The references are checked again by the delete itself, in its transaction: one added since the
  // question stops it instead of being orphaned.
  const SqlCommand remove = DeleteUnlessReferenced(definition_.table, definition_.keyColumn, definition_.references, key);
  try {
    // A transaction left by an exception before its commit is rolled back by the destructor, so
    // the dependent rows survive a failure of the last delete.
    soci::transaction tr(state_.Session());
    for (const SqlCommand& command : commands) command.Execute(state_.Session());
    if (remove.Execute(state_.Session()) == 0) {
      tr.rollback();  // referenced (or gone) meanwhile: its dependent rows stay too
      return false;
    }
    tr.commit();
  } catch (const std::exception& e) {
    LogError(definition_.log.remove, e);
    return false;
  }
  // Recorded after the commit, so a delete that was rolled back leaves no audit event.
  if (definition_.auditDelete > 0) state_.RegBitacora(definition_.auditDelete, "Clave: " + std::to_string(key));
  return true;
}

// Insert and Update both end here. The commit is inside the try, so a failing commit is logged
// under the caller's text and returns false without an audit event.
bool CatalogueWindow::Write(const std::vector<SqlCommand>& commands, int audit, int key, const LogText& log) {
  try {
    soci::transaction tr(state_.Session());
    for (const SqlCommand& command : commands) command.Execute(state_.Session());
    tr.commit();
  } catch (const std::exception& e) {
    LogError(log, e);
    return false;
  }
  if (audit > 0) state_.RegBitacora(audit, "Clave: " + std::to_string(key));
  return true;
}

// The label wins: with 12 in the label and 15 typed in the box the result is 12, so a typed number
// redirects no save or delete until Enter finds its row. A label without a number yields 0 and
// hands over to the box.
int CatalogueWindow::FormKey() const {
  const int shown = KeyOfText(lblClave->Caption());
  return shown != 0 ? shown : static_cast<int>(edClave->IntValue());
}

void CatalogueWindow::btnNuevoClick() {
  Nuevo();
  SetStatus("Editando nuevo registro");
}

void CatalogueWindow::btnGuardarClick() {
  const int key = FormKey();
  if (Refused([&] { return SaveRefusal(key); })) return;
  SetStatus("");
  if (key == 0) {
    ui::MessageInformation(definition_.texts.saveKeyZero, "Marvek");
    return;
  }
  if (Trim(DescriptionText()).empty()) {
    ui::MessageInformation("Falta la descripción", "Marvek");
    return;
  }
  // The table decides between insert and update, not the button pressed before.
  const std::optional<bool> exists = Existe(key);
  if (!exists) return;  // an unknown answer neither inserts nor updates
  if (!*exists) {
    if (!Insert(key)) {
      ui::MessageError(definition_.texts.insertFailed, "Marvek");
      return;
    }
    // The new row has to take its place in key order, so the list is read again. That focuses the
    // first row, and BuscaReg brings the focus back to the saved key.
    OpenData();
    BuscaReg(key);
  } else {
    if (!Update(key)) {
      ui::MessageError(definition_.texts.updateFailed, "Marvek");
      return;
    }
    UpdateListRow(key);
  }
  SetStatus("Se actualizarón los datos");
}

// Puts the form's values into the row's cells without a new read; columns the list does not have
// are skipped. The flag ends false whatever it was before, so call this only while it is down.
void CatalogueWindow::UpdateListRow(int key) {
  const int row = gcLista->FindRow(0, ui::Value(static_cast<long long>(key)));
  if (row < 0) return;
  bEditing = true;
  for (const auto& [column, value] : FormValues(true)) {
    const int c = ListColumnOf(column);
    if (c >= 0) gcLista->SetCell(row, c, value);
  }
  bEditing = false;
}

void CatalogueWindow::btnSuprimirClick() {
  const int key = FormKey();
  if (Refused([&] { return DeleteRefusal(key); })) return;
  if (key == 0) {
    ui::MessageInformation(definition_.texts.deleteKeyZero, "Marvek");
    return;
  }
  const std::optional<bool> exists = Existe(key);
  if (!exists) return;
  if (!*exists) {
    ui::MessageInformation(definition_.texts.deleteMissing, "Marvek");
    return;
  }
  // Checked before the question, so that nobody confirms a delete bound to be refused. The same
  // check after a failed Delete tells a reference added meanwhile from another failure.
  if (const auto inUse = InUse(key)) {
    ui::MessageInformation(*inUse, "Marvek");
    return;
  }
  if (ui::AskYesNo("¿Desea suprimir este registro de la DB?", "Marvek", ui::Answer::No,
                   ui::MessageKind::Information) != ui::Answer::Yes)
    return;
  if (!Delete(key)) {
    if (const auto inUse = InUse(key))
      ui::MessageInformation(*inUse, "Marvek");
    else
      ui::MessageError(definition_.texts.deleteFailed, definition_.texts.deleteFailedTitle);
    return;
  }
  const int row = gcLista->FindRow(0, ui::Value(static_cast<long long>(key)));
  // Removing the row can move the focus. The flag holds that event back, and RefreshData then
  // shows the row that ends up focused.
  bEditing = true;
  if (row >= 0) gcLista->DeleteRow(row);
  bEditing = false;
  SetStatus(definition_.texts.deleted);
  RefreshData();
}

std::optional<std::string> CatalogueWindow::InUse(int key) {
  try {
    return InUseRefusal(state_.Session(), definition_.references, key, definition_.texts.inUse);
  } catch (const std::exception& e) {
    LogError(definition_.log.exists, e);
    // References that cannot be read count as a reason to refuse, so the delete does not go ahead
    // on an unknown answer.
    return kUsoNoComprobado;
  }
}

void CatalogueWindow::edClaveKeyDown() { BuscaReg(static_cast<int>(edClave->IntValue())); }

void CatalogueWindow::gcListaFocusedRecordChanged() {
  if (!bEditing) RefreshData();
}

// Names are compared without regard to case. The index in the definition's list is also the column
// index in the grid.
int CatalogueWindow::ListColumnOf(const std::string& column) const {
  for (std::size_t i = 0; i < definition_.list.size(); ++i)
    if (EqualsNoCase(definition_.list[i].column, column)) return static_cast<int>(i);
  return -1;
}

const ui::Value& CatalogueWindow::FocusedCell(int row, const std::string& column) const {
  // Static because a reference is returned: a local value would be gone before the caller reads
  // it.
  static const ui::Value empty;
  const int c = ListColumnOf(column);
  return c < 0 ? empty : gcLista->Cell(row, c);
}

void CatalogueWindow::SetStatus(const std::string& text) {
  // The text is kept even when there is no main window, so StatusText answers in both cases.
  status_ = text;
  if (TfrmMainMarvek* main = TfrmMainMarvek::Instance()) main->dxStatusBar->SetPanelText(0, text);
}

void CatalogueWindow::ChangeColours(ui::Control& sample, int key, const LogText& failure) {
  if (!ChooseColours(sample)) return;
  const RowColours colours = SampleColours(sample);
  SqlCommand update;
  update << "Update " << definition_.table << " Set ";
  // The bytes pair with kColourColumns by position, so both must keep the same order. They are
  // bound as int so that they travel as numbers, not as characters.
  const std::uint8_t bytes[] = {colours.back.red, colours.back.green, colours.back.blue,
                                colours.font.red, colours.font.green, colours.font.blue};
  for (int i = 0; i < 6; ++i) {
    update << (i ? ", " : "") << kColourColumns[i] << " = :" << kColourColumns[i];
    update.Bind(kColourColumns[i], static_cast<int>(bytes[i]));
  }
  update << " Where " << definition_.keyColumn << " = :Clave";
  update.Bind("Clave", key);
  try {
    update.Write(state_.Session());
  } catch (const std::exception& e) {
    LogError(failure, e);
    ui::MessageError("Error al modificar el Color, consulte la bitácora", "Marvek");
  }
  // This is the position on screen, which differs from the row index in a sorted list. OpenData
  // focuses row 0; a record that stood fourth on screen is position 3 and is found again through
  // DisplayOrder()[3]. The reload also follows a failed update.
  const int position = gcLista->DisplayIndexOf(gcLista->FocusedRow());
  OpenData();
  if (position >= 0 && position < gcLista->RowCount()) gcLista->SetFocusedRow(gcLista->DisplayOrder()[position]);
}

void CatalogueWindow::LogError(const LogText& text, const std::exception& e) const {
  RegistraError(text.module, text.message, e.what());
}

// The four export buttons differ only in the function they pass; list and title are the same.
void CatalogueWindow::Export(void (*exporter)(const ui::Grid&, const std::string&)) {
  exporter(*gcLista, definition_.texts.exportTitle);
}

}  // namespace marvek::employees

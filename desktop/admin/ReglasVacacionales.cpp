/*
 * Edits a vacation rule as a grid of years and days and stores it as one master row with its
 * detail rows. TraeRegla fills the form from the database and Nuevo resets it with a proposed key;
 * saving, through SaveRule, replaces the stored table with the grid. Which rule the buttons act on
 * is decided by FormKey: the caption of lblClaveRegla holds the key of a loaded rule and wins over
 * the number in edClaveRegla. Progress texts go through SetStatus to the main window.
 */
#include "ReglasVacacionales.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "EditButtons.h"
#include "Clock.h"
#include "ConfirmedKey.h"
#include "MainStatus.h"
#include "MainState.h"
#include "ProgramImages.h"
#include "SeleccionarReglas.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::admin {
namespace {

constexpr const char* kTitle = "Marvek";
// A new rule starts with 40 rows of 7 days each; AjustaYear also gives the 7 days to rows it adds
// later.
constexpr int kDefaultYears = 40;
constexpr int kDefaultDays = 7;
// The column positions must follow the order of the AddColumn calls in the constructor, since
// cells are read and written by index.
constexpr int kYearColumn = 0;
constexpr int kDaysColumn = 1;

}  // namespace

TfrmReglasVacacionales::TfrmReglasVacacionales(MainState& state)
    : ui::Form("TfrmReglasVacacionales"), state_(state) {
  SetCaption("Reglas de Vacaciones");
  SetDefaultCloseAction(ui::CloseAction::Free);
  ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  const EditButtons edit = AddEditButtons(*top);
  btnNuevo = edit.btnNuevo;
  btnGuardar = edit.btnGuardar;
  btnSuprimir = edit.btnSuprimir;

  ui::Panel* key = Add<ui::Panel>("pnlClaveRegla", ui::Layout::Row);
  key->Add<ui::Label>("lblClaveReglaTitulo", "Clave: ")->SetWidth(130);
  edClaveRegla = key->Add<ui::NumberEdit>("edClaveRegla");
  edClaveRegla->SetWidth(80);
  btnBuscaRegla = key->Add<ui::Button>("btnBuscaRegla", "...");
  btnBuscaRegla->SetHint("Seleccionar Reglas de Vacaciones");
  lblClaveRegla = key->Add<ui::Label>("lblClaveRegla");
  ui::Panel* description = Add<ui::Panel>("pnlDescripcionRegla", ui::Layout::Row);
  description->Add<ui::Label>("lblDescripcionReglaTitulo", "Descripción: ")->SetWidth(130);
  edDescripcionRegla = description->Add<ui::Edit>("edDescripcionRegla");
  edDescripcionRegla->SetMaxLength(80);
  edDescripcionRegla->SetStretch(true);
  ui::Panel* spins = Add<ui::Panel>("pnlAplicar", ui::Layout::Row);
  spins->Add<ui::Label>("lblYears", "Años de servicio: ");
  edYears = spins->Add<ui::NumberEdit>("edYears");
  // The range bounds the number of grid rows that can be asked for; 0 leaves the grid empty.
  edYears->SetRange(0, 70);
  btnAplicarYears = spins->Add<ui::Button>("btnAplicarYears", "Aplicar");
  spins->Add<ui::Label>("lblDias", "Días: ");
  edDias = spins->Add<ui::NumberEdit>("edDias");
  edDias->SetRange(0, 140);
  btnAplicarDias = spins->Add<ui::Button>("btnAplicarDias", "Aplicar");

  gcReglas = Add<ui::Grid>("gcReglas");
  gcReglas->SetStretch(true);
  // Several rows can be marked so that btnAplicarDiasClick sets them in one step.
  gcReglas->SetMultiSelect(true);
  gcReglas->AddColumn({"Year", "Años de Trabajo", 120, true, false, ui::ColumnKind::Number});
  gcReglas->AddColumn({"Dias", "Días", 80, true, true, ui::ColumnKind::Number});

  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnBuscaRegla->OnClick = [this] { btnBuscaReglaClick(); };
  edClaveRegla->OnEnterKey = [this] { edClaveReglaKeyDown(); };
  btnAplicarYears->OnClick = [this] { btnAplicarYearsClick(); };
  btnAplicarDias->OnClick = [this] { btnAplicarDiasClick(); };
  FormCreate();
}

void TfrmReglasVacacionales::FormCreate() {
  edClaveRegla->SetValue(0);
  lblClaveRegla->SetCaption("");
  edDescripcionRegla->SetText("");
  state_.ConnectDB();
  edYears->SetValue(kDefaultYears);
  edDias->SetValue(kDefaultDays);
  CreaColumnas();
}

// Keeps the text for StatusText as well, so it can be read back even when there is no main window
// to show it.
void TfrmReglasVacacionales::SetStatus(const std::string& text) {
  status_ = text;
  ShowMainStatus(text);
}

void TfrmReglasVacacionales::CreaColumnas() {
  // Emptying the grid first is what resets the days: AjustaYear alone would keep the values of the
  // rows already there.
  gcReglas->ClearRows();
  AjustaYear(kDefaultYears);
}

// Brings the grid to the given number of years, removing or adding rows only at the end, so the
// days of the remaining years survive. From 40 rows, 25 drops years 26 to 40; a following 30 adds
// years 26 to 30 again, now with the default days.
void TfrmReglasVacacionales::AjustaYear(int numYears) {
  while (gcReglas->RowCount() > numYears) gcReglas->DeleteRow(gcReglas->RowCount() - 1);
  // The row count is read before the row is added, so the next year follows from it: with 25 rows
  // the new one is year 26.
  while (gcReglas->RowCount() < numYears)
    gcReglas->AddRow({static_cast<long long>(gcReglas->RowCount() + 1), static_cast<long long>(kDefaultDays)});
  // An empty grid has no row to focus, hence -1.
  gcReglas->SetFocusedRow(gcReglas->RowCount() > 0 ? 0 : -1);
}

void TfrmReglasVacacionales::btnAplicarYearsClick() {
  // The wait cursor lasts until the method returns.
  ui::WaitCursor wait;
  SetStatus("Procesando...");
  const int years = static_cast<int>(edYears->IntValue());
  AjustaYear(years);
  SetStatus("Se ajustó a " + std::to_string(years) + " años de servicio");
  SetActiveControl(gcReglas);
}

void TfrmReglasVacacionales::btnAplicarDiasClick() {
  // Touches only the selected rows; the change stays in the grid until the rule is saved.
  for (int row : gcReglas->SelectedRows()) gcReglas->SetCell(row, kDaysColumn, edDias->IntValue());
}

void TfrmReglasVacacionales::Nuevo() {
  // The number is only proposed, not reserved: no row is written until the rule is saved.
  edClaveRegla->SetValue(MaxRegla());
  // The blank caption marks the rule as not loaded, so FormKey falls back to the proposed number
  // instead of the previous rule's key.
  lblClaveRegla->SetCaption("");
  edDescripcionRegla->SetText("");
  SetActiveControl(edDescripcionRegla);
  CreaColumnas();
  edDias->SetValue(kDefaultDays);
  edYears->SetValue(kDefaultYears);
  btnAplicarYearsClick();
}

void TfrmReglasVacacionales::btnNuevoClick() {
  Nuevo();
  // Set after Nuevo, because Nuevo ends in btnAplicarYearsClick, which writes its own status text.
  SetStatus("Editando nuevo registro");
}

int TfrmReglasVacacionales::MaxRegla() {
  try {
    // Coalesce covers the empty table, where Max is null: the first key is 1. With keys 1, 2 and 5
    // the result is 6; gaps are not reused.
    employees::SqlCommand query("Select Coalesce(Max(ClaveRegla), 0) + 1 From ReglaVacacionalMaestro");
    return static_cast<int>(query.Scalar(state_.Session()));
  } catch (const std::exception& e) {
    RegistraError("Reglas Vacacionales", "Error al leer la tabla ReglaVacacionalMaestro", e.what());
    return -1;
  }
}

// Lets btnGuardarClick choose between insert and update, and btnSuprimirClick refuse a rule that
// is already gone.
bool TfrmReglasVacacionales::ExisteRegla(int claveRegla) {
  try {
    employees::SqlCommand query("Select count(*) From ReglaVacacionalMaestro Where ClaveRegla = :Clave");
    query.Bind("Clave", claveRegla);
    return query.Scalar(state_.Session()) > 0;
  } catch (const std::exception& e) {
    RegistraError("Reglas Vacacionales", "Error al leer la tabla ReglaVacacionalesMaestro", e.what());
    return false;
  }
}

// With 5 in the caption and 9 typed over it in the field, the result is 5: typing a number without
// Enter does not redirect a save or a deletion to another rule. With a blank caption it is 9.
int TfrmReglasVacacionales::FormKey() const {
  const int loaded = employees::KeyOfText(lblClaveRegla->Caption());
  return loaded != 0 ? loaded : static_cast<int>(edClaveRegla->IntValue());
}

void TfrmReglasVacacionales::btnGuardarClick() {
  const int key = FormKey();
  SetStatus("");
  if (key == 0) return ui::MessageInformation("Para registrar una nueva Regla de Vacaciones oprima el botón Nuevo", kTitle);
  if (Trim(edDescripcionRegla->Text()).empty()) return ui::MessageInformation("Falta la descripción", kTitle);
  // The database decides, not the way the form was filled. After a first save of a new rule the
  // caption is still blank, but the same number is found here and a second save becomes an update.
  if (!ExisteRegla(key)) {
    if (!InsertRegla(key))
      return ui::MessageError("Error al añadir la Regla de Vacaciones, consulte la bitácora", kTitle);
  } else if (!UpdateRegla(key)) {
    return ui::MessageError("Error al modificar la Regla de Vacaciones, consulte la bitácora", kTitle);
  }
  SetStatus("Se actualizarón los datos");
}

// Reports failure by exception, which InsertRegla and UpdateRegla catch and log. Leaving before
// the commit destroys the transaction object, which rolls back, so the old rule stays whole.
bool TfrmReglasVacacionales::SaveRule(int claveRegla, bool update) {
  soci::session& db = state_.Session();
  soci::transaction tr(db);
  employees::SqlCommand master(update ? "Update ReglaVacacionalMaestro Set DescripcionRegla = :Descripcion, "
                                        "Fecha = :Fecha Where ClaveRegla = :Clave"
                                      : "Insert Into ReglaVacacionalMaestro (ClaveRegla, DescripcionRegla, Fecha) "
                                        "Values (:Clave, :Descripcion, :Fecha)");
  // Both statements use the same three parameter names, so one set of binds serves insert and
  // update.
  master.Bind("Clave", claveRegla).Bind("Descripcion", edDescripcionRegla->Text()).Bind("Fecha", Now().ToTm());
  master.Execute(db);
  if (update) {
    // The old detail goes first and the whole grid is inserted again. A rule cut from 40 to 25
    // years would otherwise keep its years 26 to 40, and the remaining years would be stored twice
    // or collide.
    employees::SqlCommand clear("Delete From ReglaVacacionalDetalle Where ClaveRegla = :Clave");
    clear.Bind("Clave", claveRegla);
    clear.Execute(db);
  }
  for (int r = 0; r < gcReglas->RowCount(); ++r) {
    employees::SqlCommand detail(
        "Insert Into ReglaVacacionalDetalle (ClaveRegla, Antiguedad, Dias) Values (:Clave, :Antiguedad, :Dias)");
    detail.Bind("Clave", claveRegla)
        .Bind("Antiguedad", static_cast<int>(ui::ValueToInt(gcReglas->Cell(r, kYearColumn))))
        .Bind("Dias", static_cast<int>(ui::ValueToInt(gcReglas->Cell(r, kDaysColumn))));
    detail.Execute(db);
  }
  tr.commit();
  return true;
}

bool TfrmReglasVacacionales::InsertRegla(int claveRegla) {
  try {
    SaveRule(claveRegla, false);
  } catch (const std::exception& e) {
    RegistraError("Reglas de Vacaciones", "Error al actualizar la Regla de Vacaciones en la DB", e.what());
    return false;
  }
  // Recorded after SaveRule has committed, so a rule that was rolled back leaves no such entry.
  state_.RegBitacora(18, "Regla: " + std::to_string(claveRegla));
  return true;
}

bool TfrmReglasVacacionales::UpdateRegla(int claveRegla) {
  try {
    SaveRule(claveRegla, true);
  } catch (const std::exception& e) {
    RegistraError("Reglas de Vacaciones", "Error al modificar la Regla de Vacaciones en la DB", e.what());
    return false;
  }
  state_.RegBitacora(19, "Regla: " + std::to_string(claveRegla));
  return true;
}

bool TfrmReglasVacacionales::DeleteRegla(int claveRegla) {
  try {
    soci::session& db = state_.Session();
    soci::transaction tr(db);
    // Master and detail go in one transaction, so a failure in the second statement also brings
    // the master row back. Both share the parameter name and thus the bind.
    for (const char* sql : {"Delete From ReglaVacacionalMaestro Where ClaveRegla = :Clave",
                            "Delete From ReglaVacacionalDetalle Where ClaveRegla = :Clave"}) {
      employees::SqlCommand command(sql);
      command.Bind("Clave", claveRegla);
      command.Execute(db);
    }
    tr.commit();
  } catch (const std::exception& e) {
    RegistraError("Regla Vacacional", "Error al suprimir la Regla Vacacional", e.what());
    return false;
  }
  state_.RegBitacora(20, "Regla: " + std::to_string(claveRegla));
  return true;
}

void TfrmReglasVacacionales::btnSuprimirClick() {
  const int key = FormKey();
  if (key == 0) return ui::MessageInformation("Seleccione la Regla de Vacaciones que desea suprimir", kTitle);
  if (!ExisteRegla(key)) return ui::MessageInformation("La Regla de Vacaciones ya ha sido suprimida o no existe", kTitle);
  // No is the preselected answer, and anything but Yes leaves the rule alone.
  if (ui::AskYesNo("¿Desea suprimir este registro de la DB?", kTitle, ui::Answer::No) != ui::Answer::Yes) return;
  if (!DeleteRegla(key))
    return ui::MessageError("Error al suprimir la Regla de Vacaciones, consulte la bitácora", "Marvek Server");
  SetStatus("¡Se suprimió el la Regla de Vacaciones de la DB!");
  // Drops the deleted key from the caption, so a following save cannot refer to it through
  // FormKey.
  Nuevo();
}

// Runs both queries before changing any control: an unknown key or a failed read returns false and
// leaves the form on the rule it showed.
bool TfrmReglasVacacionales::TraeRegla(int claveRegla) {
  try {
    employees::SqlCommand master("Select DescripcionRegla From ReglaVacacionalMaestro Where ClaveRegla = :Clave");
    master.Bind("Clave", claveRegla);
    const std::vector<employees::DbRow> rows = master.Rows(state_.Session());
    if (rows.empty()) {
      ui::MessageInformation("La Regla de Vacaciones no ha sido registrada", kTitle);
      return false;
    }
    employees::SqlCommand detail(
        "Select Antiguedad, Dias From ReglaVacacionalDetalle Where ClaveRegla = :Clave Order By Antiguedad");
    detail.Bind("Clave", claveRegla);
    const std::vector<employees::DbRow> days = detail.Rows(state_.Session());
    // From here on FormKey answers with this key, whatever is typed in the field.
    lblClaveRegla->SetCaption(std::to_string(claveRegla));
    edClaveRegla->SetValue(claveRegla);
    edDescripcionRegla->SetText(ui::ValueText(rows.front().front()));
    gcReglas->ClearRows();
    // The years field follows the number of stored rows, so applying it unchanged neither adds nor
    // removes any.
    edYears->SetValue(static_cast<double>(days.size()));
    for (const employees::DbRow& d : days) gcReglas->AddRow({ui::ValueToInt(d[0]), ui::ValueToInt(d[1])});
    gcReglas->SetFocusedRow(gcReglas->RowCount() > 0 ? 0 : -1);
    return true;
  } catch (const std::exception& e) {
    RegistraError("Reglas de Vacaciones", "Error al leer las Reglas de Vacaciones", e.what());
    return false;
  }
}

// TraeRegla reports an unknown key itself, so its result is not needed here.
void TfrmReglasVacacionales::edClaveReglaKeyDown() { TraeRegla(static_cast<int>(edClaveRegla->IntValue())); }

void TfrmReglasVacacionales::btnBuscaReglaClick() {
  // The form is the opener; its TraeRegla override loads a rule by key.
  employees::OpenPicker(std::make_unique<employees::TfrmSeleccionarReglas>(state_), "ReglasVacacionales", *this, btnBuscaRegla);
}

}  // namespace marvek::admin

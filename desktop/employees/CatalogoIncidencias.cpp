/*
 * Defines the incidence catalogue's list and edit form, and moves a code's row between the
 * database and the controls. Showing a listed row copies its two texts from the grid, then reads
 * the full row by key; saving goes the other way, turning the controls into column and value
 * pairs. Limits, weekdays and colours travel as runs of columns, so the name arrays, the Select
 * and the control arrays must keep one order. Reserved codes are refused on save and on delete,
 * while the colours have their own path through a click on the sample panel.
 */
#include "CatalogoIncidencias.h"

#include "Bitacora.h"
#include "CatalogueColours.h"
#include "Clock.h"
#include "ConfirmedKey.h"
#include "IncidenceTypes.h"
#include "MainState.h"
#include "SqlCommand.h"

namespace marvek::employees {
namespace {

// Same order as Limits() and as values 4 to 8 of the Select in TraeIncidencia. FormValues pairs
// name and control by index, so index 1 stores the monthly limit in MaxMensual.
const char* const kLimitColumns[] = {"MaxAnual", "MaxMensual", "MaxQuincenal", "MaxSemanal", "MaxConsecutivos"};
// Monday first, as in dias and in values 9 to 15 of the Select; any other order would store one
// day's tick under another day.
const char* const kDayColumns[] = {"AplicaLunes",  "AplicaMartes", "AplicaMiercoles", "AplicaJueves",
                                   "AplicaViernes", "AplicaSabado", "AplicaDomingo"};
// Used both as captions and as endings of control names, such as cbDiasPermitidosLunes.
const char* const kDayNames[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};

}  // namespace

const CatalogueDefinition& CatalogoIncidenciasDefinition() {
  // Built once, on the first call, and then shared by reference. The closing block names the
  // tables that use a code, with their key columns; Asistencia has five of them, so a code can be
  // in use there through any one.
  static const CatalogueDefinition definition{
      "CatalogoIncidencias",
      "ClaveIncidencia",
      "Incidencia",
      "gcCatalogoIncidencias",
      WithHiddenColours({{"ClaveIncidencia", "Clave"},
       {"DescripcionIncidencia", "Descripción"},
       {"DescripcionIncidenciaCorta", "Descripción Corta"}}),
      26,
      27,
      28,
      {"Para registrar una nueva Incidencia oprima el botón Nuevo",
       "Error al añadir en el Catálogo de Incidencias, consulte la bitácora",
       "Error al modificar el Catálogo de Incidencias, consulte la bitácora",
       "Seleccione la Incidencia que desea suprimir", "La Incidencia ya ha sido suprimida o no existe",
       "Error al suprimir del Catálogo de Incidencias, consulte la bitácora", "¡Se suprimió la Incidencia de la DB!",
       "Marvek", "No se puede suprimir la incidencia, la usan: ", "Marvek Catálogo de Incidencias"},
      {{"Catálogo de Incidencias", "Error al leer la tabla del Catálogo de Incidencias"},
       {"Marvek", "Error al abrir la tabla del Catálogo de Incidencias"},
       {"Catálogo de Incidencias", "Error al leer la tabla del Catálogo de Incidencias"},
       {"Catálogo de Incidencias", "Error al leer la tabla del Catálogo de Incidencias"},
       {"Catálogo de Incidencias", "Error al añadir en el Catálogo de Incidencias"},
       {"Catálogo de Incidencias", "Error al modificar el Catálogo de Incidencias"},
       {"Catálogo de Incidencias", "Error al suprimir del Catálogo de Incidencias"}},
      {{"Incidencias", {"ClaveIncidencia"}, "incidencias aplicadas a empleados"},
       {"Asistencia",
        {"ClaveIncidencia_1", "ClaveIncidencia_2", "ClaveIncidencia_3", "ClaveIncidencia_4", "ClaveIncidencia_5"},
        "días de asistencia"}}};
  return definition;
}

TfraCatalogoIncidencias::TfraCatalogoIncidencias(MainState& state)
    : CatalogueWindow(state, "TfraCatalogoIncidencias", "Catálogo de Incidencias", CatalogoIncidenciasDefinition()) {
  // Adds a labelled row and returns its panel, so that the caller can chain the edit control onto
  // it; the fixed label width lines the edits up.
  auto addRow = [this](ui::Control& parent, const std::string& name, const char* caption) {
    ui::Panel* row = parent.Add<ui::Panel>("pnl" + name, ui::Layout::Row);
    row->Add<ui::Label>("lbl" + name, caption)->SetWidth(130);
    return row;
  };
  edDescripcionIncidencia = addRow(*pnlForm, "edDescripcionIncidencia", "Descripción: ")
                                ->Add<ui::Edit>("edDescripcionIncidencia");
  edDescripcionIncidencia->SetStretch(true);
  edDescripcionIncidenciaCorta = addRow(*pnlForm, "edDescripcionIncidenciaCorta", "Desc. Corta: ")
                                     ->Add<ui::Edit>("edDescripcionIncidenciaCorta");
  edDescripcionIncidenciaCorta->SetStretch(true);
  // Copies the first five types, so the list must hold at least five. An item's position is the
  // number stored in Tipo, so a change of order would change the meaning of saved rows.
  std::vector<std::string> types(TiposIncidencia().begin(), TiposIncidencia().begin() + 5);
  cbTipo = addRow(*pnlForm, "cbTipo", "Tipo: ")->Add<ui::ComboBox>("cbTipo", types);
  cbTipo->SetItemIndex(0);
  cbConGoceDeSueldo = pnlForm->Add<ui::CheckBox>("cbConGoceDeSueldo", "Con goce de sueldo");
  pnlColor = pnlForm->Add<ui::Panel>("pnlColor");
  pnlColor->SetCaption("Color");
  pnlColor->SetHeight(40);
  // Empty braces take the defaults of RowColours, white behind black text.
  ShowColours(*pnlColor, {});

  ui::Panel* rules = pnlForm->Add<ui::Panel>("pnlReglasYDias", ui::Layout::Row);
  ui::GroupBox* gbReglas = rules->Add<ui::GroupBox>("gbReglas", "Reglas");
  // Each entry holds the address of a member pointer, so the loop below both creates the control
  // and fills the member. The maximum bounds the edit: the weekly limit, for example, accepts 0 to
  // 7.
  const struct {
    ui::NumberEdit** edit;
    const char* name;
    const char* after;
    int maximum;
  } limits[] = {{&seMaxAnual, "seMaxAnual", " al año", 365},
                {&seMaxMensual, "seMaxMensual", " al mes", 31},
                {&seMaxQuincenal, "seMaxQuincenal", " a la quincena", 15},
                {&seMaxSemanal, "seMaxSemanal", " a la semana", 7},
                {&seMaxConsecutivos, "seMaxConsecutivos", " consecutivas", 100}};
  for (const auto& l : limits) {
    ui::Panel* row = gbReglas->Add<ui::Panel>(std::string("pnl") + l.name, ui::Layout::Row);
    row->Add<ui::Label>(std::string("lbl") + l.name, "Máximo ");
    *l.edit = row->Add<ui::NumberEdit>(l.name);
    (*l.edit)->SetRange(0, l.maximum);
    (*l.edit)->SetWidth(60);
    row->Add<ui::Label>(std::string("lbl") + l.name + "Unidad", l.after);
  }
  cbDiasPermitidos = rules->Add<ui::GroupBox>("cbDiasPermitidos", " Días Permitidos");
  for (int i = 0; i < 7; ++i) {
    dias[i] = cbDiasPermitidos->Add<ui::CheckBox>(std::string("cbDiasPermitidos") + kDayNames[i], kDayNames[i]);
    dias[i]->SetChecked(true);
  }

  // The grid hands over only cell and style; the colours come from the row's hidden colour
  // columns.
  gcLista->OnCustomDrawCell = [this](int row, int column, ui::CellStyle& style) {
    PaintShortDescription(*gcLista, row, column, style);
  };
  pnlColor->OnClick = [this] { pnlColorClick(); };
  // Comes last, when the controls and handlers exist. In this constructor body virtual calls
  // already reach this class's overrides, which use those controls.
  FormCreate();
}

// Builds a new array of the same five control pointers on each call, so setting a value through it
// changes the real control.
std::array<ui::NumberEdit*, 5> TfraCatalogoIncidencias::Limits() const {
  return {seMaxAnual, seMaxMensual, seMaxQuincenal, seMaxSemanal, seMaxConsecutivos};
}

void TfraCatalogoIncidencias::ClearOnOpen() {
  edDescripcionIncidencia->SetText("");
  edDescripcionIncidenciaCorta->SetText("");
}

// The two texts come from the grid first, so they still show if the full read by key fails. Column
// 0 of the list is the key.
void TfraCatalogoIncidencias::ShowRecord(int row) {
  edDescripcionIncidencia->SetText(ui::ValueText(FocusedCell(row, "DescripcionIncidencia")));
  edDescripcionIncidenciaCorta->SetText(ui::ValueText(FocusedCell(row, "DescripcionIncidenciaCorta")));
  TraeIncidencia(static_cast<int>(ui::ValueToInt(gcLista->Cell(row, 0))));
}

// Reads by position: 0 and 1 are the texts, 2 the type, 3 the paid flag, 4 to 8 the limits, 9 to
// 15 the weekdays and 16 to 21 the colours. A column added in the middle of the Select shifts
// every index after it.
bool TfraCatalogoIncidencias::TraeIncidencia(int key) {
  SqlCommand query(
      "Select DescripcionIncidencia, DescripcionIncidenciaCorta, Tipo, ConGoceDeSueldo, MaxAnual, MaxMensual, "
      "MaxQuincenal, MaxSemanal, MaxConsecutivos, AplicaLunes, AplicaMartes, AplicaMiercoles, AplicaJueves, "
      "AplicaViernes, AplicaSabado, AplicaDomingo, Red, Green, Blue, FontRed, FontGreen, FontBlue "
      "From CatalogoIncidencias Where ClaveIncidencia = :Clave");
  query.Bind("Clave", key);
  std::vector<DbRow> rows;
  try {
    rows = query.Rows(State().Session());
  } catch (const std::exception& e) {
    // A failed read is logged and reported as false, with the controls left as they were, since
    // none is touched before the row is in hand.
    RegistraError("Catálogo de Incidencias", "Error al leer la tabla CatalogoIncidencias", e.what());
    return false;
  }
  if (rows.empty()) return false;
  const DbRow& r = rows.front();
  lblClave->SetCaption(std::to_string(key));
  edClave->SetValue(key);
  edDescripcionIncidencia->SetText(ui::ValueText(r[0]));
  edDescripcionIncidenciaCorta->SetText(ui::ValueText(r[1]));
  // A type outside the list (the vacation code's) shows no type.
  cbTipo->SetItemIndex(static_cast<int>(ui::ValueToInt(r[2])));
  cbConGoceDeSueldo->SetChecked(ui::ValueToInt(r[3]) == 1);
  for (int i = 0; i < 5; ++i) Limits()[i]->SetValue(static_cast<double>(ui::ValueToInt(r[4 + i])));
  // Only a stored 1 ticks the day; 0 or another number clears it.
  for (int i = 0; i < 7; ++i) dias[i]->SetChecked(ui::ValueToInt(r[9 + i]) == 1);
  ShowColours(*pnlColor, ColoursOfValues(r[16], r[17], r[18], r[19], r[20], r[21]));
  return true;
}

// Zeroes the limits through the pointers from Limits(), so values of the record shown before don't
// carry over into the new one.
void TfraCatalogoIncidencias::ClearForNew() {
  edDescripcionIncidencia->SetText("");
  edDescripcionIncidenciaCorta->SetText("");
  for (ui::NumberEdit* limit : Limits()) limit->SetValue(0);
  // A new code is usable on every weekday, in black on white, until the operator says otherwise.
  for (ui::CheckBox* day : dias) day->SetChecked(true);
  ShowColours(*pnlColor, {ui::kWhite, ui::kBlack});
}

// Gives the pairs of column and value to store. The key is not among them, and Fecha is added only
// for an update.
ColumnValues TfraCatalogoIncidencias::FormValues(bool forUpdate) const {
  const auto whole = [](long long v) { return ui::Value(v); };
  ColumnValues values = {{"DescripcionIncidencia", edDescripcionIncidencia->Text()},
                         {"DescripcionIncidenciaCorta", edDescripcionIncidenciaCorta->Text()},
                         {"Tipo", whole(std::max(cbTipo->ItemIndex(), 0))},
                         {"ConGoceDeSueldo", whole(cbConGoceDeSueldo->Checked() ? 1 : 0)}};
  for (int i = 0; i < 5; ++i) values.emplace_back(kLimitColumns[i], whole(Limits()[i]->IntValue()));
  for (int i = 0; i < 7; ++i) values.emplace_back(kDayColumns[i], whole(dias[i]->Checked() ? 1 : 0));
  const RowColours colours = SampleColours(*pnlColor);
  // Laid out in the order of kColourColumns, background first and text second, because the loop
  // below pairs them by index.
  const std::uint8_t bytes[] = {colours.back.red, colours.back.green, colours.back.blue,
                                colours.font.red, colours.font.green, colours.font.blue};
  for (int i = 0; i < 6; ++i) values.emplace_back(kColourColumns[i], whole(bytes[i]));
  if (forUpdate) {
    const DateTime now = Now();
    const std::tm t = now.ToTm();
    // std::tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 becomes
    // January 2025.
    values.emplace_back("Fecha", ui::Moment{{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday}, {t.tm_hour, t.tm_min, t.tm_sec}});
  }
  return values;
}

// A returned text is the reason for refusing; nullopt lets the save go on.
std::optional<std::string> TfraCatalogoIncidencias::SaveRefusal(int key) {
  if (IsReservedIncidence(key)) return std::string("Esta incidencia es de uso interno y no puede ser modificada");
  return std::nullopt;
}

std::optional<std::string> TfraCatalogoIncidencias::DeleteRefusal(int key) {
  if (IsReservedIncidence(key)) return std::string("Esta incidencia es de uso interno y no puede ser suprimida");
  return std::nullopt;
}

// Works on the key in the label, not the one in the edit box, so it needs a record already shown.
// Reserved codes are not turned away here, unlike in SaveRefusal.
void TfraCatalogoIncidencias::pnlColorClick() {
  const int key = KeyOfText(lblClave->Caption());
  if (key == 0) {
    ui::ShowMessage("Guarde primero la incidencia");
    return;
  }
  // Holds three outcomes: no value when existence could not be established, false when the row is
  // gone, true when it is there. Only the last goes on to the colour change.
  const std::optional<bool> exists = Existe(key);
  if (!exists || !*exists) return;
  ChangeColours(*pnlColor, key, {"Catálogo de Incidencias", "Error al modificar el Color en la DB"});
}

}  // namespace marvek::employees

/*
 * Builds the department form and gives the catalogue window what it asks of a page: showing a row,
 * emptying the boxes, the column values and the reason to refuse a save. Parent and head are
 * confirmed keys: a number typed or picked goes to LookupParent or LookupHead, which confirm it
 * with its description, clear it, or leave it and show a message. ShowRecord sends stored keys
 * down the same path with operatorChoice false, so old data is not judged like a new choice.
 * TraeColor reads hierarchy type and colours from the table into the combo box and the colour
 * panel, and FormValues takes them back from those controls.
 */
#include "Departamentos.h"

#include <set>

#include "Bitacora.h"
#include "CatalogueColours.h"
#include "CataloguePickers.h"
#include "FiltrarPorEmpleado.h"
#include "MainState.h"
#include "Scope.h"
#include "SeleccionarEmpleados.h"
#include "SqlCommand.h"

namespace marvek::employees {
namespace {

// Shared by LookupParent, which shows it when the operator chooses a parent, and SaveRefusal,
// which returns it at a save.
const char* const kCycle = "Un departamento no puede depender de sí mismo ni de uno de sus subordinados";

}  // namespace

// The definition is a function-local static: it is built at the first call and lives until the
// program ends, so the reference can be kept. The last list pairs each table and column that
// refers to a department with the words for it: employees through ClaveDepartamento, and child
// departments through ClavePadre of this same table.
const CatalogueDefinition& DepartamentosDefinition() {
  static const CatalogueDefinition definition{
      "Departamentos",
      "ClaveDepartamento",
      "Departamento",
      "gcDepartamentos",
      WithHiddenColours({{"ClaveDepartamento", "Clave"},
       {"DescripcionDepartamento", "Descripción"},
       {"DescripcionDepartamentoCorta", "Descripción Corta"},
       {"CuentaContable", "Cuenta Contable"},
       {"ClavePadre", "Clave Padre"},
       {"Titular", "Jefe o Responsable"}}),
      29,
      30,
      31,
      {"Para registrar un nuevo Departamento oprima el botón Nuevo",
       "Error al añadir el departamento, consulte la bitácora",
       "Error al modificar el departamento, consulte la bitácora", "Seleccione el departamento que desea suprimir",
       "El departamento ya ha sido suprimido o no existe", "Error al suprimir el departamento, consulte la bitácora",
       "¡Se suprimió el departamento de la DB!", "Marvek", "No se puede suprimir el departamento, lo usan: ",
       "Marvek Departamentos"},
      {{"Departamentos", "Error al leer la tabla de Departamentos"},
       {"Marvek", "Error al abrir la tabla de Departamentos"},
       {"Departamentos", "Error al leer la tabla Departamentos"},
       {"Departamentos", "Error al leer la tabla Departamentos"},
       {"Departamentos", "Error al actualizar el Departamento en la DB"},
       {"Departamentos", "Error al modificar el departamento en la DB"},
       {"Departamentos", "Error al suprimir el departamento"}},
      {{"Empleados", {"ClaveDepartamento"}, "empleados"},
       {"Departamentos", {"ClavePadre"}, "departamentos que dependen de él"}}};
  return definition;
}

TfraDepartamentos::TfraDepartamentos(MainState& state)
    : CatalogueWindow(state, "TfraDepartamentos", "Departamentos", DepartamentosDefinition()) {
  // The name serves three controls: "edCuentaContable" gives the panel "pnledCuentaContable", the
  // label "lbledCuentaContable" and the edit itself. The fixed label width lines the boxes up, and
  // the edit takes the rest of the row.
  auto addText = [this](const char* name, const char* caption) {
    ui::Panel* row = pnlForm->Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
    row->Add<ui::Label>(std::string("lbl") + name, caption)->SetWidth(130);
    auto* edit = row->Add<ui::Edit>(name);
    edit->SetStretch(true);
    return edit;
  };
  edDescripcionDepartamento = addText("edDescripcionDepartamento", "Descripción: ");
  edDescripcionDepartamentoCorta = addText("edDescripcionDepartamentoCorta", "Desc. Corta: ");
  edCuentaContable = addText("edCuentaContable", "Cuenta Contable: ");

  ui::GroupBox* gbJefe = pnlForm->Add<ui::GroupBox>("gbJefe", "Jefe o Responsable");
  jefe = AddConfirmedKeyGroup(*gbJefe, "Clave: ", "edClaveEmpleado", "sbSeleccionaEmpleado", "Seleccionar Empleado",
                              "lblClaveEmpleado", "lblNombre");
  // Added to the parent of the selection button, so that both ways of finding an employee sit side
  // by side.
  btnFiltrarPorEmpleado = jefe.sbSelecciona->Parent()->Add<ui::Button>("btnFiltrarPorEmpleado", "Buscar");
  btnFiltrarPorEmpleado->SetHint("Filtrar por Empleado");

  ui::GroupBox* gbJerarquia = pnlForm->Add<ui::GroupBox>("gbJerarquia", "Jerarquía");
  ui::Panel* tipo = gbJerarquia->Add<ui::Panel>("pnlJerarquia", ui::Layout::Row);
  tipo->Add<ui::Label>("lblJerarquia", "Tipo: ")->SetWidth(130);
  // The position in this list is the number stored in Jerarquia: 0 Dependiente, 1 Directa, 2 La
  // más alta. Reordering the items would change the meaning of stored rows, and
  // cbJerarquiaPropertiesChange tests for 2.
  cbJerarquia = tipo->Add<ui::ComboBox>("cbJerarquia", std::vector<std::string>{"Dependiente", "Directa", "La más alta"});
  cbJerarquia->SetItemIndex(0);
  pnlClavePadre = gbJerarquia->Add<ui::Panel>("pnlClavePadre");
  padre = AddConfirmedKeyGroup(*pnlClavePadre, "Clave: ", "edClavePadre", "sbSeleccionaDepartamentoPadre",
                               "Seleccionar el Departamento Padre", "lblClaveDepartamentoPadre",
                               "lblDescripcionDepartamentoPadre");

  pnlColor = pnlForm->Add<ui::Panel>("pnlColor");
  pnlColor->SetCaption("Color");
  pnlColor->SetHeight(40);
  ShowColours(*pnlColor, {});

  gcLista->OnCustomDrawCell = [this](int row, int column, ui::CellStyle& style) {
    PaintShortDescription(*gcLista, row, column, style);
  };
  // Keys entered in the boxes count as the operator's choice, hence true here and in
  // TraeDepartamentoPadre: the cycle and scope checks apply and may answer with a message.
  jefe.OnLookup([this](int key) { return LookupHead(key, true); });
  padre.OnLookup([this](int key) { return TraeDepartamentoPadre(key); });
  cbJerarquia->OnChange = [this] { cbJerarquiaPropertiesChange(); };
  pnlColor->OnClick = [this] { pnlColorClick(); };
  jefe.sbSelecciona->OnClick = [this] { sbSeleccionaEmpleadoClick(); };
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  padre.sbSelecciona->OnClick = [this] { sbSeleccionaDepartamentoPadreClick(); };
  // Runs last, when the control pointers are set and the handlers are attached.
  FormCreate();
}

// Fills the form in a fixed order: texts, the two key numbers, their look-ups, then SettleKeys,
// which has to follow the look-ups because it settles what they left behind. Hierarchy type and
// colours do not come from the named cells but from a query of their own in TraeColor.
void TfraDepartamentos::ShowRecord(int row) {
  edDescripcionDepartamento->SetText(ui::ValueText(FocusedCell(row, "DescripcionDepartamento")));
  edDescripcionDepartamentoCorta->SetText(ui::ValueText(FocusedCell(row, "DescripcionDepartamentoCorta")));
  edCuentaContable->SetText(ui::ValueText(FocusedCell(row, "CuentaContable")));
  const int parent = static_cast<int>(ui::ValueToInt(FocusedCell(row, "ClavePadre")));
  const int head = static_cast<int>(ui::ValueToInt(FocusedCell(row, "Titular")));
  padre.edClave->SetValue(parent);
  jefe.edClave->SetValue(head);
  LookupParent(parent, false);
  LookupHead(head, false);
  // A stored key the look-up could not confirm is the record's, not a number to look up at a save.
  SettleKeys({&padre, &jefe});
  // The first column of the list is ClaveDepartamento, the key TraeColor needs.
  TraeColor(static_cast<int>(ui::ValueToInt(gcLista->Cell(row, 0))));
}

void TfraDepartamentos::ClearForNew() {
  edDescripcionDepartamento->SetText("");
  edDescripcionDepartamentoCorta->SetText("");
  edCuentaContable->SetText("");
  padre.edClave->SetValue(0);
  padre.Clear();
  jefe.Clear();
  // The head's box keeps the last department's number: a new department does not take it.
  SettleKeys({&padre, &jefe});
}

// The flag for insert or update is ignored: both write the same columns. The key itself is not
// among them.
ColumnValues TfraDepartamentos::FormValues(bool) const {
  // The panel is the form's store for the two colours, so what is saved is what it shows at that
  // moment.
  const RowColours colours = SampleColours(*pnlColor);
  const auto byte = [](std::uint8_t b) { return ui::Value(static_cast<long long>(b)); };
  return {{"DescripcionDepartamento", edDescripcionDepartamento->Text()},
          {"DescripcionDepartamentoCorta", edDescripcionDepartamentoCorta->Text()},
          {"CuentaContable", edCuentaContable->Text()},
          {"ClavePadre", static_cast<long long>(padre.Key())},
          {"Titular", static_cast<long long>(jefe.Key())},
          {"Jerarquia", static_cast<long long>(std::max(cbJerarquia->ItemIndex(), 0))},
          {"Red", byte(colours.back.red)},
          {"Green", byte(colours.back.green)},
          {"Blue", byte(colours.back.blue)},
          {"FontRed", byte(colours.font.red)},
          {"FontGreen", byte(colours.font.green)},
          {"FontBlue", byte(colours.font.blue)}};
}

// Returns the first reason against the save, or nullopt to let it go on. The head is tested before
// the parent, and the cycle last, because it needs a confirmed parent key.
std::optional<std::string> TfraDepartamentos::SaveRefusal(int key) {
  // Keys typed without Enter are looked up now; these look-ups only empty
  // the description of an unknown key, so the refusal names it.
  const auto unknown = [](const ConfirmedKeyGroup& g, const char* what) {
    return std::string("La clave ") + what + std::to_string(g.edClave->IntValue()) + " no ha sido registrada";
  };
  if (!jefe.ConfirmPending()) return unknown(jefe, "de Empleado ");
  if (!padre.ConfirmPending()) return unknown(padre, "de departamento ");
  // Tested again although LookupParent did so: the chain is read afresh from the table and may
  // have changed since, and a parent loaded by ShowRecord was not tested at all. A department with
  // key 0 has no row yet, so nothing can depend on it.
  if (key != 0 && padre.Key() != 0 && MakesCycle(key, padre.Key())) return std::string(kCycle);
  return std::nullopt;
}

// Climbs from the proposed parent through ClavePadre until it meets the key or the chain ends. If
// 5 depends on 3 and 3 on 1, giving 1 the parent 5 visits 5, 3, 1 and returns true. A department
// proposed as its own parent is found in the first round.
bool TfraDepartamentos::MakesCycle(int key, int parent) {
  std::set<int> seen;  // stored data may already hold a loop
  // The insert fails on a department already visited, which ends the walk when the stored chain
  // loops without passing through the key; the answer is then false.
  for (int current = parent; current != 0 && seen.insert(current).second;) {
    if (current == key) return true;
    SqlCommand step("Select ClavePadre From Departamentos Where ClaveDepartamento = :Clave");
    step.Bind("Clave", current);
    const std::vector<DbRow> rows = step.Rows(State().Session());
    // A parent without a row ends the chain just as parent 0 does.
    current = rows.empty() ? 0 : static_cast<int>(ui::ValueToInt(rows.front().front()));
  }
  return false;
}

// Writes the error to the log and shows it to the operator; the look-ups then return false instead
// of letting the exception out.
void TfraDepartamentos::LogLookupError(const std::exception& e) const {
  RegistraError("Departamentos", "Error al leer la tabla Departamentos", e.what());
  ui::MessageError(std::string("Error al leer la tabla Departamentos: ") + e.what(), "Marvek");
}

bool TfraDepartamentos::TraeDepartamentoPadre(int aClaveDepartamento) { return LookupParent(aClaveDepartamento, true); }

// Returns true only when the parent was found and confirmed. Key 0 means no parent and clears the
// group without a query; an unknown key clears it too. A refused cycle or a failed read leaves the
// group as it was.
bool TfraDepartamentos::LookupParent(int key, bool operatorChoice) {
  if (key == 0) {
    padre.Clear();
    return false;
  }
  try {
    // Skipped for stored keys, so a record whose chain already loops can still be opened.
    if (operatorChoice && MakesCycle(FormKey(), key)) {
      ui::MessageInformation(kCycle, "Marvek");
      return false;
    }
    SqlCommand query("Select DescripcionDepartamento From Departamentos Where ClaveDepartamento = :Clave");
    query.Bind("Clave", key);
    const std::vector<DbRow> rows = query.Rows(State().Session());
    if (rows.empty()) {
      padre.Clear();
      return false;
    }
    std::string description(1, ' ');
    description += ui::ValueText(rows.front().front());
    padre.Confirm(key, description);
    return true;
  } catch (const std::exception& e) {
    LogLookupError(e);
    return false;
  }
}

bool TfraDepartamentos::TraeEmpleado(int aClaveEmpleado) { return LookupHead(aClaveEmpleado, true); }

// Finds the employee and applies the operator's scope to the row's department, post, branch and
// cost centre. Unlike LookupParent it has no shortcut for key 0, which goes through the query and
// clears the group when no row answers.
bool TfraDepartamentos::LookupHead(int key, bool operatorChoice) {
  try {
    SqlCommand query(
        "Select ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, ClavePuesto, "
        "ClaveSucursal, ClaveCentroDeCosto From Empleados Where ClaveEmpleado = :Clave");
    query.Bind("Clave", key);
    const std::vector<DbRow> rows = query.Rows(State().Session());
    if (rows.empty()) {
      jefe.Clear();
      return false;
    }
    const DbRow& r = rows.front();
    // The index follows the Select list: 0 is the key, 1 to 3 the name parts, 4 to 7 the four
    // scope columns. A change to the Select must be made here as well.
    const auto at = [&](int i) { return static_cast<int>(ui::ValueToInt(r[i])); };
    if (const auto refusal = EmployeeScopeRefusal(OperatorScope::Of(State()), {at(4), at(5), at(6), at(7)})) {
      // A stored head outside the scope keeps its key, without showing the employee.
      if (!operatorChoice) {
        jefe.Confirm(key, "");
        return false;
      }
      // For an operator's choice the group stays untouched, so the head confirmed before is kept.
      ui::MessageInformation(*refusal, "Marvek");
      return false;
    }
    jefe.Confirm(key, "  " + ui::ValueText(r[1]) + " " + ui::ValueText(r[2]) + " " + ui::ValueText(r[3]));
    return true;
  } catch (const std::exception& e) {
    LogLookupError(e);
    return false;
  }
}

// Key 0, a missing row or a failed read ends with default colours on the panel, and the combo box
// keeps its selection. ShowColours stands after the try block so that the panel is painted in
// those cases too.
void TfraDepartamentos::TraeColor(int key) {
  RowColours colours;
  try {
    if (key != 0) {
      SqlCommand query(
          "Select Jerarquia, Red, Green, Blue, FontRed, FontGreen, FontBlue From Departamentos "
          "Where ClaveDepartamento = :Clave");
      query.Bind("Clave", key);
      const std::vector<DbRow> rows = query.Rows(State().Session());
      if (!rows.empty()) {
        const DbRow& r = rows.front();
        colours = ColoursOfValues(r[1], r[2], r[3], r[4], r[5], r[6]);
        cbJerarquia->SetItemIndex(static_cast<int>(ui::ValueToInt(r[0])));
      }
    }
  } catch (const std::exception& e) {
    LogLookupError(e);
  }
  ShowColours(*pnlColor, colours);
}

// The parent group is hidden for index 2, La más alta, the top of the hierarchy; it shows for the
// others.
void TfraDepartamentos::cbJerarquiaPropertiesChange() { pnlClavePadre->SetVisible(cbJerarquia->ItemIndex() != 2); }

void TfraDepartamentos::pnlColorClick() {
  // The key comes from the caption of the record shown; 0 means there is no department whose
  // colours could be changed.
  const int key = KeyOfText(lblClave->Caption());
  if (key == 0) return;
  ChangeColours(*pnlColor, key, {"Catálogo de Departamentos", "Error al modificar el Color en la DB"});
}

void TfraDepartamentos::sbSeleccionaEmpleadoClick() {
  // The picker gets this window as its opener and hands the chosen employee to TraeEmpleado, so a
  // picked head passes the same scope check as a typed one.
  OpenPicker(std::make_unique<TfrmSeleccionarEmpleados>(State()), "Departamentos", *this, jefe.sbSelecciona);
}

void TfraDepartamentos::btnFiltrarPorEmpleadoClick() {
  OpenPicker(std::make_unique<TfrmFiltrarPorEmpleado>(State()), "Departamentos", *this);
}

void TfraDepartamentos::sbSeleccionaDepartamentoPadreClick() {
  OpenPicker(NewCataloguePicker(State(), "TfrmSeleccionarDepartamentos"), "DepartamentoPadre", *this,
             padre.sbSelecciona);
}

}  // namespace marvek::employees

/*
 * Bulk changes to employee records: a filtered grid of employees carries a tick column, and each
 * button writes one value, or a small set of values, to the ticked rows. OpenDataEmpleados builds
 * the query from the filter fields and the operator's scope and refills the grid. A click goes
 * through RunTool, which reads the chosen value first, then the ticked keys, asks for
 * confirmation, updates row by row and reloads the list. RunTool and the removal button share
 * running_ and cancel_, so one excludes the other and btnCancelar can stop either. The pages must
 * be built before handlers and lookups are attached, because building them creates the controls
 * and key groups.
 */
#include "HerramientasEmpleados.h"

#include <algorithm>
#include <memory>

#include "EmployeeRemoval.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "LocationLookup.h"
#include "CataloguePickers.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ModuleWindows.h"
#include "PickerContract.h"
#include "PlanPickerBridge.h"
#include "SeleccionarReglas.h"
#include "Scope.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::employees {

// One bulk action as data, so that the tools differ only in these texts and callbacks while
// RunTool holds the single update loop. button and caption are used only by AddTool; progress
// prefixes the status text, audit is the log entry written at the end and logModule is handed to
// EnTransaccion for each row.
struct TfrmHerramientasEmpleados::Tool {
  std::string button, caption, progress, audit, logModule;
  // The chosen value, read once before any row; none (after telling the operator) stops.
  std::function<std::optional<Values>()> read;
  // The name tool builds its value per row.
  std::function<Values(int row)> forRow = nullptr;
};

namespace {

const char* const kOpcion = "HerramientasEmpleados";
const char* const kModule = "Herramientas Empleados";

// How a raw column value is turned into the text of its cell; ShownValue holds the texts for each
// case.
enum class Shown { Plain, SiNo, Sexo, Status, Periodo, Contrato, Relacion, Redondeo };

// One column of the list, used twice: the constructor makes a grid column from it and
// OpenDataEmpleados puts its expression in the Select. Both walk the same vector, so a column
// added there appears in both places at once.
struct ListColumn {
  const char* name;
  const char* caption;
  // SQL text using the table aliases of OpenDataEmpleados (E, D, P, C, S, PL, R, U); an expression
  // with another alias needs a join added there. It is a std::string rather than a literal because
  // the template columns are assembled at run time.
  std::string expression;
  Shown shown = Shown::Plain;
  // A hidden column is still selected and filled on each load, so its cells hold data even though
  // they start out of view.
  bool visible = true;
};

// SQL condition that holds when a terminal user's column has content. Coalesce turns a null into
// '', so a null, an empty string and plain spaces all count as not filled; this also covers an
// employee with no UsuariosTerminal row, whose U columns come back null from the left join.
std::string Filled(const std::string& column) { return "Trim(Coalesce(U." + column + ", '')) <> ''"; }

// Joins ten consecutive template columns with Or and reports 'Si' if at least one is filled. With
// first = 90 the loop runs over Template90 to Template99, with first = 100 over Template100 to
// Template109. The empty-string test keeps " Or " from being put before the first condition.
std::string AnyTemplate(int first) {
  std::string any;
  for (int n = first; n < first + 10; ++n) any += (any.empty() ? "" : " Or ") + Filled("Template" + std::to_string(n));
  return "Case When " + any + " Then 'Si' Else 'No' End";
}

// The order of this list is the order of the Select and of the grid, where the tick column comes
// first, so entry i here is grid column i + 1. The names ClaveEmpleado, Nombre, ApellidoPaterno
// and ApellidoMaterno are looked up later through ColumnIndex and must keep their spelling.
const std::vector<ListColumn>& ListColumns() {
  // Built once, on the first call, and shared afterwards; callers get a reference to the static
  // vector, so it stays valid while the program runs.
  static const std::vector<ListColumn> columns = {
      {"ClaveEmpleado", "Clave Empleado", "E.ClaveEmpleado"},
      {"RFC", "RFC ", "E.RFC"},
      {"CURP", "CURP ", "E.CURP"},
      {"SeguroSocial", "Seguro Social", "E.SeguroSocial"},
      {"Referencia", "Referencia ", "E.Referencia"},
      {"Nombre", "Nombre ", "E.Nombre"},
      {"ApellidoPaterno", "Apellido Paterno", "E.ApellidoPaterno"},
      {"ApellidoMaterno", "Apellido Materno", "E.ApellidoMaterno"},
      {"NombreTerminal", "Nombre Terminal", "U.Nombre"},
      {"Sexo", "Sexo ", "E.Sexo", Shown::Sexo},
      {"Status", "Status ", "E.Status", Shown::Status},
      {"TipoNomina", "Tipo Nómina", "E.TipoNomina", Shown::Periodo},
      {"TipoContrato", "Tipo Contrato", "E.TipoContrato", Shown::Contrato},
      {"TipoRelacion", "Tipo Relación", "E.TipoRelacion", Shown::Relacion},
      {"FechaAlta", "Fecha Alta", "E.FechaAlta"},
      {"UserNameAlta", "Usuario Alta", "E.UserNameAlta"},
      {"FechaUltimaModificacion", "Última Modificación", "E.FechaUltimaModificacion"},
      {"UserNameUltimaModificacion", "Usuario Última Modificación", "E.UserNameUltimaModificacion"},
      {"FechaDeContratacion", "Fecha de Contratación", "E.FechaDeContratacion"},
      {"FechaDeNacimiento", "Fecha de Nacimiento", "E.FechaDeNacimiento"},
      {"FechaDeFinDeLabores", "Fecha de Baja", "E.FechaDeFinDeLabores"},
      {"ClaveDepartamento", "Clave Departamento", "E.ClaveDepartamento"},
      {"DescripcionDepartamento", "Descripción Departamento", "D.DescripcionDepartamento"},
      {"ClavePuesto", "Clave Puesto", "E.ClavePuesto"},
      {"DescripcionPuesto", "Descripción Puesto", "P.DescripcionPuesto"},
      {"ClaveCentroDeCosto", "Clave Centro de Costo", "E.ClaveCentroDeCosto"},
      {"DescripcionCentroDeCosto", "Descripción Centro de Costo", "C.DescripcionCentroDeCosto"},
      {"ClaveSucursal", "Clave Sucursal", "E.ClaveSucursal"},
      {"DescripcionSucursal", "Descripción Sucursal", "S.DescripcionSucursal"},
      {"ClavePlan", "Clave Plan", "E.ClavePlan"},
      {"DescripcionPlan", "Descripción Plan", "PL.DescripcionPlan"},
      {"ClaveRegla", "Clave Regla", "E.ClaveRegla"},
      {"DescripcionRegla", "Descripción Regla", "R.DescripcionRegla"},
      {"TiempoExtraAntes", "¿Tiempo Extra Antes de Entrar?", "E.TiempoExtraAntes", Shown::SiNo},
      {"TiempoExtraDespues", "¿Tiempo Extra Después de Salir?", "E.TiempoExtraDespues", Shown::SiNo},
      {"TiempoExtraEnCualquierDia", "¿Tiempo Extra en Cualquier Día?", "E.TiempoExtraEnCualquierDia", Shown::SiNo},
      {"TiempoExtraAutomatico", "¿Tiempo Extra Automático?", "E.TiempoExtraAutomatico", Shown::SiNo},
      {"RedondeoTiempoExtra", "Redondeo Tiempo Extra", "E.RedondeoTiempoExtra", Shown::Redondeo},
      {"ControlDeRetardos", "¿Control de Retardos?", "E.ControlDeRetardos", Shown::SiNo},
      {"NumeroDeRetardos", "Número de Retardos", "E.NumeroDeRetardos"},
      {"PeriodoRetardos", "Período Retardos", "E.PeriodoRetardos", Shown::Periodo},
      {"DescontarComida", "¿Descontar Comida?", "E.DescontarComida", Shown::SiNo},
      {"Salario", "Salario ", "E.Salario"},
      {"PagoPorHora", "Pago por Hora", "E.PagoPorHora", Shown::SiNo},
      {"Calle", "Calle ", "E.Calle", Shown::Plain, false},
      {"NumeroExterior", "Número Exterior", "E.NumeroExterior", Shown::Plain, false},
      {"NumeroInterior", "Número Interior", "E.NumeroInterior", Shown::Plain, false},
      {"Colonia", "", "E.Colonia", Shown::Plain, false},
      {"CP", "CP ", "E.CP", Shown::Plain, false},
      {"Localidad", "Localidad ", "E.Localidad", Shown::Plain, false},
      {"Municipio", "Municipio ", "E.Municipio", Shown::Plain, false},
      {"Entidad", "Entidad ", "E.Entidad", Shown::Plain, false},
      {"Ciudad", "Ciudad ", "E.Ciudad", Shown::Plain, false},
      {"ClaveEstado", "Clave Estado", "E.ClaveEstado", Shown::Plain, false},
      {"TelefonoCasa", "Teléfono Casa", "E.TelefonoCasa", Shown::Plain, false},
      {"TelefonoTrabajo", "Teléfono Trabajo", "E.TelefonoTrabajo", Shown::Plain, false},
      {"TelefonoCelular", "Teléfono Celular", "E.TelefonoCelular", Shown::Plain, false},
      {"TelefonoOtro", "Teléfono Otro", "E.TelefonoOtro", Shown::Plain, false},
      {"EMail", "eMail", "E.EMail", Shown::Plain, false},
      {"ZKFace", "ZK Face", "Case When " + Filled("TemplateFace") + " Then 'Si' Else 'No' End"},
      {"ZKFingerPrint9", "ZK Fingerprint (9)", AnyTemplate(90)},
      {"ZKFingerPrint10", "ZK Fingerprint (10)", AnyTemplate(100)},
  };
  return columns;
}

// Turns a database value into display text. The coded cases lose the original number, so code that
// later reads such a cell gets "Quincenal" and not 1; columns needed as data, such as the key and
// the name parts, stay Plain.
ui::Value ShownValue(Shown shown, const ui::Value& v) {
  const long long code = ui::ValueToInt(v);
  // Uses the code as a zero-based index into the texts and falls back to other when it is negative
  // or past the end. For a Periodo, 3 gives "Catorcenal" and 4 gives "Especial"; for a Status,
  // anything outside 0 to 2 gives an empty text.
  auto pick = [code](std::initializer_list<const char*> texts, const char* other) -> ui::Value {
    return std::string(code >= 0 && code < static_cast<long long>(texts.size()) ? texts.begin()[code] : other);
  };
  switch (shown) {
    case Shown::Plain: return v;
    // Zero is "No" and any other number is "Si", which is wider than the 0 and 1 that Flag writes.
    case Shown::SiNo: return std::string(code == 0 ? "No" : "Si");
    // Compares the text itself, not the code: exactly "M" is "Masculino" and everything else,
    // including an empty value, is shown as "Femenino".
    case Shown::Sexo: return std::string(ui::ValueText(v) == "M" ? "Masculino" : "Femenino");
    case Shown::Status: return pick({"Alta", "Baja Temporal", "Baja"}, "");
    case Shown::Periodo: return pick({"Semanal", "Quincenal", "Mensual", "Catorcenal"}, "Especial");
    case Shown::Contrato: return pick({"Base o Permanente", "Temporal o Eventual", "Honorarios"}, "Otro");
    case Shown::Relacion: return pick({"Sindicalizado", "Confianza", "Externo"}, "Otro");
    case Shown::Redondeo: return pick({"Horas", "Medias Horas"}, "Sin redondeo");
  }
  return v;
}

// A tick cell holds a bool when this form wrote it, from the load or from cbSel. A cell holding
// another kind of value counts as ticked only if it converts to exactly 1.
bool IsTicked(const ui::Value& v) {
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  return ui::ValueToInt(v) == 1;
}

ui::Value Int(long long v) { return v; }
// Check boxes are stored as the numbers 1 and 0, not as a bool, matching what ShownValue expects
// for SiNo.
ui::Value Flag(const ui::CheckBox* box) { return static_cast<long long>(box->Checked() ? 1 : 0); }
// The combo position is the stored code, so the items of each combo must stay in the order that
// ShownValue decodes: item 1 of cbTipoContrato, "Eventual", is saved as 1 and listed as "Temporal
// o Eventual". With nothing selected ItemIndex is negative and max turns it into 0, so the first
// item is written.
ui::Value Index(const ui::ComboBox* box) { return static_cast<long long>(std::max(box->ItemIndex(), 0)); }

}  // namespace

TfrmHerramientasEmpleados::TfrmHerramientasEmpleados(MainState& state)
    : ui::Form("TfrmHerramientasEmpleados"), state_(state) {
  SetCaption("Herramientas Empleados");
  SetWidth(1000);
  SetHeight(640);
  ui::Panel* top = Add<ui::Panel>("pnlBarra", ui::Layout::Row);
  btnFiltrarUbicacion = top->Add<ui::Button>("btnFiltrarUbicacion", "Ubicación");
  btnFiltrarUbicacion->SetHint("Filtrar por ubicación");
  btnFiltrarEmpleado = top->Add<ui::Button>("btnFiltrarEmpleado", "Empleado");
  btnFiltrarEmpleado->SetHint("Filtrar por Empleado");
  btnRefresh = top->Add<ui::Button>("btnRefresh", "Actualizar");
  cbSel = top->Add<ui::CheckBox>("cbSel", "Sel");
  btnCancelar = top->Add<ui::Button>("btnCancelar", "Cancelar");
  // Enabled only while a tool or a removal is running; outside a run there is nothing for cancel_
  // to stop.
  btnCancelar->SetEnabled(false);
  gcEmpleados = Add<ui::Grid>("gcEmpleados");
  gcEmpleados->SetStretch(true);
  // The tick column has to be added first: cbSelClick, Ticked and the row filling all address it
  // as column 0.
  gcEmpleados->AddColumn({"Sel", "Sel ", 40, true, true, ui::ColumnKind::Tick, ui::Alignment::Centre});
  for (const ListColumn& c : ListColumns()) gcEmpleados->AddColumn({c.name, c.caption, 100, c.visible});
  pcHerramientas = Add<ui::PageControl>("pcHerramientas");
  // The four Build calls come before the handlers below because they assign the key groups and
  // button pointers that those handlers are attached to. Building a page again later would replace
  // its groups along with the lookups set here.
  BuildGeneral(*pcHerramientas->AddPage("tsGenerales", "Generales"));
  BuildLocation(*pcHerramientas->AddPage("tsUbicacion", "Ubicación"));
  BuildAttendance(*pcHerramientas->AddPage("tsControlAsistencia", "Control de Asistencia"));
  BuildRemoval(*pcHerramientas->AddPage("tsSuprimir", "Suprimir"));
  pcHerramientas->SetActivePageIndex(0);

  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnFiltrarEmpleado->OnClick = [this] { btnFiltrarEmpleadoClick(); };
  btnRefresh->OnClick = [this] { OpenDataEmpleados(); };
  // Only raises the flag. RunTool sees it after its next ProcessMessages call, and the removal
  // through the callback it is given, so the row in progress is finished first.
  btnCancelar->OnClick = [this] { cancel_ = true; };
  cbSel->OnChange = [this] { cbSelClick(); };
  departamento.OnLookup([this](int k) { return TraeDepartamento(k); });
  puesto.OnLookup([this](int k) { return TraePuesto(k); });
  sucursal.OnLookup([this](int k) { return TraeSucursal(k); });
  centroDeCosto.OnLookup([this](int k) { return TraeCentroDeCosto(k); });
  plan.OnLookup([this](int k) { return TraePlan(k); });
  regla.OnLookup([this](int k) { return TraeRegla(k); });
  // The handler keeps a reference to the group, which is a member and lives as long as the form,
  // and a copy of the name pointer, which must therefore point to a string literal or other
  // lasting text.
  auto picker = [this](ConfirmedKeyGroup& g, const char* name) {
    g.sbSelecciona->OnClick = [this, &g, name] {
      OpenPicker(NewCataloguePicker(state_, name), kOpcion, *this, g.sbSelecciona);
    };
  };
  picker(departamento, "TfrmSeleccionarDepartamentos");
  picker(puesto, "TfrmSeleccionarPuestos");
  picker(sucursal, "TfrmSeleccionarSucursales");
  picker(centroDeCosto, "TfrmSeleccionarCentrosDeCosto");
  plan.sbSelecciona->OnClick = [this] { AbrePlanes(state_, kOpcion, *this, plan.sbSelecciona); };
  regla.sbSelecciona->OnClick = [this] {
    OpenPicker(std::make_unique<TfrmSeleccionarReglas>(state_), kOpcion, *this, regla.sbSelecciona);
  };
  btnSuprimirEmpleados->OnClick = [this] { btnSuprimirEmpleadosClick(); };
  btnRespaldoManual->OnClick = [] {
    // The backup window is looked up by name at the click, not at construction; a null factory
    // means that the module is not registered, and the operator is told so.
    if (const WindowFactory* backup = FindModuleWindow("TfrmRespaldoManual"))
      (*backup)()->ShowModal();
    else
      ui::ShowMessage("Este módulo no está disponible en esta versión de Marvek");
  };
}

TfrmHerramientasEmpleados::~TfrmHerramientasEmpleados() = default;

// Finds an apply button by its control name. The const_cast lets this const method call Find, and
// the dynamic_cast yields null when the control found is not a button.
ui::Button* TfrmHerramientasEmpleados::Apply(const std::string& name) const {
  return dynamic_cast<ui::Button*>(const_cast<TfrmHerramientasEmpleados*>(this)->Find(name));
}

// The button is created from the tool's texts before the tool is moved into the click handler;
// after the move those strings could no longer be relied on. The handler then owns its copy for as
// long as the button keeps it.
void TfrmHerramientasEmpleados::AddTool(ui::Control& parent, Tool tool) {
  ui::Button* button = parent.Add<ui::Button>(tool.button, tool.caption);
  button->OnClick = [this, tool = std::move(tool)] { RunTool(tool); };
}

// Builds the tools whose value comes straight from a control. Their read callbacks go through this
// to the member controls, so they take the value present at the click and not the one at
// construction.
void TfrmHerramientasEmpleados::BuildGeneral(ui::Control& page) {
  auto row = [&page](const char* name, const char* caption) {
    ui::Panel* r = page.Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
    r->Add<ui::Label>(std::string("lbl") + name, caption)->SetWidth(150);
    return r;
  };
  // Wraps a reader that always has a value, so these tools can never refuse at the read step. A
  // tool that must check its input builds its Tool directly, as the key groups do.
  auto simple = [this](const char* button, const char* progress, const char* audit, const char* log,
                       std::function<Values()> read) {
    return Tool{button, "Aplicar", progress, audit, log, [read] { return std::optional<Values>(read()); }};
  };
  ui::Panel* r = row("TipoContrato", "Tipo Contrato: ");
  cbTipoContrato = r->Add<ui::ComboBox>("cbTipoContrato", std::vector<std::string>{"Base", "Eventual", "Honorarios", "Otro"});
  AddTool(*r, simple("btnTipoContrato", "Aplicando Tipo Contrato al registro: ", "Asignó Tipo Contrato",
                     "Herramientas Update TipoContrato", [this] { return Values{{"TipoContrato", Index(cbTipoContrato)}}; }));
  r = row("TipoRelacion", "Tipo Relación: ");
  cbTipoRelacion = r->Add<ui::ComboBox>("cbTipoRelacion",
                                        std::vector<std::string>{"Sindicalizado", "Confianza", "Externo", "Otro"});
  AddTool(*r, simple("btnRelacion", "Aplicando Tipo Relación al registro: ", "Asignó Tipo Relación",
                     "Herramientas Update TipoRelacion", [this] { return Values{{"TipoRelacion", Index(cbTipoRelacion)}}; }));
  r = row("TipoNomina", "Tipo Nómina: ");
  cbTipoNomina = r->Add<ui::ComboBox>(
      "cbTipoNomina", std::vector<std::string>{"Semanal", "Quincenal", "Mensual", "Catorcenal", "Especial"});
  AddTool(*r, simple("btnTipoNomina", "Aplicando Tipo Nómina al registro: ", "Asignó Tipo Nómina",
                     "Herramientas Update TipoNomina", [this] { return Values{{"TipoNomina", Index(cbTipoNomina)}}; }));
  r = row("Status", "Status: ");
  cbStatus = r->Add<ui::ComboBox>("cbStatus", std::vector<std::string>{"Alta", "Baja Temporal", "Baja"});
  // The list shows a single status at a time, so employees given a different one drop out of it on
  // the reload that ends the run: with the filter on 0, applying "Baja" writes 2 and those rows no
  // longer match.
  AddTool(*r, simple("btnStatus", "Aplicando Estatus al registro: ", "Asignó Estatus", "Herramientas Update Status",
                     [this] { return Values{{"Status", Index(cbStatus)}}; }));
  r = row("Sexo", "Sexo: ");
  cbSexo = r->Add<ui::ComboBox>("cbSexo", std::vector<std::string>{"Femenino", "Masculino"});
  AddTool(*r, simple("btnSexo", "Aplicando Sexo al registro: ", "Asignó Sexo", "Herramientas Update Sexo", [this] {
            // Sex is stored as a letter, not as the combo index: item 0 writes "F", any other
            // position "M", the letter ShownValue tests for.
            return Values{{"Sexo", std::string(cbSexo->ItemIndex() == 0 ? "F" : "M")}};
          }));
  r = row("Salario", "Salario: ");
  edSalario = r->Add<ui::NumberEdit>("edSalario");
  edSalario->SetDecimals(4);
  AddTool(*r, simple("btnSalario", "Aplicando Salario al registro: ", "Asignó Salarios", "Herramientas Update Salario",
                     [this] { return Values{{"Salario", edSalario->Value()}}; }));
  r = row("PagoPorHora", "");
  cbPagoPorHora = r->Add<ui::CheckBox>("cbPagoPorHora", "Pago por Hora");
  AddTool(*r, simple("btnPagoPorHora", "Aplicando Pago por Hora al registro: ", "Asignó Pago por Hora",
                     "Herramientas Update PagoPorHora", [this] { return Values{{"PagoPorHora", Flag(cbPagoPorHora)}}; }));
  r = row("NombreTerminal", "Nombre Empleado del Expediente a la Terminal ");
  cbNombre = r->Add<ui::CheckBox>("cbNombre", "Nombre");
  cbApellidoPaterno = r->Add<ui::CheckBox>("cbApellidoPaterno", "Apellido Paterno");
  cbApellidoMaterno = r->Add<ui::CheckBox>("cbApellidoMaterno", "Apellido Materno");
  for (ui::CheckBox* b : {cbNombre, cbApellidoPaterno, cbApellidoMaterno}) b->SetChecked(true);
  // This button skips AddTool because its value differs per row; its handler builds a Tool with
  // forRow and calls RunTool itself.
  r->Add<ui::Button>("btnNombreToNombre", "Aplicar")->OnClick = [this] { btnNombreToNombreClick(); };
  for (ui::ComboBox* c : {cbTipoContrato, cbTipoRelacion, cbTipoNomina, cbStatus, cbSexo}) c->SetItemIndex(0);
}

// Builds four key groups of the same form, each with an apply button that writes one key column of
// Empleados.
void TfrmHerramientasEmpleados::BuildLocation(ui::Control& page) {
  auto key = [this, &page](ConfirmedKeyGroup& g, const char* caption, const char* box, const char* button,
                           const char* hint, const char* keyLabel, const char* description, const char* apply,
                           const char* column, const char* refusal, const char* progress, const char* audit,
                           const char* log) {
    g = AddConfirmedKeyGroup(page, caption, box, button, hint, keyLabel, description);
    // The button goes into the panel that holds the description label, next to the key it applies.
    // The callback captures the group by reference, which is sound because the groups passed in
    // are members, and column and refusal as pointers, which must be literals.
    AddTool(*g.lblDescripcion->Parent(), Tool{apply, "Aplicar", progress, audit, log, [&g, column, refusal] {
                                                // A typed key still awaiting confirmation is settled
                                                // before Key is read; if that fails the tool stops
                                                // here, before the ticked rows are looked at.
                                                if (!g.ConfirmPending()) return std::optional<Values>();
                                                // Zero stands for no selection and is refused, so
                                                // these tools cannot be used to clear an employee's
                                                // department, position, branch or cost centre.
                                                if (g.Key() == 0) {
                                                  ui::ShowMessage(refusal);
                                                  return std::optional<Values>();
                                                }
                                                return std::optional<Values>(Values{{column, Int(g.Key())}});
                                              }});
  };
  key(departamento, "Departamento: ", "edClaveDepartamento", "sbSeleccionaDepartamentos", "Seleccionar un Departamento",
      "lblClaveDepartamento", "lblDescripcionDepartamento", "btnAplicaDepartamento", "ClaveDepartamento",
      "Seleccione un Departamento", "Aplicando Departamento al registro: ", "Asignó Departamentos",
      "Herramientas Update Departamento");
  key(puesto, "Puesto: ", "edClavePuesto", "sbSeleccionaPuestos", "Seleccionar un Puesto", "lblClavePuesto",
      "lblDescripcionPuesto", "btnAplicaPuesto", "ClavePuesto", "Seleccione un Puesto",
      "Aplicando Puesto al registro: ", "Asignó Puestos", "Herramientas Update Puesto");
  key(sucursal, "Sucursal: ", "edClaveSucursal", "sbSeleccionaSucursales", "Seleccionar una Sucursal",
      "lblClaveSucursal", "lblDescripcionSucursal", "btnAplicaSucursal", "ClaveSucursal", "Seleccione una Sucursal",
      "Aplicando Sucursal al registro: ", "Asignó Sucursales", "Herramientas Update Sucursal");
  key(centroDeCosto, "Centro de Costo: ", "edClaveCentroDeCosto", "sbSeleccionaCentrosDeCosto",
      "Seleccionar un Centro De Costo", "lblClaveCentroDeCosto", "lblDescripcionCentroDeCosto",
      "btnAplicaCentroDeCosto", "ClaveCentroDeCosto", "Seleccione un Centro de Costo",
      "Aplicando Centro de Costo al registro: ", "Asignó Centros de Costo", "Herramientas Update Centro de Costo");
}

void TfrmHerramientasEmpleados::BuildAttendance(ui::Control& page) {
  plan = AddConfirmedKeyGroup(page, "Plan de Asistencia: ", "edClavePlan", "btnBuscaPlan",
                              "Seleccionar Plan de Asistencia", "lblClavePlan", "lblDescripcionPlan");
  AddTool(*plan.lblDescripcion->Parent(),
          Tool{"btnAplicaPlan", "Aplicar", "Aplicando Plan de Asistencia al registro: ", "Asignó Planes",
               "Herramientas Update Plan", [this] {
                 if (!plan.ConfirmPending()) return std::optional<Values>();
                 // As with the location keys, a plan of 0 is refused and cannot be written.
                 if (plan.Key() == 0) {
                   ui::ShowMessage("Seleccione un Plan");
                   return std::optional<Values>();
                 }
                 return std::optional<Values>(Values{{"ClavePlan", Int(plan.Key())}});
               }});
  regla = AddConfirmedKeyGroup(page, "Regla de Vacaciones: ", "edClaveRegla", "btnBuscaRegla",
                               "Seleccionar Regla de Vacaciones", "lblClaveRegla", "lblDescripcionRegla");
  AddTool(*regla.lblDescripcion->Parent(),
          Tool{"btnAplicaRegla", "Aplicar", "Aplicando Regla de Vacaciones al registro: ", "Asignó Reglas de Vacaciones",
               "Herramientas Update Reglas", [this] {
                 if (!regla.ConfirmPending()) return std::optional<Values>();
                 // Unlike the plan, only a negative key is refused: 0 passes and is written to
                 // ClaveRegla for each ticked employee.
                 if (regla.Key() < 0) {
                   ui::ShowMessage("Regla de Vacaciones no Válida");
                   return std::optional<Values>();
                 }
                 return std::optional<Values>(Values{{"ClaveRegla", Int(regla.Key())}});
               }});
  ui::Panel* extra = page.Add<ui::Panel>("pnlTiempoExtra", ui::Layout::Row);
  cbTiempoExtraAntes = extra->Add<ui::CheckBox>("cbTiempoExtraAntes", "Antes de Entrar: ");
  cbTiempoExtraDespues = extra->Add<ui::CheckBox>("cbTiempoExtraDespues", "Después de Salir: ");
  cbTiempoExtraEnCualquierDia =
      extra->Add<ui::CheckBox>("cbTiempoExtraEnCualquierDia", "En descansos, vacaciones y días festivos: ");
  cbTiempoExtraAutomatico = extra->Add<ui::CheckBox>("cbTiempoExtraAutomatico", "Se autoriza automáticamente: ");
  cbRedondeoTiempoExtra = extra->Add<ui::ComboBox>("cbRedondeoTiempoExtra",
                                                   std::vector<std::string>{"Horas", "Medias Horas", "Sin Redondeo"});
  for (ui::CheckBox* b : {cbTiempoExtraDespues, cbTiempoExtraEnCualquierDia, cbTiempoExtraAutomatico}) b->SetChecked(true);
  // One click writes all five overtime columns together, so the boxes that were left untouched
  // overwrite the employee's settings as well. RunTool turns the five pairs into a single Update.
  AddTool(*extra, Tool{"btnAplicaTiempoExtra", "Aplicar", "Aplicando Configuración de Tiempo Extra: ",
                       "Asignó Configuración de Tiempo Extra", "Herramientas Update Configuración Tiempo Extra", [this] {
                         return std::optional<Values>(Values{{"TiempoExtraAntes", Flag(cbTiempoExtraAntes)},
                                                             {"TiempoExtraDespues", Flag(cbTiempoExtraDespues)},
                                                             {"TiempoExtraEnCualquierDia", Flag(cbTiempoExtraEnCualquierDia)},
                                                             {"TiempoExtraAutomatico", Flag(cbTiempoExtraAutomatico)},
                                                             {"RedondeoTiempoExtra", Index(cbRedondeoTiempoExtra)}});
                       }});
  ui::Panel* late = page.Add<ui::Panel>("pnlRetardos", ui::Layout::Row);
  cbControlDeRetardos = late->Add<ui::CheckBox>("cbControlDeRetardos", "Activar Control de Retardos: ");
  edNumeroDeRetardos = late->Add<ui::NumberEdit>("edNumeroDeRetardos", 3);
  late->Add<ui::Label>("lblNumeroDeRetardos", "  retardos generan una falta");
  cbPeriodoRetardos = late->Add<ui::ComboBox>(
      "cbPeriodoRetardos", std::vector<std::string>{"Semanal", "Quincenal", "Mensual", "Catorcenal", "Especial"});
  // The three lateness columns also travel together: switching the control off still writes the
  // number and the period shown.
  AddTool(*late, Tool{"btnAplicaControlDeRetardos", "Aplicar", "Aplicando Configuración de Retardos: ",
                      "Asignó Configuración de Retardos", "Herramientas Update Configuración Retardos", [this] {
                        return std::optional<Values>(Values{{"ControlDeRetardos", Flag(cbControlDeRetardos)},
                                                            {"NumeroDeRetardos", Int(edNumeroDeRetardos->IntValue())},
                                                            {"PeriodoRetardos", Index(cbPeriodoRetardos)}});
                      }});
  ui::Panel* lunch = page.Add<ui::Panel>("pnlComida", ui::Layout::Row);
  cbDescontarComida = lunch->Add<ui::CheckBox>("cbDescontarComida", "Descontar Comida: ");
  AddTool(*lunch, Tool{"btnAplicaDescontarComida", "Aplicar", "Aplicando Configuración Comida: ",
                       "Asignó Configuración de Comida", "Herramientas Update Configuración Comida", [this] {
                         return std::optional<Values>(Values{{"DescontarComida", Flag(cbDescontarComida)}});
                       }});
  cbRedondeoTiempoExtra->SetItemIndex(0);
  cbPeriodoRetardos->SetItemIndex(0);
}

void TfrmHerramientasEmpleados::BuildRemoval(ui::Control& page) {
  page.Add<ui::Label>("lblRespaldo", "Antes de usar esta opción haga un respaldo");
  btnRespaldoManual = page.Add<ui::Button>("btnRespaldoManual", "Respaldo Manual");
  btnSuprimirEmpleados = page.Add<ui::Button>("btnSuprimirEmpleados", "Suprimir Empleados");
}

// Rereads the list from the current filters. Returns false without touching the grid when there is
// no connection or the read fails; on success the rows are replaced and their ticks are gone.
bool TfrmHerramientasEmpleados::OpenDataEmpleados() {
  if (!state_.ConnectDB()) return false;
  SqlCommand query("Select ");
  bool first = true;
  for (const ListColumn& c : ListColumns()) {
    query << (first ? "" : ", ") << c.expression;
    first = false;
  }
  // Left joins keep an employee whose key has no match in a catalogue or who has no terminal user;
  // the description is then simply null.
  query << " From Empleados E Left Join Departamentos D On (E.ClaveDepartamento = D.ClaveDepartamento)"
           " Left Join Puestos P On (E.ClavePuesto = P.ClavePuesto)"
           " Left Join CentrosDeCosto C On (E.ClaveCentroDeCosto = C.ClaveCentroDeCosto)"
           " Left Join Sucursales S On (E.ClaveSucursal = S.ClaveSucursal)"
           " Left Join PlanAsistenciaMaestro PL On (E.ClavePlan = PL.ClavePlan)"
           " Left Join ReglaVacacionalMaestro R On (E.ClaveRegla = R.ClaveRegla)"
           " Left Join UsuariosTerminal U On (E.ClaveEmpleado = U.ID)"
           " Where E.Status = :fStatus";
  // The status condition applies in both branches below, so even a search for one employee finds
  // nothing if that person has another status.
  query.Bind("fStatus", Filter.fStatus);
  // A single employee key replaces the name, range and location filters rather than narrowing
  // them; those are used only when the key is below 1.
  if (fClaveEmpleado >= 1) {
    query << " And E.ClaveEmpleado = :fClaveEmpleado";
    query.Bind("fClaveEmpleado", fClaveEmpleado);
  } else {
    query << " And Lower(E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno) Like :fNombre";
    // An empty name filter becomes "%%", which matches any text, so the condition needs no special
    // case.
    query.Bind("fNombre", "%" + ToLowerAscii(Trim(Filter.fNombre)) + "%");
    // The range counts only when its upper end is set; a lower end on its own is ignored.
    if (Filter.fClaveEmpleadoFIN > 0) {
      query << " And E.ClaveEmpleado Between :fClaveEmpleadoINI And :fClaveEmpleadoFIN";
      query.Bind("fClaveEmpleadoINI", Filter.fClaveEmpleadoINI).Bind("fClaveEmpleadoFIN", Filter.fClaveEmpleadoFIN);
    }
    const std::pair<const char*, int> keys[] = {{"ClavePlan", Filter.fClavePlan},
                                                {"ClaveDepartamento", Filter.fClaveDepartamento},
                                                {"ClavePuesto", Filter.fClavePuesto},
                                                {"ClaveSucursal", Filter.fClaveSucursal},
                                                {"ClaveCentroDeCosto", Filter.fClaveCentroDeCosto}};
    // Each positive key adds a condition and a parameter named after its column: a position of 7
    // gives " And E.ClavePuesto = :fClavePuesto" bound to 7. Zero or less means no filter. The
    // column names are literals from the table above, while the values are bound.
    for (const auto& [column, value] : keys) {
      if (value <= 0) continue;
      query << " And E." << column << " = :f" << column;
      query.Bind(std::string("f") + column, value);
    }
  }
  // Must follow the Where conditions, which it extends, and precede Order By.
  AddEmployeeScope(query, OperatorScope::Of(state_), "E");
  query << " Order By E.ClaveEmpleado";
  std::vector<DbRow> rows;
  // The rows are read into a local vector first and the grid is cleared only afterwards, so a
  // failed read leaves the previous list on screen.
  if (!Lectura(state_, kModule, "Error al leer la tabla", [&] { rows = query.Rows(state_.Session()); })) return false;
  gcEmpleados->ClearRows();
  for (const DbRow& r : rows) {
    // Starts each row with an unticked bool for the Sel column, so that result column i lands in
    // grid column i + 1, as the constructor laid them out.
    std::vector<ui::Value> cells{false};
    for (std::size_t i = 0; i < r.size(); ++i) cells.push_back(ShownValue(ListColumns()[i].shown, r[i]));
    gcEmpleados->AddRow(std::move(cells));
  }
  gcEmpleados->FitColumns();
  if (gcEmpleados->RowCount() > 0) gcEmpleados->SetFocusedRow(0);
  return true;
}

// Clears the name and location filters before the search opens, so that they do not narrow the
// list if it closes without a single employee set. The status and the key range are left as they
// were. The list is reread after OpenPicker returns, whatever the outcome.
void TfrmHerramientasEmpleados::btnFiltrarEmpleadoClick() {
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  OpenPicker(std::make_unique<TfrmFiltrarPorEmpleado>(state_), kOpcion, *this, btnFiltrarEmpleado);
  OpenDataEmpleados();
}

void TfrmHerramientasEmpleados::btnFiltrarUbicacionClick() {
  FiltrarEmpleados(state_, kOpcion, *this, btnFiltrarUbicacion);
  OpenDataEmpleados();
}

void TfrmHerramientasEmpleados::cbSelClick() {
  const bool on = cbSel->Checked();
  for (int row : gcEmpleados->DisplayOrder()) gcEmpleados->SetCell(row, 0, on);
}

// Returns pairs of grid row and employee key, in grid order. The key is found by column name and
// not by position, so moving ClaveEmpleado within ListColumns does not disturb it.
std::vector<std::pair<int, int>> TfrmHerramientasEmpleados::Ticked() const {
  std::vector<std::pair<int, int>> ticked;
  const int key = gcEmpleados->ColumnIndex("ClaveEmpleado");
  for (int row = 0; row < gcEmpleados->RowCount(); ++row)
    if (IsTicked(gcEmpleados->Cell(row, 0)))
      ticked.emplace_back(row, static_cast<int>(ui::ValueToInt(gcEmpleados->Cell(row, key))));
  return ticked;
}

void TfrmHerramientasEmpleados::RunTool(const Tool& tool) {
  // ProcessMessages in the loop below dispatches clicks, so another apply button could be pressed
  // in the middle of a run; this guard drops that click.
  if (running_) return;
  // Reading comes before anything else, so an invalid choice ends the click with no question, no
  // log entry and no reload.
  const std::optional<Values> chosen = tool.read();
  if (!chosen) return;
  const auto ticked = Ticked();
  const int n = gcEmpleados->RowCount();
  int done = 0;
  std::vector<int> failed;
  if (ticked.empty()) {
    ui::ShowMessage("No ha seleccionado Empleados");
  } else if (AskYesNoNo("¿Desea aplicar el cambio a " + std::to_string(ticked.size()) + " empleados seleccionados?")) {
    running_ = true;
    // Reset here because the flag keeps its value from an earlier cancelled run and would
    // otherwise stop this one at its first row.
    cancel_ = false;
    btnCancelar->SetEnabled(true);
    for (const auto& [row, clave] : ticked) {
      SetMainStatus(tool.progress + std::to_string(row) + " de " + std::to_string(n));
      // Lets the status text repaint and the click on btnCancelar arrive; without it cancel_ could
      // not change during the loop.
      ui::ProcessMessages();
      // Tested before the row is updated. Rows already done stay changed, since each had its own
      // transaction.
      if (cancel_) break;
      const Values values = tool.forRow ? tool.forRow(row) : *chosen;
      SqlCommand update;
      if (tool.forRow) {
        update << "Update UsuariosTerminal Set Nombre = :Nombre Where ID = :ClaveEmpleado";
      } else {
        update << "Update Empleados E Set ";
        // Builds the Set list from the names, each doubling as its parameter: {"Status", 2} gives
        // "Status = :Status". The names are spliced into the SQL, so they must be column names
        // fixed in the code, and none may be ClaveEmpleado, which is the parameter of the Where.
        for (std::size_t i = 0; i < values.size(); ++i)
          update << (i ? ", " : "") << values[i].first << " = :" << values[i].first;
        update << " Where E.ClaveEmpleado = :ClaveEmpleado";
        AddEmployeeScope(update, OperatorScope::Of(state_), "E");
      }
      for (const auto& [name, value] : values) update.BindValue(name, value);
      update.Bind("ClaveEmpleado", clave);
      long long changed = 0;
      // One transaction per employee, so a failure is noted and the remaining rows go on. A
      // statement that succeeds but changes nothing is counted neither as done nor as failed: of 5
      // ticked, with 1 error and 1 unchanged, the status reads "3 de 5 empleados, 1 con error".
      if (!EnTransaccion(state_.Session(), tool.logModule, "", [&] { changed = update.Execute(state_.Session()); }))
        failed.push_back(clave);
      else if (changed > 0)  // a row outside the scope, or without a terminal user, is not updated
        ++done;
    }
    btnCancelar->SetEnabled(false);
    running_ = false;
  } else {
    // A declined question leaves at once, keeping the ticks and writing neither status nor log
    // entry.
    return;
  }
  std::string status = "Fin del Proceso";
  if (!ticked.empty())
    status += ". Se actualizaron " + std::to_string(done) + " de " + std::to_string(ticked.size()) + " empleados" +
              (failed.empty() ? "" : ", " + std::to_string(failed.size()) + " con error") + (cancel_ ? ". Cancelado" : "");
  SetMainStatus(status);
  if (!failed.empty()) {
    std::string keys;
    for (int k : failed) keys += (keys.empty() ? "" : ", ") + std::to_string(k);
    ErrorBox("No se pudo actualizar a los empleados: " + keys);
  }
  state_.RegBitacora(4, tool.audit);
  OpenDataEmpleados();
}

// Joins the ticked name parts with spaces. Trim comes before the cut, so the space left by an
// unticked first part does not use up length: with Nombre off, "Ruiz" and "Soto" give " Ruiz Soto"
// and then "Ruiz Soto". The limit of 100 counts char units, not letters.
std::string TfrmHerramientasEmpleados::NombreTerminal(const std::string& nombre, const std::string& paterno,
                                                      const std::string& materno) const {
  std::string name;
  if (cbNombre->Checked()) name += nombre;
  if (cbApellidoPaterno->Checked()) name += " " + paterno;
  if (cbApellidoMaterno->Checked()) name += " " + materno;
  return Trim(name).substr(0, 100);
}

void TfrmHerramientasEmpleados::btnNombreToNombreClick() {
  // The tool may be a local because RunTool finishes its loop before returning and keeps no
  // reference to it. The caption is empty since AddTool, its only reader, is not involved.
  Tool tool{"btnNombreToNombre", "", "Copiando Nombre Expediente a Nombre Terminal: ", "Asignó para Terminales",
            "Herramientas Update Nombre Terminal", [this] {
              // With no part chosen the name would come out empty for each employee, so the run is
              // refused here.
              if (!cbNombre->Checked() && !cbApellidoPaterno->Checked() && !cbApellidoMaterno->Checked()) {
                ui::ShowMessage("Seleccione Nombre, Apellido Paterno o Apellido Materno");
                return std::optional<Values>();
              }
              return std::optional<Values>(Values{});
            }};
  tool.forRow = [this](int row) {
    // Takes the name parts from the grid cells and not from the database, so the terminal receives
    // the names as they were at the last load.
    auto text = [&](const char* column) { return ui::ValueText(gcEmpleados->Cell(row, gcEmpleados->ColumnIndex(column))); };
    return Values{{"Nombre", NombreTerminal(text("Nombre"), text("ApellidoPaterno"), text("ApellidoMaterno"))}};
  };
  RunTool(tool);
}

void TfrmHerramientasEmpleados::btnSuprimirEmpleadosClick() {
  // Shares the guard with RunTool: no removal starts during an update, and no update during a
  // removal.
  if (running_) return;
  std::vector<BulkRemovalRow> rows;
  for (const auto& [row, clave] : Ticked()) rows.push_back({row, clave});
  running_ = true;
  cancel_ = false;
  btnCancelar->SetEnabled(true);
  // The lambda reads cancel_ afresh on each call; passing the bool itself would freeze it at false
  // and btnCancelar would have no effect.
  SuprimeEmpleados(state_, rows, gcEmpleados->RowCount(), [this] { return cancel_; });
  btnCancelar->SetEnabled(false);
  running_ = false;
  OpenDataEmpleados();
}

// These lookups serve the key groups through OnLookup; each hands over its own group along with
// the catalogue to search, so the two must stay paired. The result goes back to the group.
bool TfrmHerramientasEmpleados::TraeDepartamento(int k) {
  return TraeUbicacion(state_, kDepartamento, k, departamento, kModule);
}
bool TfrmHerramientasEmpleados::TraePuesto(int k) { return TraeUbicacion(state_, kPuesto, k, puesto, kModule); }
bool TfrmHerramientasEmpleados::TraeSucursal(int k) { return TraeUbicacion(state_, kSucursal, k, sucursal, kModule); }
bool TfrmHerramientasEmpleados::TraeCentroDeCosto(int k) {
  return TraeUbicacion(state_, kCentroDeCosto, k, centroDeCosto, kModule);
}
bool TfrmHerramientasEmpleados::TraePlan(int k) { return TraeUbicacion(state_, kPlan, k, plan, kModule); }

// Vacation rules have their own lookup function instead of a catalogue constant for TraeUbicacion,
// and it takes no module name.
bool TfrmHerramientasEmpleados::TraeRegla(int k) {
  return TraeReglaVacacional(state_, k, regla);
}

}  // namespace marvek::employees

/*
 * Shows, edits, creates and removes one employee's record, and starts enrolment and credential
 * printing for it. The table returned by Columns() drives the building of the controls, the
 * Select, the filling and the save, so these stay in step. The loaded key lives in a hidden label,
 * bNuevo tells an insert from an update, and cargando_ silences the date handlers during a fill.
 * Nuevo resets the form and is also the first step of a successful load. Location, plan, rule and
 * state keys pass through confirmed-key groups, and a save uses their confirmed keys.
 */
#include "Expedientes.h"

#include <soci/soci.h>

#include "Antiguedad.h"
#include "AperturaEnroll.h"
#include "Bitacora.h"
#include "CataloguePickers.h"
#include "Clock.h"
#include "Credencial.h"
#include "DisenadorReporte.h"
#include "ReportKeys.h"
#include "GridExport.h"
#include "GuiApplication.h"
#include "ReportRender.h"
#include "ReportStore.h"
#include "DesignRight.h"
#include "DesignerSession.h"
#include "DocumentSlots.h"
#include "EmployeePhoto.h"
#include "EmployeeRemoval.h"
#include "FiltrarPorEmpleado.h"
#include "LocationLookup.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"
#include "PlanPickerBridge.h"
#include "SeleccionarReglas.h"
#include "SeleccionarEmpleados.h"
#include "Settings.h"
#include "SqlCommand.h"
#include "TerminalUserRows.h"
#include "Text.h"

namespace marvek::employees {
namespace {

// The option passed along when this window opens a picker.
const char* const kOpcion = "Expedientes";

// Decides the control type and name prefix of a column, and how its value is converted on load and
// on save. A new kind needs a branch in ControlName, BuildTabs, TraeEmpleado and Guarda.
enum class Kind { Text, Combo, Flag, Number, Money, Date };

// The plain columns of Empleados that the record shows, in the order of the
// table, with the tab that holds each.
struct Column {
  // Serves as database column, SQL parameter, key in controls_ and stem of the control's name. It
  // is joined into the SQL text, so it must remain a constant.
  const char* name;
  const char* caption;
  Kind kind;
  // Index into the tabs array of BuildTabs: 0 is "Generales I" and 5 "Control de Asistencia".
  int tab;
  // For combos. The database stores the position, not the text, so inserting or reordering items
  // changes the meaning of rows already saved: with Status, 2 stands for "Baja".
  std::vector<std::string> items{};
};

const std::vector<std::string> kPeriodos{"Semanal", "Quincenal", "Mensual", "Catorcenal", "Especial"};

const std::vector<Column>& Columns() {
  // Built once, on the first call. TraeEmpleado reads its row by walking this same order, so the
  // Select and the reading loop must both use this list.
  static const std::vector<Column> columns = {
      {"RFC", "RFC: ", Kind::Text, 0},
      {"CURP", "CURP: ", Kind::Text, 0},
      {"SeguroSocial", "Seguro Social: ", Kind::Text, 0},
      {"Referencia", "Referencia: ", Kind::Text, 0},
      {"Nombre", "Nombre: ", Kind::Text, 0},
      {"ApellidoPaterno", "Apellido Paterno: ", Kind::Text, 0},
      {"ApellidoMaterno", "Apellido Materno: ", Kind::Text, 0},
      {"Status", "Status: ", Kind::Combo, 1, {"Alta", "Baja Temporal", "Baja"}},
      {"TipoNomina", "Tipo Nómina: ", Kind::Combo, 1, kPeriodos},
      {"TipoContrato", "Tipo Contrato: ", Kind::Combo, 1, {"Base", "Eventual", "Honorarios", "Otro"}},
      {"TipoRelacion", "Tipo Relación: ", Kind::Combo, 1, {"Sindicalizado", "Confianza", "Externo", "Otro"}},
      {"FechaDeContratacion", "F. Contratación: ", Kind::Date, 0},
      {"FechaDeNacimiento", "F. Nacimiento: ", Kind::Date, 0},
      {"FechaDeFinDeLabores", "Fecha Baja: ", Kind::Date, 1},
      {"TiempoExtraAntes", "Antes de Entrar", Kind::Flag, 5},
      {"TiempoExtraDespues", "Después de Salir", Kind::Flag, 5},
      {"TiempoExtraEnCualquierDia", "En descansos, vacaciones y días festivos", Kind::Flag, 5},
      {"TiempoExtraAutomatico", "Se autoriza automáticamente", Kind::Flag, 5},
      {"RedondeoTiempoExtra", "Redondeo: ", Kind::Combo, 5, {"Horas", "Medias Horas", "Sin Redondeo"}},
      {"ControlDeRetardos", "Activar Control de Retardos", Kind::Flag, 5},
      {"NumeroDeRetardos", "retardos generan una falta", Kind::Number, 5},
      {"PeriodoRetardos", "Periodo: ", Kind::Combo, 5, kPeriodos},
      {"Salario", "Salario: ", Kind::Money, 1},
      {"PagoPorHora", "Pago por Hora", Kind::Flag, 1},
      {"DescontarComida", "Descontar Comida", Kind::Flag, 5},
      {"Calle", "Calle: ", Kind::Text, 3},
      {"NumeroExterior", "Número Exterior: ", Kind::Text, 3},
      {"NumeroInterior", "Número Interior: ", Kind::Text, 3},
      {"Colonia", "Colonia: ", Kind::Text, 3},
      {"CP", "CP: ", Kind::Text, 3},
      {"Localidad", "Localidad: ", Kind::Text, 3},
      {"Municipio", "Municipio: ", Kind::Text, 3},
      {"Entidad", "Entidad: ", Kind::Text, 3},
      {"Ciudad", "Ciudad: ", Kind::Text, 3},
      {"TelefonoCasa", "Teléfono Casa: ", Kind::Text, 4},
      {"TelefonoTrabajo", "Teléfono Trabajo: ", Kind::Text, 4},
      {"TelefonoCelular", "Teléfono Celular: ", Kind::Text, 4},
      {"TelefonoOtro", "Teléfono Otro: ", Kind::Text, 4},
      {"EMail", "eMail: ", Kind::Text, 4},
      {"Facebook", "Facebook: ", Kind::Text, 4},
      {"Twitter", "Twitter: ", Kind::Text, 4},
      {"GooglePlus", "Google+: ", Kind::Text, 4},
      {"LinkedIn", "LinkedIn: ", Kind::Text, 4},
      {"Skype", "Skype: ", Kind::Text, 4},
      {"HorarioNocturno", "Horario Abierto Nocturno", Kind::Flag, 5},
      {"AbiertoNocturnoDespues", "Entrada después de: ", Kind::Number, 5},
      {"AbiertoNocturnoAntes", "Salida antes de: ", Kind::Number, 5},
  };
  return columns;
}

// Gives names such as "edRFC", "cbStatus" and "dtFechaDeNacimiento". Lookups within the form use
// the plain column name in controls_ instead.
std::string ControlName(const Column& c) {
  switch (c.kind) {
    case Kind::Text:
    case Kind::Number:
    case Kind::Money:
      return std::string("ed") + c.name;
    case Kind::Combo:
    case Kind::Flag:
      return std::string("cb") + c.name;
    case Kind::Date:
      return std::string("dt") + c.name;
  }
  return c.name;
}

// The confirmed-key columns, in the order of the table.
const char* const kKeyColumns[] = {"ClaveDepartamento", "ClavePuesto",  "ClaveCentroDeCosto", "ClaveSucursal",
                                   "ClavePlan",         "ClaveRegla",   "ClaveEstado"};

// Accepts a value with or without a time of day. Anything else, a null column included, becomes
// today, because the date edit is given a date in every case.
ui::Date DateOf(const ui::Value& v) {
  if (const auto* m = std::get_if<ui::Moment>(&v)) return m->date;
  if (const auto* d = std::get_if<ui::Date>(&v)) return *d;
  return ToUiDate(Now());
}

// Pairs the date with a zero-initialised time, as the edit holds no time of day.
ui::Value MomentOf(const ui::Date& d) { return ui::Moment{d, {}}; }

// The rows of a read; none, after showing and logging the failure, when it fails.
std::optional<std::vector<DbRow>> LeeFilas(MainState& state, const SqlCommand& query, const std::string& table) {
  std::vector<DbRow> rows;
  const std::string message = "Error al leer la tabla " + table;
  // An empty vector means the read worked and found nothing; callers tell that apart from the
  // failure returned below.
  if (Lectura(state, "Empleados", message, [&] { rows = query.Rows(state.Session()); })) return rows;
  ErrorBox(message);
  return std::nullopt;
}

}  // namespace

TfrmExpedientes::TfrmExpedientes(MainState& state)
    : ui::Form("TfrmExpedientes"), state_(state), nuevoEn_(Now()) {
  SetCaption("Empleados");
  SetWidth(900);
  SetHeight(620);
  ui::Panel* top = Add<ui::Panel>("pnlBarra", ui::Layout::Row);
  btnNuevo = top->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = top->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = top->Add<ui::Button>("btnSuprimir", "Suprimir");
  btnImprimirCredencial = top->Add<ui::Button>("btnImprimirCredencial", "Imprimir");
  mnuCredencial = top->Add<ui::Menu>("mnuCredencial");
  mnuImprimir = mnuCredencial->AddItem("mnuImprimir", "Imprimir");
  mnuDisenar = mnuCredencial->AddItem("mnuDisenar", "Diseñar");
  mnuOriginal = mnuCredencial->AddItem("mnuOriginal", "Original");
  sbSeleccionaEmpleado = top->Add<ui::Button>("sbSeleccionaEmpleado", "...");
  sbSeleccionaEmpleado->SetHint("Seleccionar Empleado");
  btnFiltrarPorEmpleado = top->Add<ui::Button>("btnFiltrarPorEmpleado", "Buscar");
  btnFiltrarPorEmpleado->SetHint("Filtrar por Empleado");
  btnEnroll = top->Add<ui::Button>("btnEnroll", "Enrol");
  btnEnrollUSB = top->Add<ui::Button>("btnEnrollUSB", "Enrol desde Lector de Huella USB");
  lblClaveYNombre = top->Add<ui::Label>("lblClaveYNombre");
  lblClaveYNombre->SetStretch(true);
  lblClaveEmpleado = top->Add<ui::Label>("lblClaveEmpleado");
  // Invisible because it is storage: its caption is the key of the loaded employee, and empty text
  // means none. The key box cannot serve for this, since the operator may type another number into
  // it.
  lblClaveEmpleado->SetVisible(false);
  // Must run before the handlers are attached, because it creates the key box, the column controls
  // and the key groups they refer to.
  BuildTabs();

  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnEnroll->OnClick = [this] { btnEnrollClick(); };
  btnImprimirCredencial->OnClick = [this] { ui::PopupMenuBelow(*mnuCredencial, *btnImprimirCredencial); };
  mnuImprimir->OnClick = [this] { mnuImprimirClick(); };
  mnuDisenar->OnClick = [this] { mnuDisenarClick(); };
  mnuOriginal->OnClick = [this] { mnuOriginalClick(); };
  btnEnrollUSB->OnClick = [this] { btnEnrollUSBClick(); };
  sbSeleccionaEmpleado->OnClick = [this] { sbSeleccionaEmpleadoClick(); };
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  edClaveEmpleado->OnEnterKey = [this] { TraeEmpleado(static_cast<int>(edClaveEmpleado->IntValue())); };
  Combo("Status")->OnChange = [this] { cbStatusChange(); };
  // While a load fills the dates, the texts wait for the load's own computation.
  Date("FechaDeContratacion")->OnChange = [this] {
    if (!cargando_) CalculaAntiguedad();
  };
  Date("FechaDeNacimiento")->OnChange = [this] {
    if (!cargando_) CalculaEdad();
  };
  Date("FechaDeFinDeLabores")->OnChange = [this] {
    if (!cargando_) CalculaEdad();
  };
  departamento.OnLookup([this](int k) { return TraeDepartamento(k); });
  puesto.OnLookup([this](int k) { return TraePuesto(k); });
  sucursal.OnLookup([this](int k) { return TraeSucursal(k); });
  centroDeCosto.OnLookup([this](int k) { return TraeCentroDeCosto(k); });
  estado.OnLookup([this](int k) { return TraeEstado(k); });
  plan.OnLookup([this](int k) { return TraePlan(k); });
  regla.OnLookup([this](int k) { return TraeRegla(k); });
  auto picker = [this](ConfirmedKeyGroup& g, const char* name) {
    // The group is captured by reference, which works because the arguments are members of this
    // form and not locals. The name is a string literal, so the stored pointer remains valid.
    g.sbSelecciona->OnClick = [this, &g, name] { OpenPicker(NewCataloguePicker(state_, name), kOpcion, *this, g.sbSelecciona); };
  };
  picker(departamento, "TfrmSeleccionarDepartamentos");
  picker(puesto, "TfrmSeleccionarPuestos");
  picker(sucursal, "TfrmSeleccionarSucursales");
  picker(centroDeCosto, "TfrmSeleccionarCentrosDeCosto");
  picker(estado, "TfrmSeleccionarEstados");
  // Plans and rules have openers of their own instead of going through NewCataloguePicker.
  plan.sbSelecciona->OnClick = [this] { AbrePlanes(state_, kOpcion, *this, plan.sbSelecciona); };
  regla.sbSelecciona->OnClick = [this] {
    OpenPicker(std::make_unique<TfrmSeleccionarReglas>(state_), kOpcion, *this, regla.sbSelecciona);
  };
  // Comes last: it sets control values and uses documentos_, which BuildTabs has created.
  FormCreate();
}

TfrmExpedientes::~TfrmExpedientes() = default;

void TfrmExpedientes::BuildTabs() {
  pcExpediente = Add<ui::PageControl>("pcExpediente");
  pcExpediente->SetStretch(true);
  // The order fixes the numbers used in Columns() and in the group calls below, so a new page in
  // the middle means renumbering them.
  ui::TabSheet* tabs[] = {pcExpediente->AddPage("tsGenerales1", "Generales I"),
                          pcExpediente->AddPage("tsGenerales2", "Generales II"),
                          pcExpediente->AddPage("tsUbicacion", "Ubicación"),
                          pcExpediente->AddPage("tsDireccion", "Dirección"),
                          pcExpediente->AddPage("tsContacto", "Contacto"),
                          pcExpediente->AddPage("tsControlAsistencia", "Control de Asistencia"),
                          pcExpediente->AddPage("tsDocumentos", "Documentos")};
  ui::Panel* keyRow = tabs[0]->Add<ui::Panel>("pnlClaveEmpleado", ui::Layout::Row);
  keyRow->Add<ui::Label>("lblClaveEmpleadoTitulo", "Clave Empleado: ")->SetWidth(150);
  edClaveEmpleado = keyRow->Add<ui::NumberEdit>("edClaveEmpleado");
  imgFoto = keyRow->Add<ui::Image>("imgFoto");
  imgFoto->SetWidth(120);
  imgFoto->SetHeight(140);
  imgFoto->SetModes({.stretch = true, .centre = true, .proportional = true});  // centred, scaled proportionally
  tabs[5]->Add<ui::Label>("lblNota", "Los siguientes parámetros solo aplican a días con horario normal:");
  for (const Column& c : Columns()) {
    ui::TabSheet* tab = tabs[c.tab];
    const std::string name = ControlName(c);
    ui::Control* control = nullptr;
    // A check box carries its own caption and stands directly on the tab; the other kinds get a
    // row with a label in front.
    if (c.kind == Kind::Flag) {
      control = tab->Add<ui::CheckBox>(name, c.caption);
    } else {
      ui::Panel* row = tab->Add<ui::Panel>("pnl" + name, ui::Layout::Row);
      row->Add<ui::Label>("lbl" + name, c.caption)->SetWidth(150);
      switch (c.kind) {
        case Kind::Text:
          control = row->Add<ui::Edit>(name);
          control->SetStretch(true);
          break;
        case Kind::Combo:
          control = row->Add<ui::ComboBox>(name, c.items);
          break;
        case Kind::Number:
          control = row->Add<ui::NumberEdit>(name);
          break;
        case Kind::Money: {
          auto* money = row->Add<ui::NumberEdit>(name);
          money->SetDecimals(4);
          control = money;
          break;
        }
        // Date is the one kind left here, since Flag was handled above.
        default:
          control = row->Add<ui::DateEdit>(name);
          break;
      }
    }
    // Stored under the column name, which is how Text, Combo, Flag, Number and Date find it.
    controls_[c.name] = control;
    // Adds the seniority and age labels right after the birth date row. The hiring date comes
    // earlier in Columns(), so both labels follow the two dates they are worked out from.
    if (std::string(c.name) == "FechaDeNacimiento") {
      lblAntiguedad = tabs[0]->Add<ui::Label>("lblAntiguedad");
      lblEdad = tabs[0]->Add<ui::Label>("lblEdad");
    }
  }
  ui::Panel* sexo = tabs[1]->Add<ui::Panel>("pnlcbSexo", ui::Layout::Row);
  sexo->Add<ui::Label>("lblcbSexo", "Sexo: ")->SetWidth(150);
  cbSexo = sexo->Add<ui::ComboBox>("cbSexo", std::vector<std::string>{"Femenino", "Masculino"});
  departamento = AddConfirmedKeyGroup(*tabs[2], "Departamento: ", "edClaveDepartamento", "sbSeleccionaDepartamentos",
                                      "Seleccionar un Departamento", "lblClaveDepartamento",
                                      "lblDescripcionDepartamento");
  puesto = AddConfirmedKeyGroup(*tabs[2], "Puesto: ", "edClavePuesto", "sbSeleccionaPuestos", "Seleccionar un Puesto",
                                "lblClavePuesto", "lblDescripcionPuesto");
  sucursal = AddConfirmedKeyGroup(*tabs[2], "Sucursal: ", "edClaveSucursal", "sbSeleccionaSucursales",
                                  "Seleccionar una Sucursal", "lblClaveSucursal", "lblDescripcionSucursal");
  centroDeCosto = AddConfirmedKeyGroup(*tabs[2], "Centro de Costo: ", "edClaveCentroDeCosto",
                                       "sbSeleccionaCentrosDeCosto", "Seleccionar un Centro De Costo",
                                       "lblClaveCentroDeCosto", "lblDescripcionCentroDeCosto");
  estado = AddConfirmedKeyGroup(*tabs[3], "Estado: ", "edClaveEstado", "btnSeleccionaEstado", "Seleccionar Estado",
                                "lblClaveEstado", "lblEstado");
  plan = AddConfirmedKeyGroup(*tabs[5], "Plan de Asistencia: ", "edClavePlan", "btnBuscaPlan",
                              "Seleccionar Plan de Asistencia", "lblClavePlan", "lblDescripcionPlan");
  regla = AddConfirmedKeyGroup(*tabs[5], "Regla de Vacaciones: ", "edClaveRegla", "btnBuscaRegla",
                               "Seleccionar Regla de Vacaciones", "lblClaveRegla", "lblDescripcionRegla");
  for (ConfirmedKeyGroup* g : {&departamento, &puesto, &sucursal, &centroDeCosto, &estado, &plan, &regla})
    g->lblClave->SetVisible(false);
  // Passes a function instead of a key, because the loaded employee changes during the life of the
  // form.
  documentos_ = std::make_unique<DocumentSlots>(state_, *tabs[6], *this, [this] { return ClaveCargada(); });
  // An hour outside its range is replaced by the default hour.
  const auto hours = [](ui::NumberEdit* edit, int first, int last, int fallback) {
    // The fallback lies within the range, so a change event raised by SetValue itself finds
    // nothing more to correct.
    edit->OnChange = [edit, first, last, fallback] {
      if (edit->IntValue() < first || edit->IntValue() > last) edit->SetValue(fallback);
    };
  };
  // For example, 17 becomes 18 here, and 13 in the next box becomes 12.
  hours(Number("AbiertoNocturnoDespues"), 18, 23, 18);
  hours(Number("AbiertoNocturnoAntes"), 1, 12, 12);
}

ui::Edit* TfrmExpedientes::Text(const std::string& c) const { return ControlOf<ui::Edit>(controls_, c); }
ui::ComboBox* TfrmExpedientes::Combo(const std::string& c) const { return ControlOf<ui::ComboBox>(controls_, c); }
ui::CheckBox* TfrmExpedientes::Flag(const std::string& c) const { return ControlOf<ui::CheckBox>(controls_, c); }
// Also used for Money columns, which are number edits with four decimals.
ui::NumberEdit* TfrmExpedientes::Number(const std::string& c) const { return ControlOf<ui::NumberEdit>(controls_, c); }
ui::DateEdit* TfrmExpedientes::Date(const std::string& c) const { return ControlOf<ui::DateEdit>(controls_, c); }

void TfrmExpedientes::FormCreate() {
  // The terminal layer is always built in, so only the brand decides.
  const Settings settings;
  // Without a settings file the default brand applies; the same default is used when the entry is
  // absent.
  Marca = settings.Exists() ? settings.GetInt("Marvek", "Marca", ZKTeco) : ZKTeco;
  btnEnroll->SetVisible(Marca == ZKTeco || Marca == Hikvision);
  btnEnrollUSB->SetVisible(Marca == ZKTeco);
  state_.ConnectDB();
  pcExpediente->SetActivePageIndex(0);
  bNuevo = false;
  // The form's defaults of a fresh window.
  for (const char* c : {"Status", "TipoNomina", "TipoContrato", "TipoRelacion", "RedondeoTiempoExtra", "PeriodoRetardos"})
    Combo(c)->SetItemIndex(0);
  for (const char* c : {"TiempoExtraDespues", "TiempoExtraEnCualquierDia", "TiempoExtraAutomatico"})
    Flag(c)->SetChecked(true);
  Number("NumeroDeRetardos")->SetValue(3);
  documentos_->Reset();
  // The pages stay disabled until a record is loaded or a new one is begun.
  EnableRecord(false);
}

void TfrmExpedientes::EnableRecord(bool enabled) {
  for (int i = 0; i < pcExpediente->PageCount(); ++i) pcExpediente->Children()[i]->SetEnabled(enabled);
  documentos_->SetEnabled(enabled);
}

// Nuevo blanks the caption, and the callers treat a result of 0 as no employee loaded.
int TfrmExpedientes::ClaveCargada() const { return KeyOfText(lblClaveEmpleado->Caption()); }

std::string TfrmExpedientes::NombreCompleto() const {
  return Text("Nombre")->Text() + " " + Text("ApellidoPaterno")->Text() + " " + Text("ApellidoMaterno")->Text();
}

// Proposes the next key: with 41 as the highest the result is 42, and with an empty table it is 0
// + 1 = 1. The number is not reserved, so btnGuardarClick checks again that it is free.
int TfrmExpedientes::MaxEmpleado() {
  // The -1 stands for a failed read; as a key it would be turned down at the save, which requires
  // at least 1.
  return Leido(state_, "Empleados", "Error al leer la tabla Empleados", -1, [&] {
    return static_cast<int>(
        SqlCommand("Select COALESCE(Max(ClaveEmpleado),0) as MaxEmpleado From Empleados").Scalar(state_.Session()) + 1);
  });
}

void TfrmExpedientes::btnNuevoClick() {
  // Enables the pages without calling EnableRecord, which would also open the documents; those
  // have to wait until the employee is saved.
  for (int i = 0; i < pcExpediente->PageCount(); ++i) pcExpediente->Children()[i]->SetEnabled(true);
  edClaveEmpleado->SetValue(MaxEmpleado());
  // Nuevo does not touch the key box, so the number proposed above survives it.
  Nuevo();
}

// Puts the form into the state of an unsaved employee: no loaded key, bNuevo set and documents
// closed. It also runs after a removal and after a load that finds no row or is refused.
void TfrmExpedientes::Nuevo() {
  // The date changes below would otherwise start the age and seniority computations, whose labels
  // are blanked further down.
  cargando_ = true;
  lblClaveEmpleado->SetCaption("");
  bNuevo = true;
  // Taken once, so the dates below derive from the same instant even around midnight.
  nuevoEn_ = Now();
  for (const char* c : {"Nombre", "ApellidoPaterno", "ApellidoMaterno", "Referencia", "CURP", "RFC", "SeguroSocial"})
    Text(c)->SetText("");
  // Both dates start 365 days back, which is just a starting point for the operator to change.
  Date("FechaDeContratacion")->SetDate(ToUiDate(nuevoEn_.AddDays(-365)));
  Date("FechaDeNacimiento")->SetDate(ToUiDate(nuevoEn_.AddDays(-365)));
  Date("FechaDeFinDeLabores")->SetDate(ToUiDate(nuevoEn_));
  Number("Salario")->SetValue(0);
  cbSexo->SetItemIndex(0);
  // These four groups get a zero in the box as well; plan, rule and state are just cleared further
  // down and keep their number.
  for (ConfirmedKeyGroup* g : {&departamento, &puesto, &sucursal, &centroDeCosto}) {
    g->edClave->SetValue(0);
    g->Clear();
  }
  Flag("DescontarComida")->SetChecked(false);
  Flag("HorarioNocturno")->SetChecked(false);
  Number("AbiertoNocturnoDespues")->SetValue(18);
  Number("AbiertoNocturnoAntes")->SetValue(12);
  for (const Column& c : Columns())
    if (c.kind == Kind::Text && (c.tab == 3 || c.tab == 4)) Text(c.name)->SetText("");
  for (ConfirmedKeyGroup* g : {&plan, &regla, &estado}) g->Clear();
  lblAntiguedad->SetCaption("");
  lblEdad->SetCaption("");
  lblClaveYNombre->SetCaption("");
  imgFoto->Clear();
  documentos_->Reset();
  documentos_->SetEnabled(false);
  // The plan, rule and state boxes keep the last record's numbers: a new employee does not take them.
  SettleKeys({&departamento, &puesto, &sucursal, &centroDeCosto, &estado, &plan, &regla});
  cargando_ = false;
}

// Loads the employee with key k into the form. A failed read leaves the form as it was, while an
// unknown key or one outside the operator's scope resets it. Returns true once the record is
// shown; a location, plan or rule lookup that fails along the way does not change that.
bool TfrmExpedientes::TraeEmpleado(int k) {
  // These eleven columns have the fixed positions 0 to 10, and the indexes below depend on them. A
  // column added here also moves the start of the Columns() part, which is 11.
  SqlCommand query("Select EM.ClaveEmpleado, EM.ClaveDepartamento, EM.ClavePuesto, EM.ClaveSucursal, "
                   "EM.ClaveCentroDeCosto, EM.ClavePlan, EM.ClaveRegla, EM.ClaveEstado, EM.Sexo, "
                   "ES.Estado, ES.EstadoAbreviado");
  for (const Column& c : Columns()) query << ", EM." << c.name;
  // The join is a left one so that an employee whose state key has no match is still found, with
  // empty state fields.
  query << " From Empleados EM Left Join Estados ES ON (EM.ClaveEstado=ES.ClaveEstado) "
           "Where EM.ClaveEmpleado=:ClaveEmpleado";
  query.Bind("ClaveEmpleado", k);
  const auto read = LeeFilas(state_, query, "Empleados");
  if (!read) return false;
  const std::vector<DbRow>& rows = *read;
  if (rows.empty()) {
    ui::ShowMessage("La clave de Empleado " + std::to_string(k) + " no ha sido registrada");
    Nuevo();
    return false;
  }
  const DbRow& r = rows.front();
  auto key = [&](std::size_t i) { return static_cast<int>(ui::ValueToInt(r[i])); };
  const OperatorScope scope = OperatorScope::Of(state_);
  // The keys go in as department, position, branch and cost centre, columns 1 to 4. The check
  // comes before the form is filled, so a refused employee's data is not shown.
  if (auto refusal = EmployeeScopeRefusal(scope, {key(1), key(2), key(3), key(4)})) {
    ui::ShowMessage(*refusal);
    Nuevo();
    return false;
  }
  // Clears what is left of the previous record. It also sets bNuevo and ends with cargando_ off,
  // so both have to be set again right after it.
  Nuevo();
  bNuevo = false;
  cargando_ = true;
  std::size_t i = 11;
  for (const Column& c : Columns()) {
    // RFC is read from position 11, CURP from 12 and so on, in the order in which the Select
    // appended them.
    const ui::Value& v = r[i++];
    switch (c.kind) {
      case Kind::Text: Text(c.name)->SetText(ui::ValueText(v)); break;
      case Kind::Combo: Combo(c.name)->SetItemIndex(static_cast<int>(ui::ValueToInt(v))); break;
      case Kind::Flag: Flag(c.name)->SetChecked(ui::ValueToInt(v) == 1); break;
      case Kind::Number: Number(c.name)->SetValue(static_cast<double>(ui::ValueToInt(v))); break;
      case Kind::Money: Number(c.name)->SetValue(ui::ValueToDouble(v)); break;
      case Kind::Date: Date(c.name)->SetDate(DateOf(v)); break;
    }
  }
  lblClaveYNombre->SetCaption("  " + std::to_string(k) + " | " + NombreCompleto());
  edClaveEmpleado->SetValue(k);
  lblClaveEmpleado->SetCaption(std::to_string(k));
  Date("FechaDeFinDeLabores")->SetEnabled(Combo("Status")->ItemIndex() == 2);
  // A stored value other than "F" is shown as "Masculino".
  cbSexo->SetItemIndex(ui::ValueText(r[8]) == "F" ? 0 : 1);
  // A missing state name means the join found no match. The number is then put in the box without
  // being confirmed.
  if (!std::holds_alternative<std::monostate>(r[9]))
    estado.Confirm(key(7), ui::ValueText(r[9]) + " (" + ui::ValueText(r[10]) + ")");
  else
    estado.edClave->SetValue(key(7));
  // Switched off before the two texts are computed, so that later edits of the dates update them
  // again.
  cargando_ = false;
  CalculaAntiguedad();
  CalculaEdad();
  EnableRecord(true);
  // In the Select's order, so group g takes column 1 + g: g = 0 is the department in column 1 and
  // g = 5 the rule in column 6. Guarda uses another order.
  ConfirmedKeyGroup* groups[] = {&departamento, &puesto, &sucursal, &centroDeCosto, &plan, &regla};
  for (int g = 0; g < 6; ++g) groups[g]->edClave->SetValue(key(1 + g));
  // Zero means no key was stored. Skipping it avoids the message the lookup gives for a zero key.
  if (key(1) > 0) TraeDepartamento(key(1));
  if (key(2) > 0) TraePuesto(key(2));
  if (key(4) > 0) TraeCentroDeCosto(key(4));
  if (key(3) > 0) TraeSucursal(key(3));
  if (key(5) > 0) TraePlan(key(5));
  if (key(6) > 0) TraeRegla(key(6));
  // A stored key the look-up could not confirm is the record's, not a number to look up at a save.
  SettleKeys({&departamento, &puesto, &sucursal, &centroDeCosto, &estado, &plan, &regla});
  TraeFoto(k);
  documentos_->Fill(k);
  return true;
}

namespace {

// The record's lookup of a location or plan key (its own texts where they differ from the other windows').
struct RecordLookup {
  // A reference, so the location kind must outlive the call; the callers pass named kinds with a
  // temporary of this struct.
  const LocationKind& kind;
  const char* notFound;
  bool clearsKey;  // a failed plan lookup also drops the confirmed plan
};

// Confirms one key for a group in fixed steps: zero is refused, then the operator's restriction is
// applied, and only then is the description read. On success the group takes key and description
// together; in the other cases the operator is told and the result is false.
bool TraeClave(MainState& state, const RecordLookup& lookup, int k, ConfirmedKeyGroup& group) {
  if (k == 0) {
    InfoBox("La clave no puede ser cero");
    return false;
  }
  // A pointer to the member of OperatorScope that restricts this kind; null when the kind has no
  // such restriction.
  if (lookup.kind.scope) {
    const int restriction = OperatorScope::Of(state).*lookup.kind.scope;
    // Zero means unrestricted. With a restriction of 7, key 5 is refused and key 7 goes on to the
    // read.
    if (restriction > 0 && k != restriction) {
      ui::ShowMessage(lookup.kind.refusal + std::to_string(restriction));
      return false;
    }
  }
  std::optional<std::string> description;
  if (!Lectura(state, "Empleados", std::string("Error al leer la tabla ") + lookup.kind.table,
               [&] { description = ReadDescription(state, lookup.kind, k); })) {
    ErrorBox(std::string("Error al leer la tabla ") + lookup.kind.table);
    return false;
  }
  // The read worked but found no row, which is a different case from the failure above.
  if (!description) {
    if (lookup.clearsKey) group.Clear();
    group.lblDescripcion->SetCaption("");
    ui::ShowMessage(lookup.notFound + std::to_string(k) + " no ha sido registrada");
    return false;
  }
  group.Confirm(k, (lookup.clearsKey ? "" : " ") + *description);
  return true;
}

}  // namespace

bool TfrmExpedientes::TraeDepartamento(int k) {
  return TraeClave(state_, {kDepartamento, "La clave de departamento ", false}, k, departamento);
}
bool TfrmExpedientes::TraePuesto(int k) { return TraeClave(state_, {kPuesto, "La clave de puesto ", false}, k, puesto); }
bool TfrmExpedientes::TraeSucursal(int k) {
  return TraeClave(state_, {kSucursal, "La clave de sucursal ", false}, k, sucursal);
}
bool TfrmExpedientes::TraeCentroDeCosto(int k) {
  return TraeClave(state_, {kCentroDeCosto, "La clave del centro de costo ", false}, k, centroDeCosto);
}
bool TfrmExpedientes::TraePlan(int k) {
  // The plan is the one lookup here that passes true, so an unknown plan also clears the group.
  return TraeClave(state_, {kPlan, "La clave del Plan de Asistencia ", true}, k, plan);
}

// Has its own query instead of TraeClave because the description joins two columns, the name
// followed by the abbreviation in brackets, in the same form TraeEmpleado shows. No operator
// restriction applies.
bool TfrmExpedientes::TraeEstado(int k) {
  if (k == 0) {
    InfoBox("La clave no puede ser cero");
    return false;
  }
  SqlCommand query("Select Estado, EstadoAbreviado From Estados Where ClaveEstado = :ClaveEstado");
  query.Bind("ClaveEstado", k);
  const auto read = LeeFilas(state_, query, "Estados");
  if (!read) return false;
  const std::vector<DbRow>& rows = *read;
  if (rows.empty()) {
    estado.lblDescripcion->SetCaption("");
    ui::ShowMessage("La clave del Estado " + std::to_string(k) + " no ha sido registrada");
    return false;
  }
  estado.Confirm(k, ui::ValueText(rows[0][0]) + " (" + ui::ValueText(rows[0][1]) + ")");
  SetActiveControl(estado.edClave);
  return true;
}

bool TfrmExpedientes::TraeRegla(int k) {
  return TraeReglaVacacional(state_, k, regla);
}

// The catalogue pickers report back through this call. It goes to the documents, as the key groups
// take their choices through their own lookups.
void TfrmExpedientes::WriteCurrentRow(int clave, const std::string& descripcion) {
  documentos_->WriteType(clave, descripcion);
}

// Index 2 is "Baja", so the leaving date can be edited for that status and not for "Baja
// Temporal". TraeEmpleado repeats the rule after a load.
void TfrmExpedientes::cbStatusChange() { Date("FechaDeFinDeLabores")->SetEnabled(Combo("Status")->ItemIndex() == 2); }

namespace {

// Runs the seniority steps on one date edit; the text for a future date replaces it by today.
std::string SpanOfEdit(ui::DateEdit& edit, const char* future) {
  // Cut to the hour, so minutes and seconds do not enter the span. A date equal to today is not
  // later than this and gives a normal span.
  const DateTime today = CutToHour(Now());
  const DateTime from = FromUiDate(edit.Date());
  if (from > today) {
    // A change event from this call finds a date that is no longer in the future, so the
    // correction does not repeat.
    edit.SetDate(ToUiDate(today));
    return future;
  }
  return SpanText(SpanBetween(from, today));
}

}  // namespace

void TfrmExpedientes::CalculaAntiguedad() {
  lblAntiguedad->SetCaption(SpanOfEdit(*Date("FechaDeContratacion"), "Sin antigüedad"));
}
void TfrmExpedientes::CalculaEdad() { lblEdad->SetCaption(SpanOfEdit(*Date("FechaDeNacimiento"), "?")); }

// Identifies the employee in the audit log as key, colon and trimmed names, cut to 120 bytes. The
// names come from the edits, so it has to be called before Nuevo empties them.
std::string TfrmExpedientes::ReferenciaAuditoria(int clave) const {
  const std::string reference = std::to_string(clave) + " : " + Trim(Text("Nombre")->Text()) + " " +
                                Trim(Text("ApellidoPaterno")->Text()) + " " + Trim(Text("ApellidoMaterno")->Text());
  return Trim(reference.substr(0, 120));
}

// Returns whether the read worked; the answer itself comes back in exists. The two are separate so
// that a database failure is not taken for a free or a deleted key.
bool TfrmExpedientes::ExisteClaveEmpleado(int clave, bool& exists) {
  return Lectura(state_, "Empleados", "Error al leer la tabla Empleados", [&] {
    SqlCommand query("Select Count(*) From Empleados Where ClaveEmpleado = :ClaveEmpleado");
    query.Bind("ClaveEmpleado", clave);
    exists = query.Scalar(state_.Session()) > 0;
  });
}

// Applies the operator's restrictions to the confirmed keys, not to numbers still being typed.
// With branch restricted to 3, an employee with branch 0 is refused as well. The four kinds listed
// must have their scope member set, since it is used without a null test.
bool TfrmExpedientes::ScopeAllowsSave() {
  const OperatorScope scope = OperatorScope::Of(state_);
  const std::pair<const LocationKind*, const ConfirmedKeyGroup*> keys[] = {
      {&kDepartamento, &departamento}, {&kPuesto, &puesto}, {&kSucursal, &sucursal}, {&kCentroDeCosto, &centroDeCosto}};
  for (const auto& [kind, group] : keys) {
    const int restriction = scope.*(kind->scope);
    if (restriction > 0 && group->Key() != restriction) {
      InfoBox(kind->refusal + std::to_string(restriction));
      return false;
    }
  }
  return true;
}

void TfrmExpedientes::btnGuardarClick() {
  const int cargada = ClaveCargada();
  if (!bNuevo && cargada == 0) {
    InfoBox("Seleccione el Registro que desea Modificar");
    return;
  }
  if (Text("Nombre")->Text().empty()) {
    InfoBox("Falta el nombre del empleado");
    return;
  }
  // Runs before the scope check and the save, because both read the confirmed keys and would miss
  // a number typed but not yet looked up.
  if (!ConfirmPendingKeys({&departamento, &puesto, &sucursal, &centroDeCosto, &estado, &plan, &regla})) return;
  // The key box counts for a new employee alone. For a loaded one the hidden label decides, so
  // typing another number does not redirect the update.
  const int clave = bNuevo ? static_cast<int>(edClaveEmpleado->IntValue()) : cargada;
  if (bNuevo && clave < 1) {
    InfoBox("La clave del empleado debe ser mayor que cero");
    return;
  }
  bool exists = false;
  if (!ExisteClaveEmpleado(clave, exists)) {
    ErrorBox("Error al leer la tabla Empleados");
    return;
  }
  // Another station may have removed the row since it was loaded; an update would then match
  // nothing without raising an error.
  if (!bNuevo && !exists) {
    InfoBox("El registro del Empleado ha sido suprimido por otro medio");
    return;
  }
  if (bNuevo && exists) {
    InfoBox("La clave " + std::to_string(clave) + " ya esta asignada a otro empleado");
    return;
  }
  if (!ScopeAllowsSave()) return;
  if (!Guarda(clave)) {
    ErrorBox("Error al actualizar los datos");
    return;
  }
  // Remembered because the message and the audit code depend on it, while bNuevo has to be cleared
  // so that a second save becomes an update.
  const bool added = bNuevo;
  // From here on the employee counts as loaded, which removal, enrolment and printing require.
  lblClaveEmpleado->SetCaption(std::to_string(clave));
  InfoBox(added ? "El registro ha sido Añadido" : "El registro ha sido Modificado");
  state_.RegBitacora(added ? 1 : 2, ReferenciaAuditoria(clave));
  bNuevo = false;
  documentos_->SetEnabled(true);
  // Runs after the employee's own transaction, so a failure here is reported but leaves the
  // employee saved. The last argument is true for one brand only.
  const TerminalUserRowsResult rows =
      AseguraUsuariosTerminal(state_, clave, NombreCompleto(), departamento.Key(), Marca == Hikvision);
  if (!rows.Ok()) ErrorBox(TerminalUserRowsFailure(rows));
}

// Collects names and values in one list and builds either statement from it, so a column added to
// Columns() is saved without further code. Uses bNuevo to choose between insert and update, and
// returns false if the transaction fails.
bool TfrmExpedientes::Guarda(int clave) {
  std::vector<std::pair<std::string, ui::Value>> values;
  for (const Column& c : Columns()) {
    ui::Value v;
    switch (c.kind) {
      case Kind::Text: v = Text(c.name)->Text(); break;
      // A combo with nothing selected has index -1, which is stored as 0, the first item.
      case Kind::Combo: v = static_cast<long long>(std::max(Combo(c.name)->ItemIndex(), 0)); break;
      case Kind::Flag: v = static_cast<long long>(Flag(c.name)->Checked() ? 1 : 0); break;
      case Kind::Number: v = Number(c.name)->IntValue(); break;
      case Kind::Money: v = Number(c.name)->Value(); break;
      case Kind::Date: v = MomentOf(Date(c.name)->Date()); break;
    }
    values.emplace_back(c.name, v);
  }
  // Must follow kKeyColumns element by element. The cost centre comes before the branch here,
  // unlike in TraeEmpleado; a swap would store one key in the other's column without an error.
  const ConfirmedKeyGroup* groups[] = {&departamento, &puesto, &centroDeCosto, &sucursal, &plan, &regla, &estado};
  for (int g = 0; g < 7; ++g) values.emplace_back(kKeyColumns[g], static_cast<long long>(groups[g]->Key()));
  values.emplace_back("Sexo", std::string(cbSexo->ItemIndex() == 0 ? "F" : "M"));
  values.emplace_back("FechaDeInicioDeLabores", ToUiMoment(Now()));
  values.emplace_back("UserNameUltimaModificacion", state_.gLogin);
  SqlCommand statement;
  if (bNuevo) {
    values.emplace_back("ClaveEmpleado", static_cast<long long>(clave));
    values.emplace_back("UserNameAlta", state_.gLogin);
    // Both lists end in a comma and a space, as in "RFC, CURP, ", and the two date columns added
    // afterwards complete them.
    std::string names, params;
    for (const auto& [name, value] : values) {
      names += name + ", ";
      params += ":" + name + ", ";
    }
    statement << "Insert Into Empleados(" << names << "FechaAlta, FechaUltimaModificacion) Values(" << params
              << "'Now', 'Now')";
  } else {
    statement << "Update Empleados Set ";
    for (const auto& [name, value] : values) statement << name << " = :" << name << ", ";
    statement << "FechaUltimaModificacion = 'Now' Where ClaveEmpleado = :ClaveEmpleado";
    // Added after the Set list is written, so the key is bound for the Where clause without being
    // assigned as a column.
    values.emplace_back("ClaveEmpleado", static_cast<long long>(clave));
  }
  // Binds by name, so the order of the list does not matter. Values such as a name with an
  // apostrophe do not enter the SQL text.
  for (const auto& [name, value] : values) statement.BindValue(name, value);
  return EnTransaccion(state_.Session(), "Empleados", "Error al modificar al Empleado en la DB",
                       [&] { statement.Execute(state_.Session()); });
}

// Removes the loaded employee after one warning. It calls DeleteEmployeeRows in its own
// transaction instead of SuprimeEmpleado, and so can put the employee's name in the audit entry.
void TfrmExpedientes::btnSuprimirClick() {
  const int clave = ClaveCargada();
  if (clave == 0) {
    InfoBox("Seleccione el Registro que desea Suprimir");
    return;
  }
  bool exists = false;
  if (!ExisteClaveEmpleado(clave, exists)) {
    ErrorBox("Error al leer la tabla Empleados");
    return;
  }
  if (!exists) {
    InfoBox("El registro del Empleado ha sido suprimido por otro medio");
    return;
  }
  if (ui::AskYesNo(RemovalWarning("¿Esta seguro de suprimir este registro?"), "Marvek ¡Advertencia!", ui::Answer::No,
                   ui::MessageKind::Warning) != ui::Answer::Yes)
    return;
  if (!EnTransaccion(state_.Session(), "Empleados", "Error suprimir al Empleado en la DB",
                     [&] { DeleteEmployeeRows(state_.Session(), clave); })) {
    ErrorBox("Error al actualizar los datos");
    return;
  }
  InfoBox("El registro ha sido Suprimido");
  // Must come before Nuevo, which empties the name edits this text is built from.
  state_.RegBitacora(3, ReferenciaAuditoria(clave));
  Nuevo();
}

// Makes sure the terminal user rows exist before the enrolment window opens. A failure there is
// shown, and the window is opened all the same.
void TfrmExpedientes::btnEnrollClick() {
  const int clave = ClaveCargada();
  if (clave == 0) {
    ui::ShowMessage("Seleccione un Empleado");
    return;
  }
  const TerminalUserRowsResult rows = AseguraUsuariosTerminal(state_, clave, NombreCompleto(), departamento.Key(), false);
  if (!rows.Ok()) ErrorBox(TerminalUserRowsFailure(rows));
  const MarcaEnroll marca = Marca == Hikvision ? MarcaEnroll::Hikvision : MarcaEnroll::ZKTeco;
  if (!AbreEnroll(marca, state_, {clave, NombreCompleto(), departamento.Key()}))
    ui::ShowMessage("Este módulo no está disponible en esta versión de Marvek");
  // Read again because the stored photo may have changed while the enrolment window was in use.
  TraeFoto(clave);
}

void TfrmExpedientes::btnEnrollUSBClick() {
  const int clave = ClaveCargada();
  if (clave == 0) {
    ui::ShowMessage("Seleccione un Empleado");
    return;
  }
  // The USB window relies on the terminal user row that saving the employee made.
  if (!AbreEnroll(MarcaEnroll::ZKTecoUSB, state_, {clave, NombreCompleto(), departamento.Key()}))
    ui::ShowMessage("Este módulo no está disponible en esta versión de Marvek");
  TraeFoto(clave);
}

namespace {

// The credential data of the loaded key; none after telling the operator.
std::optional<report::ReportData> CredencialDe(MainState& state, int clave) {
  // Checked here for both callers, printing and designing, so neither has to repeat the message.
  if (clave == 0) {
    ui::ShowMessage("Seleccione un Empleado");
    return std::nullopt;
  }
  std::optional<report::ReportData> data;
  // Separates a failed read from an employee that is not found: the first returns here, the second
  // leaves data empty for the message below.
  if (!Lectura(state, "Expedientes", "Error al leer la Credencial", [&] { data = TraeCredencial(state, clave); })) {
    ErrorBox("Error al leer la Credencial");
    return std::nullopt;
  }
  if (!data) ui::ShowMessage("La clave de Empleado " + std::to_string(clave) + " no ha sido registrada");
  return data;
}

}  // namespace

// Writes the credential of the loaded employee to path and returns whether it succeeded. It
// neither opens the file nor changes the status line, which mnuImprimirClick does afterwards.
bool TfrmExpedientes::CredencialPdf(const std::string& path) {
  const int clave = ClaveCargada();
  const auto data = CredencialDe(state_, clave);
  if (!data) {
    // With a key loaded but no data to print, the form is reset. With no key there was nothing
    // loaded, and whatever the operator has typed is kept.
    if (clave != 0) Nuevo();
    return false;
  }
  try {
    // Must come before the rendering, which needs the application object in place.
    report::EnsureGuiApplication();
    report::RenderPdf(CredencialReport(state_, *data), path);
  } catch (const std::exception& e) {
    RegistraError("Expedientes", "Error al imprimir la Credencial", e.what());
    ErrorBox(std::string("Error al imprimir la Credencial: ") + e.what());
    return false;
  }
  return true;
}

void TfrmExpedientes::mnuImprimirClick() {
  const std::string path = EmployeePrintFile("Credencial", lblClaveEmpleado->Caption());
  if (!CredencialPdf(path)) return;
  SetMainStatus(SavedFileText(path));
  ui::OpenDocument(path);
}

void TfrmExpedientes::mnuDisenarClick() {
  if (!PuedeCambiarDisenos(state_)) return;
  const auto data = CredencialDe(state_, ClaveCargada());
  if (!data) return;
  report::DesignerSession session(report::kReporteGafete, kDisenoCredencial, *data, "Expedientes");
  // The session loads the design before the designer is built on it; if that read fails, the
  // designer is not opened.
  if (!Lectura(state_, "Expedientes", "Error al leer el Reporte", [&] { session.Load(state_.Session()); })) return;
  TfrmDisenadorReporte designer(session, state_.Session());
  // Modal, so session and data, both locals of this function, outlive the designer's use of them.
  designer.ShowModal();
}

void TfrmExpedientes::mnuOriginalClick() {
  if (!PuedeCambiarDisenos(state_)) return;
  report::ActualizaReporte(state_.Session(), report::kReporteGafete, "", [](const std::string& m) { ErrorBox(m); });
}

void TfrmExpedientes::sbSeleccionaEmpleadoClick() {
  OpenPicker(std::make_unique<TfrmSeleccionarEmpleados>(state_), kOpcion, *this, sbSeleccionaEmpleado);
}

void TfrmExpedientes::btnFiltrarPorEmpleadoClick() {
  OpenPicker(std::make_unique<TfrmFiltrarPorEmpleado>(state_), kOpcion, *this);
}

// ReadActivePhoto commits the session's transaction, so this must not be called in the middle of
// an unfinished write.
void TfrmExpedientes::TraeFoto(int clave) {
  // Cleared first, so an employee without a photo, or one whose photo fails to load, does not show
  // the previous picture.
  imgFoto->Clear();
  try {
    if (auto photo = ReadActivePhoto(state_.Session(), clave)) imgFoto->SetData(std::move(*photo));
  } catch (const std::exception& e) {
    // A bad or unreadable photo goes to the log without a message, and the rest of the record
    // stays usable.
    EscribeBitacora(BitacoraStamp() + "|Enroll|Formato de foto no soportado. Use JPG|ID: " + std::to_string(clave) +
                    "|Error" + e.what());
  }
}

}  // namespace marvek::employees

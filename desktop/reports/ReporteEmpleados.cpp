/*
 * Lists employees in a full and an abbreviated form, narrows them by employee or location, and
 * prints them. A leaf constructor gives TListaEmpleados its columns, named views and built-in
 * design, then calls Inicia. Consulta combines the leaf's Campos and Desde with the current filter
 * fields and the operator's scope. The filter buttons hand the list itself to a dialog and then
 * refresh, so the filter fields are the state both sides share. Both lists draw on the same
 * CampoSelect blocks, whose flags must agree with the joins in the leaf's Desde.
 */
#include "ReporteEmpleados.h"

#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReportFilter.h"
#include "Scope.h"

namespace marvek::reports {
namespace {

using C = ColumnaLista;

// Used for the payroll type and, in Tiempo, for PeriodoRetardos, so a change of words here shows
// in both fields.
std::string TipoNomina(const std::string& columna) {
  return Palabras(columna, {"Semanal", "Quincenal", "Mensual", "Catorcenal"}, "Especial");
}
// 0 gives 'No' and anything else 'Si'. A null matches no When, so it lands in Else as well.
std::string SiNo(const std::string& columna) { return "Case " + columna + " When 0 Then 'No' Else 'Si' End"; }

// What both lists begin with.
std::vector<CampoSelect> Identidad() {
  // Nombre is E.Nombre alone, with the surnames in fields of their own. That leaves the alias
  // taken, so the abbreviated list selects the full name as Nombre2.
  return {{"E.ClaveEmpleado", "ClaveEmpleado"}, {"E.RFC", "RFC"},
          {"E.CURP", "CURP"},                   {"E.SeguroSocial", "SeguroSocial"},
          {"E.Referencia", "Referencia"},       {"E.Nombre", "Nombre"},
          {"E.ApellidoPaterno", "ApellidoPaterno"}, {"E.ApellidoMaterno", "ApellidoMaterno"}};
}

// Codes become words inside the query, so grid and print show the same text. Status passes nullptr
// where the other lists pass a fallback word.
std::vector<CampoSelect> Clasificacion() {
  return {{"Case When E.Sexo = 'M' Then 'Masculino' Else 'Femenino' End", "Sexo"},
          {Palabras("E.Status", {"Alta", "Baja Temporal", "Baja"}, nullptr), "Status"},
          {TipoNomina("E.TipoNomina"), "TipoNomina"},
          {Palabras("E.TipoContrato", {"Base o Permanente", "Temporal o Eventual", "Honorarios"}, "Otro"),
           "TipoContrato"},
          {Palabras("E.TipoRelacion", {"Sindicalizado", "Confianza", "Externo"}, "Otro"), "TipoRelacion"}};
}

std::vector<CampoSelect> Fechas() {
  // FechaDeFinDeLabores has a value only for Status 2. The Case has no Else, so a date stored with
  // another status comes out null and the 'Fecha de Baja' column stays blank. The cast to Date
  // drops the time of day.
  return {{"E.FechaAlta", "FechaAlta"},
          {"E.UserNameAlta", "UserNameAlta"},
          {"E.FechaUltimaModificacion", "FechaUltimaModificacion"},
          {"E.UserNameUltimaModificacion", "UserNameUltimaModificacion"},
          {"E.FechaDeContratacion", "FechaDeContratacion"},
          {"E.FechaDeNacimiento", "FechaDeNacimiento"},
          {"E.FechaDeInicioDeLabores", "FechaDeInicioDeLabores"},
          {"Case When E.Status = 2 Then Cast(E.FechaDeFinDeLabores as Date) End", "FechaDeFinDeLabores"}};
}

// DescripcionRegla is read through alias R, which kDesdeEmpleados doesn't join. Pass true only
// where Desde adds ReglaVacacionalMaestro, as in TfrmReporteEmpleados; otherwise the query names
// an unknown alias.
std::vector<CampoSelect> Ubicaciones(bool conRegla) {
  std::vector<CampoSelect> c = {{"E.ClaveDepartamento", "ClaveDepartamento"},
                                {"D.DescripcionDepartamento", "DescripcionDepartamento"},
                                {"E.ClavePuesto", "ClavePuesto"},
                                {"P.DescripcionPuesto", "DescripcionPuesto"},
                                {"E.ClaveCentroDeCosto", "ClaveCentroDeCosto"},
                                {"CC.DescripcionCentroDeCosto", "DescripcionCentroDeCosto"},
                                {"E.ClaveSucursal", "ClaveSucursal"},
                                {"S.DescripcionSucursal", "DescripcionSucursal"},
                                {"E.ClavePlan", "ClavePlan"},
                                {"PAM.DescripcionPlan", "DescripcionPlan"}};
  if (conRegla) c.insert(c.end(), {{"E.ClaveRegla", "ClaveRegla"}, {"R.DescripcionRegla", "DescripcionRegla"}});
  return c;
}

// Flag columns go through SiNo and keep their own name as alias, so TiempoExtraAntes becomes a
// Case on E.TiempoExtraAntes called TiempoExtraAntes. conPagoPorHora needs no extra join, because
// the field belongs to Empleados.
std::vector<CampoSelect> Tiempo(bool conPagoPorHora) {
  std::vector<CampoSelect> c;
  if (conPagoPorHora) c.push_back({SiNo("E.PagoPorHora"), "PagoPorHora"});
  for (const char* col : {"TiempoExtraAntes", "TiempoExtraDespues", "TiempoExtraEnCualquierDia",
                          "TiempoExtraAutomatico", "ControlDeRetardos", "DescontarComida"})
    c.push_back({SiNo(std::string("E.") + col), col});
  c.push_back({Palabras("E.RedondeoTiempoExtra", {"Horas", "Medias Horas"}, "Sin redondeo"), "RedondeoTiempoExtra"});
  c.push_back({"E.NumeroDeRetardos", "NumeroDeRetardos"});
  c.push_back({TipoNomina("E.PeriodoRetardos"), "PeriodoRetardos"});
  return c;
}

// Estado is the one field here from another table, so conEstado requires Estados joined as ES.
// ClaveEstado is selected either way: without the join the key is there but not its name.
std::vector<CampoSelect> Domicilio(bool conEstado) {
  std::vector<CampoSelect> c = {{"E.Salario", "Salario"}};
  for (const char* col : {"Calle", "NumeroExterior", "NumeroInterior", "Colonia", "CP", "Localidad", "Municipio",
                          "Entidad", "Ciudad", "ClaveEstado"})
    c.push_back({std::string("E.") + col, col});
  if (conEstado) c.push_back({"ES.Estado", "Estado"});
  for (const char* col : {"TelefonoCasa", "TelefonoTrabajo", "TelefonoCelular", "TelefonoOtro", "EMail"})
    c.push_back({std::string("E.") + col, col});
  return c;
}

// Tests ten numbered template columns beginning at desde: 90 covers Template90 to Template99, and
// 100 covers Template100 to Template109. One filled column is enough for 'Si'. Null and blank
// columns count as unfilled, so an employee with no row in UsuariosTerminal gets 'No'.
std::string HayHuella(int desde) {
  std::string text = "Case When ";
  for (int i = desde; i < desde + 10; ++i)
    text += (i > desde ? " or " : "") + std::string("Trim(Coalesce(UT.Template") + std::to_string(i) + ", '')) <> ''";
  return text + " Then 'Si' Else 'No' End";
}

// The trailing space matters: Consulta writes Where directly after this text in the abbreviated
// list, and the full list appends more joins to it. Left joins keep employees who have no
// department, post, plan or terminal user.
const char* const kDesdeEmpleados =
    "From Empleados E Left Join Departamentos D On (E.ClaveDepartamento = D.ClaveDepartamento) Left Join Puestos P On "
    "(E.ClavePuesto = P.ClavePuesto) Left Join CentrosDeCosto CC On (E.ClaveCentroDeCosto = CC.ClaveCentroDeCosto) "
    "Left Join Sucursales S On (E.ClaveSucursal = S.ClaveSucursal) Left Join PlanAsistenciaMaestro PAM On "
    "(E.ClavePlan = PAM.ClavePlan) Left Join UsuariosTerminal UT On (E.ClaveEmpleado = UT.ID) ";

// Sets caption and field only. The other members of ColumnaLista keep their defaults, so a column
// that needs another Vista can't be written through this helper.
std::vector<C> Columnas(std::initializer_list<std::pair<const char*, const char*>> campos) {
  std::vector<C> c;
  for (const auto& [caption, campo] : campos) c.push_back({caption, campo});
  return c;
}

// Frame of both employee designs. extra is pasted into the employee band after the Status row, so
// its lines must each end in a newline and stay above the rule at y = 32. Status sits at 15 and
// rows are 5 high, which leaves full rows at 20 and 25. titulo is both the report's name and its
// printed heading.
std::string Diseno(const std::string& titulo, const std::string& version, const std::string& extra) {
  return "report format=1 name=\"" + titulo + "\"\n"
         "page size=Letter orientation=portrait margins=10,10,10,10\n"
         "font family=\"DejaVu Sans\" size=8\n"
         "band pageheader height=16\n"
         "  text x=0 y=0 w=130 h=6 size=12 bold=yes value=\"" + titulo + "\"\n"
         "  text x=96 y=6 w=100 h=5 align=right value=\"[Empresa]\"\n"
         "  text x=96 y=11 w=100 h=5 align=right value=\"" + version + "\"\n"
         "band masterdata dataset=frxDBDataset height=34\n"
         "  text x=0 y=0 w=22 h=5 bold=yes value=\"Empleado:\"\n"
         "  text x=22 y=0 w=120 h=5 value=\"[ClaveEmpleado] [Nombre] [ApellidoPaterno] [ApellidoMaterno]\"\n"
         "  text x=142 y=0 w=54 h=5 value=\"[RFC]\"\n"
         "  text x=0 y=5 w=22 h=5 bold=yes value=\"Puesto:\"\n"
         "  text x=22 y=5 w=80 h=5 value=\"[ClavePuesto] [DescripcionPuesto]\"\n"
         "  text x=0 y=10 w=22 h=5 bold=yes value=\"Departamento:\"\n"
         "  text x=22 y=10 w=80 h=5 value=\"[ClaveDepartamento] [DescripcionDepartamento]\"\n"
         "  text x=0 y=15 w=22 h=5 bold=yes value=\"Status:\"\n"
         "  text x=22 y=15 w=40 h=5 value=\"[Status]\"\n" + extra +
         "  line x1=0 y1=32 x2=196 y2=32 width=0.2\n"
         "band pagefooter height=6\n"
         "  text x=0 y=0 w=196 h=5 align=right value=\"Pág.: [Page#] de [TotalPages#]\"\n";
}

}  // namespace

// The last two lines use the space to the right of post and department, whose values start at 22
// and are 80 wide, ending at 102. [Estado] is selected only because this list calls Domicilio with
// true.
std::string DisenoEmpleados() {
  return Diseno("Reporte General de Empleados", "Marvek 3.0",
                "  text x=0 y=20 w=22 h=5 bold=yes value=\"Dirección:\"\n"
                "  text x=22 y=20 w=110 h=5 value=\"[Calle] [NumeroExterior] [NumeroInterior] [Colonia]\"\n"
                "  text x=132 y=20 w=64 h=5 value=\"Estado: [ClaveEstado] [Estado]  CP: [CP]\"\n"
                "  text x=0 y=25 w=70 h=5 value=\"Ref.: [Referencia]\"\n"
                "  text x=70 y=25 w=70 h=5 value=\"Teléfonos: [TelefonoCasa] [TelefonoCelular]\"\n"
                "  text x=140 y=25 w=56 h=5 value=\"Email: [EMail]\"\n"
                "  text x=102 y=5 w=94 h=5 value=\"[CURP]\"\n"
                "  text x=102 y=10 w=94 h=5 value=\"[SeguroSocial]\"\n");
}

// The bracketed fields must come from the abbreviated Campos, so printing the state or the holiday
// rule here would also take a flag there and a join in Desde.
std::string DisenoEmpleadosAbreviado() {
  return Diseno("Reporte Abreviado de empleados", "Marvek 2.0",
                "  text x=0 y=20 w=70 h=5 value=\"Referencia: [Referencia]\"\n"
                "  text x=70 y=20 w=60 h=5 value=\"Tipo Nómina: [TipoNomina]\"\n"
                "  text x=0 y=25 w=90 h=5 value=\"Sucursal: [ClaveSucursal] [DescripcionSucursal]\"\n"
                "  text x=90 y=25 w=106 h=5 value=\"Plan: [ClavePlan] [DescripcionPlan]\"\n");
}

// windowClass also chooses the caption: a class other than TfrmReporteEmpleados gets the
// abbreviated one, so a third list would need a case of its own. The order of nombres and campos
// in vistas must match, as cbVista's index is used for both.
TListaEmpleados::TListaEmpleados(MainState& state, const std::string& windowClass, const std::string& opcion,
                                 std::vector<ColumnaLista> columnas, Vistas vistas, Plantilla plantilla,
                                 bool conArchivo)
    : TListaReporte(state, {windowClass, windowClass == "TfrmReporteEmpleados" ? "Reporte Empleados"
                                                                               : "Reporte Empleados Abreviado",
                            "Reporte Empleados", "Marvek Empleados", false, std::move(columnas)}),
      opcion_(opcion),
      vistas_(std::move(vistas)) {
  btnFiltrarEmpleado = pnlTop->Add<ui::Button>("btnFiltrarEmpleado");
  btnFiltrarEmpleado->SetHint("Filtrar por Empleado");
  btnFiltrarUbicacion = pnlTop->Add<ui::Button>("btnFiltrarUbicacion");
  btnFiltrarUbicacion->SetHint("Filtrar por ubicación");
  pnlTop->Add<ui::Label>("lblVista", "Vista: ");
  cbVista = pnlTop->Add<ui::ComboBox>("cbVista", vistas_.nombres);
  // Selected before OnChange is set below, so this call doesn't run cbVistaPropertiesChange. The
  // first view therefore has to be the one that leaves the columns as defined.
  cbVista->SetItemIndex(0);
  btnImprimir = pnlBottom->Add<ui::Button>("btnImprimir", "Imprimir");
  PopupMenuImprimir = Add<ui::Menu>("PopupMenuImprimir");
  btnImprimir->SetDropDown(PopupMenuImprimir);
  // The menu receives a function and not the rows, so DatosReporte runs when the menu calls it
  // rather than during construction.
  AgregaGrupoImpresion(*PopupMenuImprimir, state, plantilla, [this] { return DatosReporte(); }, "Reporte Empleados",
                       conArchivo);
  btnFiltrarEmpleado->OnClick = [this] { btnFiltrarEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  cbVista->OnChange = [this] { cbVistaPropertiesChange(); };
}

// Where is written whether or not a filter is set, so AgregaFiltroEmpleados has to supply at least
// one condition and end with a space ahead of Order By. Desde must likewise end with a space,
// unlike in the punch lists.
void TListaEmpleados::Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) {
  FiltroReporte f;
  f.fClaveEmpleado = fClaveEmpleado;
  f.filtro = Filter;
  f.scope = employees::OperatorScope::Of(State());
  command << ListaSelect(Campos(), columnas) << Desde() << "Where ";
  AgregaFiltroEmpleados(command, f);
  command << "Order By E.ClaveEmpleado ";
}

void TListaEmpleados::btnFiltrarEmpleadoClick() {
  // Name and location criteria are dropped before the picker opens, so an employee chosen there
  // isn't also held to, say, a department picked earlier. The refresh follows whatever the
  // outcome.
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(State()), opcion_, *this,
                        btnFiltrarEmpleado);
  btnRefreshClick();
}

// Nothing is reset here, so the criteria in force are still set when the dialog opens.
void TListaEmpleados::btnFiltrarUbicacionClick() {
  employees::FiltrarEmpleados(State(), opcion_, *this, btnFiltrarUbicacion);
  btnRefreshClick();
}

// Applies a view by switching column visibility; the loaded rows stay as they are and no query
// runs.
void TListaEmpleados::cbVistaPropertiesChange() {
  const int vista = cbVista->ItemIndex();
  // An index outside the field lists, such as -1, leaves the columns untouched. The test is
  // against campos and not nombres, so it also covers a view that has a name but no field list.
  if (vista < 0 || static_cast<std::size_t>(vista) >= vistas_.campos.size()) return;
  const std::vector<std::string>& campos = vistas_.campos[static_cast<std::size_t>(vista)];
  for (int c = 0; c < gcRegistros->ColumnCount(); ++c) {
    // Grid column c is taken to be definition c, so the grid and the definition must keep the same
    // order.
    const std::string& campo = Definicion().columnas[static_cast<std::size_t>(c)].campo;
    // A view with no fields shows the whole set. Otherwise the field name must be listed: in
    // "Compacta" RFC stays visible and NombreTerminal is hidden.
    const bool shown = campos.empty() || std::find(campos.begin(), campos.end(), campo) != campos.end();
    // A column defined as not visible stays hidden even when the view lists it.
    gcRegistros->SetColumnVisible(c, shown && Definicion().columnas[static_cast<std::size_t>(c)].visible);
  }
}

void TListaEmpleados::btnImprimirClick() { ui::PopupMenuBelow(*PopupMenuImprimir, *btnImprimir); }

// The second value of a column pair must be an alias from Campos, and the view lists use those
// same aliases rather than the captions. A misspelt name in a view raises no error there; its
// column just stays hidden.
TfrmReporteEmpleados::TfrmReporteEmpleados(MainState& state)
    : TListaEmpleados(
          state, "TfrmReporteEmpleados", "ReporteEmpleados",
          Junta<C>({Columnas({{"Clave Empleado", "ClaveEmpleado"}, {"RFC ", "RFC"}, {"CURP ", "CURP"},
                              {"Seguro Social", "SeguroSocial"}, {"Referencia ", "Referencia"}, {"Nombre ", "Nombre"},
                              {"Apellido Paterno", "ApellidoPaterno"}, {"Apellido Materno", "ApellidoMaterno"},
                              {"Nombre Terminal", "NombreTerminal"}, {"Sexo ", "Sexo"}, {"Status ", "Status"},
                              {"Tipo Nómina", "TipoNomina"}, {"Tipo Contrato", "TipoContrato"},
                              {"Tipo Relación", "TipoRelacion"}, {"Fecha Alta", "FechaAlta"},
                              {"Usuario Alta", "UserNameAlta"}, {"Última Modificación", "FechaUltimaModificacion"},
                              {"Usuario Última Modificación", "UserNameUltimaModificacion"},
                              {"Fecha de Contratación", "FechaDeContratacion"},
                              {"Fecha de Nacimiento", "FechaDeNacimiento"}, {"Fecha de Baja", "FechaDeFinDeLabores"},
                              {"Clave Departamento", "ClaveDepartamento"}, {"Departamento", "DescripcionDepartamento"},
                              {"Clave Puesto", "ClavePuesto"}, {"Puesto", "DescripcionPuesto"},
                              {"Clave Centro de Costo", "ClaveCentroDeCosto"},
                              {"Descripción Centro de Costo", "DescripcionCentroDeCosto"},
                              {"Clave Sucursal", "ClaveSucursal"}, {"Sucursal", "DescripcionSucursal"},
                              {"Clave Plan", "ClavePlan"}, {"Plan", "DescripcionPlan"}, {"Clave Regla", "ClaveRegla"},
                              {"Regla", "DescripcionRegla"},
                              {"¿Tiempo Extra Antes de Entrar?", "TiempoExtraAntes"},
                              {"¿Tiempo Extra Después de Salir?", "TiempoExtraDespues"},
                              {"¿Tiempo Extra en Cualquier Día?", "TiempoExtraEnCualquierDia"},
                              {"¿Tiempo Extra Automático?", "TiempoExtraAutomatico"},
                              {"Redondeo Tiempo Extra", "RedondeoTiempoExtra"},
                              {"¿Control de Retardos?", "ControlDeRetardos"}, {"Número de Retardos", "NumeroDeRetardos"},
                              {"Período Retardos", "PeriodoRetardos"}, {"¿Descontar Comida?", "DescontarComida"},
                              {"Salario ", "Salario"}, {"Pago por Hora", "PagoPorHora"}, {"Calle ", "Calle"},
                              {"Número Exterior", "NumeroExterior"}, {"Número Interior", "NumeroInterior"},
                              {"Colonia", "Colonia"}, {"CP ", "CP"}, {"Localidad ", "Localidad"},
                              {"Municipio ", "Municipio"}, {"Entidad ", "Entidad"}, {"Ciudad ", "Ciudad"},
                              {"Clave Estado", "ClaveEstado"}, {"Teléfono Casa", "TelefonoCasa"},
                              {"Teléfono Trabajo", "TelefonoTrabajo"}, {"Teléfono Celular", "TelefonoCelular"},
                              {"Teléfono Otro", "TelefonoOtro"}, {"eMail", "EMail"}, {"ZK Face", "ZKFace"},
                              {"ZK Fingerprint (9)", "ZKFingerPrint9"}, {"ZK Fingerprint (10)", "ZKFingerPrint10"}})}),
          {{"Normal", "Compacta"},
           {{},
            {"ClaveEmpleado", "Nombre", "ApellidoPaterno", "SeguroSocial", "ApellidoMaterno", "Referencia", "RFC", "CURP",
             "FechaDeContratacion", "FechaDeNacimiento", "Sexo", "Status", "Salario", "TipoContrato", "TipoRelacion",
             "TipoNomina", "ClaveDepartamento", "DescripcionDepartamento", "ClavePuesto", "DescripcionPuesto",
             "ClaveSucursal", "DescripcionSucursal"}}},
          {"", -2, DisenoEmpleados()}, true) {
  // Left to the leaf, because virtual calls reach this class's Campos and Desde only after the
  // base constructors have finished.
  Inicia();
}

std::vector<CampoSelect> TfrmReporteEmpleados::Campos() const {
  // Ubicaciones and Domicilio get true because Desde joins R and ES. ZKFace wants more than 100
  // characters after trimming, so a template of 100 gives 'No' and one of 101 gives 'Si', while
  // the fingerprint fields accept text of any length.
  return Junta<CampoSelect>({Identidad(),
                             {{"UT.Nombre", "NombreTerminal"}},
                             Clasificacion(),
                             Fechas(),
                             Ubicaciones(true),
                             Tiempo(true),
                             Domicilio(true),
                             {{"Case When Char_Length(Trim(Coalesce(UT.TemplateFace, ''))) > 100 Then 'Si' Else 'No' End",
                               "ZKFace"},
                              {HayHuella(90), "ZKFingerPrint9"},
                              {HayHuella(100), "ZKFingerPrint10"}}});
}

// Adds the two joins behind DescripcionRegla and Estado, and keeps the closing space that Consulta
// relies on.
std::string TfrmReporteEmpleados::Desde() const {
  return std::string(kDesdeEmpleados) +
         "Left Join ReglaVacacionalMaestro R On (E.ClaveRegla = R.ClaveRegla) Left Join Estados ES On (E.ClaveEstado = "
         "ES.ClaveEstado) ";
}

// A view's list decides which columns show and not their order, since only visibility is switched.
// ClaveEmpleado stands last in the lists below but still comes first in the grid.
TfrmReporteEmpleadosAbreviado::TfrmReporteEmpleadosAbreviado(MainState& state)
    : TListaEmpleados(
          state, "TfrmReporteEmpleadosAbreviado", "ReporteEmpleadosAbreviado",
          Columnas({{"Clave", "ClaveEmpleado"}, {"RFC ", "RFC"}, {"CURP ", "CURP"}, {"Seguro Social", "SeguroSocial"},
                    {"Referencia ", "Referencia"}, {"Nombre ", "Nombre"}, {"Apellido Paterno", "ApellidoPaterno"},
                    {"Apellido Materno", "ApellidoMaterno"}, {"Nombre Completo", "Nombre2"}, {"Sexo ", "Sexo"},
                    {"Status ", "Status"}, {"Fecha de Baja", "FechaDeFinDeLabores"}, {"Tipo Nómina", "TipoNomina"},
                    {"Tipo Contrato", "TipoContrato"}, {"Tipo Relación", "TipoRelacion"},
                    {"Clave Departamento", "ClaveDepartamento"}, {"Depto.", "DescripcionDepartamento"},
                    {"Clave Puesto", "ClavePuesto"}, {"Puesto", "DescripcionPuesto"},
                    {"Clave Centro de Costo", "ClaveCentroDeCosto"},
                    {"Centro de Costo", "DescripcionCentroDeCosto"}, {"Clave Sucursal", "ClaveSucursal"},
                    {"Sucursal", "DescripcionSucursal"}, {"Clave Plan", "ClavePlan"}, {"Plan", "DescripcionPlan"},
                    {"Contratación", "FechaDeContratacion"}, {"Salario ", "Salario"},
                    {"Teléfono Casa", "TelefonoCasa"}, {"Teléfono Celular", "TelefonoCelular"}, {"eMail", "EMail"}}),
          {{"Normal", "Por Columna", "Por Linea", "Carrusel"},
           {{},
            {"Nombre2", "DescripcionDepartamento", "DescripcionPuesto", "DescripcionSucursal", "FechaDeContratacion",
             "ClaveEmpleado"},
            {"Nombre2", "DescripcionDepartamento", "DescripcionPuesto", "DescripcionSucursal", "FechaDeContratacion",
             "ClaveEmpleado"},
            {"Nombre2", "DescripcionDepartamento", "DescripcionPuesto", "DescripcionSucursal", "FechaDeContratacion",
             "ClaveEmpleado"}}},
          {"", -3, DisenoEmpleadosAbreviado()}, false) {
  Inicia();
}

// Selects more than the grid shows, FechaAlta and the address among them. The false flags for
// Ubicaciones and Domicilio go with a Desde that joins neither R nor ES.
std::vector<CampoSelect> TfrmReporteEmpleadosAbreviado::Campos() const {
  // The terminal user's pictures stay out of the list: none of its views or designs shows them.
  return Junta<CampoSelect>({Identidad(),
                             {{NombreCompleto("E"), "Nombre2"}},
                             Clasificacion(),
                             Fechas(),
                             Ubicaciones(false),
                             Tiempo(false),
                             Domicilio(false)});
}

std::string TfrmReporteEmpleadosAbreviado::Desde() const { return kDesdeEmpleados; }

}  // namespace marvek::reports

/*
 * Lists time-clock punches, canteen punches and uploaded photos for a range of days. A leaf
 * constructor hands TListaChecadas a TipoChecadas record and its columns, the base adds the
 * picture and print widgets the record asks for, and the leaf then calls Inicia. Consulta builds
 * one query from the select list, FROM text and date column the leaf supplies. The aliases in
 * Campos tie the SQL to the grid columns, the bracketed fields of the print designs and the key
 * MuestraFoto reads by, so renaming one means changing those too.
 */
#include "ReporteChecadas.h"

#include <cstdio>

#include "MainState.h"
#include "ModuleWindow.h"
#include "Scope.h"

namespace marvek::reports {
namespace {

using C = ColumnaLista;

const char* const kMeses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                              "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Turns a date column into a two-digit month number with its name, so a March date gives '03
// Marzo'. The zero keeps text order equal to calendar order: without it '10 Octubre' would sort
// ahead of '2 Febrero'. A null date matches no branch and stays null.
std::string MesDe(const std::string& columna) {
  std::string text = "Case Extract(Month From " + columna + ")";
  for (int m = 1; m <= 12; ++m) {
    // The longest branch, " When 9 Then '09 Septiembre'", takes 28 characters plus the terminator.
    // snprintf would cut a text over 39 short and lose the closing quote, so longer names need a
    // larger buffer.
    char word[40];
    std::snprintf(word, sizeof word, " When %d Then '%02d %s'", m, m, kMeses[m - 1]);
    text += word;
  }
  return text + " End";
}

// Extract gives 0 for Sunday, but the labels count from Monday, so 1 becomes '1 Lunes' and 0
// becomes '7 Domingo', which sorts last.
std::string DiaSemanaDe(const std::string& columna) {
  return "Case Extract(WeekDay From " + columna + ") When 1 Then '1 Lunes' When 2 Then '2 Martes' When 3 Then "
         "'3 Miercoles' When 4 Then '4 Jueves' When 5 Then '5 Viernes' When 6 Then '6 Sabado' When 0 Then '7 Domingo' "
         "End";
}

// Year, month, day of the month, weekday and day of the year of a punch.
std::vector<CampoSelect> CalendarioDe(const std::string& columna) {
  // The aliases are the field names used in ColumnasCalendario. YearDay counts from 0, hence the +
  // 1: 1 February is 31 in that count and shows as 32.
  return {{"Extract(Year From " + columna + ")", "Ano"},
          {MesDe(columna), "Mes"},
          {"Extract(Day From " + columna + ")", "DiaMes"},
          {DiaSemanaDe(columna), "DiaSemana"},
          {"Extract(YearDay From " + columna + ") + 1", "DiaAno"}};
}

// Station 0 shows fixed words instead of a description. The alias selects the punch table, but T
// is fixed, so a Desde used with this must join its terminal table as T. A station with no match
// there gives null.
std::string Terminal(const std::string& alias) {
  return "Case When " + alias + ".Estacion = 0 Then 'Registro Manual' Else T.Descripcion End";
}

std::vector<C> ColumnasCalendario() {
  return {{"Año", "Ano", Vista::Numero},
          {"Mes", "Mes"},
          {"Día Mes", "DiaMes", Vista::Numero},
          {"Día Semana", "DiaSemana"},
          {"Día Año", "DiaAno", Vista::Numero}};
}

const char* const kPie =
    "band pagefooter height=8\n"
    "  line x1=0 y1=1 x2=196 y2=1 width=0.2\n"
    "  text x=0 y=2 w=196 h=5 align=right value=\"Pág.: [Page#] de [TotalPages#]\"\n";

std::string Diseno(const std::string& nombre, const std::string& titulo, const std::string& ultima,
                   const std::string& campoUltimo) {
  // Heading and data cells share x and w, and the widths 16 + 70 + 30 + 50 + 30 fill the 196
  // between the margins, so widening one column means moving those to its right in both bands. The
  // bracketed names in the data band must be aliases that the list's Campos selects, campoUltimo
  // included.
  return "report format=1 name=\"" + nombre + "\"\n"
         "page size=Letter orientation=portrait margins=10,10,10,10\n"
         "font family=\"DejaVu Sans\" size=8\n"
         "band pageheader height=20\n"
         "  text x=0 y=0 w=130 h=6 size=12 bold=yes value=\"" + titulo + "\"\n"
         "  text x=96 y=6 w=100 h=5 align=right value=\"[Empresa]\"\n"
         "  text x=96 y=11 w=100 h=5 align=right value=\"Marvek [Version]\"\n"
         "  text x=0 y=15 w=16 h=5 bold=yes value=\"ID\"\n"
         "  text x=16 y=15 w=70 h=5 bold=yes value=\"Nombre\"\n"
         "  text x=86 y=15 w=30 h=5 bold=yes value=\"Fecha y Hora\"\n"
         "  text x=116 y=15 w=50 h=5 bold=yes value=\"Descripción Terminal\"\n"
         "  text x=166 y=15 w=30 h=5 bold=yes value=\"" + ultima + "\"\n"
         "band masterdata dataset=frxDBDataset height=5\n"
         "  text x=0 y=0 w=16 h=5 value=\"[ID]\"\n"
         "  text x=16 y=0 w=70 h=5 value=\"[Nombre]\"\n"
         "  text x=86 y=0 w=30 h=5 value=\"[FormatDate(Fecha, 'dd/mm/yyyy hh:nn')]\"\n"
         "  text x=116 y=0 w=50 h=5 value=\"[NombreTerminal]\"\n"
         "  text x=166 y=0 w=30 h=5 value=\"[" + campoUltimo + "]\"\n" + kPie;
}

// Values follow the member order of TipoChecadas, where exportTitle precedes moduleWord.
// "Checadas" and "NumChecada" tell MuestraFoto which table and key to read, and the nonzero
// template key turns on the print menu.
TipoChecadas TipoPunches() {
  return {"TfraReporteChecadas", "Reporte Checadas", "Marvek Registros", "Reporte Checadas", "Mostrar Foto",
          "Checadas", "NumChecada", true, {"", -9, DisenoChecadas()}};
}

TipoChecadas TipoComedor() {
  return {"TfraReporteChecadasComedor", "Reporte Checadas del Comedor", "Marvek Registros del Comedor",
          "Reporte Checadas", "", "", "", true, {"", -21, DisenoChecadasComedor()}};
}

TipoChecadas TipoFotos() {
  return {"TfrmReporteFotos", "Reporte de Fotos", "", "Reporte Fotos", "Foto Ampliada", "Fotos", "NumFoto", false, {}};
}

}  // namespace

std::string DisenoChecadas() { return Diseno("Checadas", "Reporte de Checadas", "Tipo Checada", "TipoChecada"); }
std::string DisenoChecadasComedor() {
  return Diseno("ChecadasComedor", "Reporte de Checadas en el Comedor", "Referencia", "Referencia");
}

// The base takes its strings from tipo before tipo is moved into tipo_, because bases are
// initialised ahead of members. In the body tipo has been moved from, so use tipo_ there.
// moduleWord is passed ahead of exportTitle, the reverse of their order in TipoChecadas.
TListaChecadas::TListaChecadas(MainState& state, TipoChecadas tipo, std::vector<ColumnaLista> columnas)
    : TListaReporte(state, {tipo.windowClass, tipo.caption, tipo.moduleWord, tipo.exportTitle, true,
                            std::move(columnas)}),
      tipo_(std::move(tipo)) {
  // Without a caption the picture pointers stay null and no row handler is set.
  if (!tipo_.fotoCaption.empty()) {
    cbMostrarFoto = pnlTop->Add<ui::CheckBox>("cbMostrarFoto", tipo_.fotoCaption);
    pnlFoto = Add<ui::Panel>("pnlFoto", ui::Layout::Column);
    cxDBImage1 = pnlFoto->Add<ui::Image>("cxDBImage1");
    cxDBImage1->SetStretch(true);
    pnlFoto->SetVisible(false);
    cbMostrarFoto->OnChange = [this] { cbMostrarFotoClick(); };
    gcRegistros->OnFocusedRowChanged = [this] { MuestraFoto(); };
  }
  // The print button below goes into this same panel, so a kind with exporta false can't show one
  // even if its template has a key.
  if (!tipo_.exporta) pnlBottom->SetVisible(false);
  if (tipo_.plantilla.clave != 0) {
    btnImprimir = pnlBottom->Add<ui::Button>("btnImprimir", "Imprimir");
    PopupMenuImprimir = Add<ui::Menu>("PopupMenuImprimir");
    btnImprimir->SetDropDown(PopupMenuImprimir);
    AgregaGrupoImpresion(*PopupMenuImprimir, state, tipo_.plantilla, [this] { return DatosReporte(); },
                         tipo_.moduleWord, true);
  }
}

// Desde has no trailing space, so the blank before Where is needed. ColumnaFecha serves both the
// range and the order, which puts the oldest rows first.
void TListaChecadas::Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) {
  command << ListaSelect(Campos(), columnas) << Desde() << " Where " << CondicionRango(ColumnaFecha());
  BindRangoDeDias(command, PrimerDia(), UltimoDia());
  // The operator's employee scope is applied through alias E, so a Desde of this class family must
  // join Empleados as E. It has to come before Order By, since a condition after that would be
  // invalid SQL.
  employees::AddEmployeeScope(command, employees::OperatorScope::Of(State()), "E");
  command << " Order By " << ColumnaFecha();
}

// Visibility is set first because MuestraFoto tests it: in the other order, ticking the box would
// clear the image instead of reading it.
void TListaChecadas::cbMostrarFotoClick() {
  pnlFoto->SetVisible(cbMostrarFoto->Checked());
  MuestraFoto();
}

// Needs the button and menu, which are built only when the template key isn't 0.
void TListaChecadas::btnImprimirClick() { ui::PopupMenuBelow(*PopupMenuImprimir, *btnImprimir); }

void TListaChecadas::MuestraFoto() {
  if (!cxDBImage1) return;
  const int row = gcRegistros->FocusedRow();
  // The grid's row number is used directly as an index into Datos().filas, so both must keep the
  // same order. With a hidden panel, no focused row or an empty list the image is cleared, so it
  // can't show the picture of another row.
  if (!pnlFoto->Visible() || row < 0 || static_cast<std::size_t>(row) >= Datos().filas.size()) {
    cxDBImage1->Clear();
    return;
  }
  // Pictures travel one at a time, for the row looked at, never with the list.
  std::string foto;
  // foto is declared outside the lambda so that it outlives it. Table and key column are names and
  // have to be part of the SQL text, as a parameter can only stand for a value; the key itself is
  // bound.
  Lectura(State(), tipo_.moduleWord, "Error al leer la tabla", [&] {
    employees::SqlCommand query("Select Foto From " + tipo_.tablaFoto + " Where " + tipo_.claveFoto + " = :Clave");
    // The key is looked up by alias in the loaded row, so Campos must select claveFoto even when
    // the grid has no column for it.
    query.Bind("Clave", static_cast<int>(ui::ValueToInt(Datos().Valor(static_cast<std::size_t>(row), tipo_.claveFoto))));
    foto = query.Blob(State().Session()).value_or("");
  });
  cxDBImage1->SetData(std::vector<std::uint8_t>(foto.begin(), foto.end()));
}

TfraReporteChecadas::TfraReporteChecadas(MainState& state)
    : TListaChecadas(state, TipoPunches(),
                     Junta<C>({{{"Núm. Checada", "NumChecada", Vista::Numero},
                              {"ID", "ID", Vista::Numero},
                              {"Nombre", "Nombre"},
                              {"Fecha", "Fecha"},
                              {"Tipo Checada", "TipoChecada"},
                              {"Temperatura ", "Temperatura"},
                              {"Descripción Terminal", "NombreTerminal"}},
                             ColumnasCalendario(),
                             {{"Tipo Verificación", "TipoVerificacion"},
                              {"WorkCode", "WorkCode"},
                              {"Clave Rol", "ClaveRol", Vista::Numero},
                              {"Descripción Rol", "DescripcionRol"},
                              {"Clave Departamento", "ClaveDepartamento", Vista::Numero},
                              {"Descripción Departamento", "DescripcionDepartamento"},
                              {"Clave Plan", "ClavePlan", Vista::Numero},
                              {"Plan", "DescripcionPlan"},
                              {"Serial", "Serial"},
                              {"Modelo", "Modelo"},
                              {"IP", "IP"},
                              {"Clave ZH1", "ClaveZH1", Vista::Numero},
                              {"Descripción ZH1", "DescripcionZH1"},
                              {"Clave ZH2", "ClaveZH2", Vista::Numero},
                              {"Descripción ZH2", "DescripcionZH2"},
                              {"Clave ZH3", "ClaveZH3", Vista::Numero},
                              {"Descripción ZH3", "DescripcionZH3"}}})) {
  // Called here and not in the base constructor, where Campos, Desde and ColumnaFecha are still
  // pure virtual. In this body virtual calls already reach this class's versions.
  Inicia();
}

std::vector<CampoSelect> TfraReporteChecadas::Campos() const {
  // TipoChecada falls back in steps: description, else the number as text, else a blank, so a type
  // 7 with no row in the TipoChecada table shows '7'. In TipoEnvio and TipoEjecucion a code
  // without a branch gives '?', and so does null: a punch with no process row shows '?' as its
  // TipoEjecucion.
  return Junta<CampoSelect>({{{"C.NumChecada", "NumChecada"},
                 {"C.ID", "ID"},
                 {Terminal("C"), "NombreTerminal"},
                 {NombreCompleto("E"), "Nombre"},
                 {"C.Fecha", "Fecha"},
                 {"Coalesce(TC.DescripcionTipoChecada, Cast(C.TipoChecada as VarChar(4)), ' ')", "TipoChecada"}},
                CalendarioDe("C.Fecha"),
                {{"Case When C.Serial = 'Registro Manual' Then '' Else TV.DescripcionVerificacion End",
                  "TipoVerificacion"},
                 {"C.WorkCode", "WorkCode"},
                 {"C.Temperatura", "Temperatura"},
                 {"U.ClaveRol", "ClaveRol"},
                 {"R.DescripcionRol", "DescripcionRol"},
                 {"U.ClaveDepartamento", "ClaveDepartamento"},
                 {"D.DescripcionDepartamento", "DescripcionDepartamento"},
                 {"C.Serial", "Serial"},
                 {"C.Modelo", "Modelo"},
                 {"C.IP", "IP"},
                 {"U.ClaveZH1", "ClaveZH1"},
                 {"ZH1.DescripcionZH", "DescripcionZH1"},
                 {"U.ClaveZH2", "ClaveZH2"},
                 {"ZH2.DescripcionZH", "DescripcionZH2"},
                 {"U.ClaveZH3", "ClaveZH3"},
                 {"ZH3.DescripcionZH", "DescripcionZH3"},
                 {"C.Envios", "Envios"},
                 {"C.FechaEnvio", "FechaEnvio"},
                 {"Case C.TipoEnvio When 0 Then '' When 1 Then 'Por Enlace con otro sistema' When 2 Then 'Por Archivo' "
                  "When 3 Then 'Por FTP' When 4 Then 'Por email' Else '?' End",
                  "TipoEnvio"},
                 {"C.ID_Programa", "ID_Programa"},
                 {"C.ID_ProgramaDia", "ID_ProgramaDia"},
                 {"C.ID_Proceso", "ID_Proceso"},
                 {"PR.FechaINI", "InicioProceso"},
                 {"PR.FechaFIN", "FinProceso"},
                 {"P.TipoProceso", "TipoProceso"},
                 {"TP.DescripcionTipoProceso", "DescripcionTipoProceso"},
                 {"Case PR.TipoEjecucion When 0 Then 'Manual' When 1 Then 'Programada' Else '?' End", "TipoEjecucion"},
                 {"E.ClavePlan", "ClavePlan"},
                 {"PAM.DescripcionPlan", "DescripcionPlan"}}});
}

std::string TfraReporteChecadas::Desde() const {
  // Left joins keep a punch whose terminal, employee or process has no matching row. ZonasHorarias
  // is joined once per zone key of the terminal user and needs its own alias each time. A join
  // must follow the table its condition names, as R and the zones follow U.
  return "From Checadas C Left Join Terminales T On (C.Estacion = T.Estacion) Left Join UsuariosTerminal U On (C.ID = "
         "U.ID) Left Join Empleados E On (C.ID = E.ClaveEmpleado) Left Join PlanAsistenciaMaestro PAM On (E.ClavePlan = "
         "PAM.ClavePlan) Left Join TipoChecada TC On (C.TipoChecada = TC.TipoChecada) Left Join Programas P On "
         "(C.ID_Programa = P.ID_Programa) Left Join Procesos PR On (C.ID_Proceso = PR.ID_Proceso) Left Join TipoProceso "
         "TP On (PR.TipoProceso = TP.TipoProceso) Left Join TipoVerificacion TV On (C.Verificacion = TV.Verificacion) "
         "Left Join Roles R On (U.ClaveRol = R.ClaveRol) Left Join Departamentos D On (E.ClaveDepartamento = "
         "D.ClaveDepartamento) Left Join ZonasHorarias ZH1 On (U.ClaveZH1 = ZH1.ClaveZH) Left Join ZonasHorarias ZH2 "
         "On (U.ClaveZH2 = ZH2.ClaveZH) Left Join ZonasHorarias ZH3 On (U.ClaveZH3 = ZH3.ClaveZH)";
}

std::string TfraReporteChecadas::ColumnaFecha() const { return "C.Fecha"; }

TfraReporteChecadasComedor::TfraReporteChecadasComedor(MainState& state)
    : TListaChecadas(state, TipoComedor(),
                     Junta<C>({{{"ID", "ID", Vista::Numero},
                              {"Referencia ", "Referencia"},
                              {"Nombre", "Nombre"},
                              {"Fecha", "Fecha"},
                              {"Descripción Terminal", "NombreTerminal"}},
                             ColumnasCalendario(),
                             {{"Clave Departamento", "ClaveDepartamento", Vista::Numero},
                              {"Descripción Departamento", "DescripcionDepartamento"},
                              {"Serial", "Serial"},
                              {"Modelo", "Modelo"},
                              {"IP", "IP"},
                              {"Fecha Lectura", "FechaLectura"}}})) {
  Inicia();
}

std::vector<CampoSelect> TfraReporteChecadasComedor::Campos() const {
  return Junta<CampoSelect>({{{"C.ID", "ID"},
                 {"E.Referencia", "Referencia"},
                 {Terminal("C"), "NombreTerminal"},
                 {NombreCompleto("E"), "Nombre"},
                 {"C.Fecha", "Fecha"},
                 {"C.FechaLectura", "FechaLectura"}},
                CalendarioDe("C.Fecha"),
                {{"E.ClaveDepartamento", "ClaveDepartamento"},
                 {"D.DescripcionDepartamento", "DescripcionDepartamento"},
                 {"C.Serial", "Serial"},
                 {"C.Modelo", "Modelo"},
                 {"C.IP", "IP"},
                 {"C.FechaLectura", "Fecha de Lectura de Registros"}}});
}

// C and T stand for the canteen tables here, but the aliases match those of the punch list, so
// Terminal and the employee scope work unchanged.
std::string TfraReporteChecadasComedor::Desde() const {
  return "From ChecadasComedor C Left Join TerminalesComedor T On (C.Estacion = T.Estacion) Left Join Empleados E On "
         "(C.ID = E.ClaveEmpleado) Left Join Departamentos D On (E.ClaveDepartamento = D.ClaveDepartamento)";
}

std::string TfraReporteChecadasComedor::ColumnaFecha() const { return "C.Fecha"; }

TfrmReporteFotos::TfrmReporteFotos(MainState& state)
    : TListaChecadas(state, TipoFotos(),
                     {{"ID", "ID", Vista::Numero},
                      {"Nombre", "Nombre"},
                      {"Descripción Terminal", "NombreTerminal"},
                      {"Serial", "Serial"},
                      {"Fecha", "Fecha"}}) {
  Inicia();
}

// NumFoto has no grid column but must stay selected, since it is the claveFoto by which
// MuestraFoto finds the picture.
std::vector<CampoSelect> TfrmReporteFotos::Campos() const {
  return {{"F.NumFoto", "NumFoto"},
          {"F.ID", "ID"},
          {NombreCompleto("E"), "Nombre"},
          {"T.Descripcion", "NombreTerminal"},
          {"F.Serial", "Serial"},
          {"F.Fecha", "Fecha"}};
}

// A photo finds its terminal by serial and not by station. An unknown serial leaves the terminal
// name null but keeps the row.
std::string TfrmReporteFotos::Desde() const {
  return "From Fotos F Left Join Terminales T On (F.Serial = T.Serial) Left Join Empleados E On (F.ID = "
         "E.ClaveEmpleado)";
}

std::string TfrmReporteFotos::ColumnaFecha() const { return "F.Fecha"; }

}  // namespace marvek::reports

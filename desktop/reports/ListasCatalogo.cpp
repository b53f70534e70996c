/*
 * Builds a table of report lists, where each entry pairs a grid definition with a fixed SQL text
 * and the names of its result columns, and opens them all through one window class. The table is
 * filled once, on first use, and the forms keep references into it, so its entries must stay where
 * they are. Small helpers produce the repeated pieces (schedule fields, week days, colours) as
 * matching sets: SQL text, column names and sometimes grid columns. A form runs its entry's query
 * through Consulta, and entries with colours also get a cell-drawing handler.
 * RegisterListasCatalogo ties each class name to a factory for its entry.
 */
#include "ListasCatalogo.h"

#include <algorithm>

#include "MainState.h"
#include "ModuleWindows.h"
#include "ReportMembers.h"

namespace marvek::reports {
namespace {

using C = ColumnaLista;

// The word of a schedule type over a column.
std::string TipoHorario(const std::string& columna) {
  // The column goes in twice, once to be compared and once for the fallback, so an unlisted code
  // such as 7 appears as the text '7'. A null column, as after a left join that found no schedule,
  // matches no branch and the cast leaves it null. The text has no alias and no comma; each caller
  // adds its own.
  return "Case " + columna + " When 0 Then 'Normal' When 1 Then 'Abierto' When 2 Then 'Control de Asistencia' "
         "When 3 Then 'Descanso' Else Cast(" + columna + " as VarChar(2)) End";
}

// The order here is a contract. SelectHorario and NombresHorario both walk the whole array, so
// query and names stay in step, while ColumnasHorario takes the first fifteen by position and
// treats the first four as times of day. A field added in the middle shifts the captions.
const char* const kCamposHorario[] = {"Entrada",           "Salida",
                                      "EntradaComida",     "SalidaComida",
                                      "EntradaAntes",      "EntradaDespues",
                                      "SalidaAntes",       "SalidaDespues",
                                      "EntradaComidaAntes", "EntradaComidaDespues",
                                      "SalidaComidaAntes", "SalidaComidaDespues",
                                      "Tolerancia",        "MinutosPorTrabajar",
                                      "MinutosParaComida", "SalidaAutomatica",
                                      "EstanciaMinima",    "Registros"};

// Each field brings its own leading comma, so the result can only follow another select item. With
// "H" it begins ", H.Entrada, H.Salida".
std::string SelectHorario(const std::string& alias) {
  std::string text;
  for (const char* c : kCamposHorario) text += ", " + alias + "." + c;
  return text;
}

// Comes from the same array as SelectHorario, so this list must stand at the same place among the
// names as the fields do in the select list.
std::vector<std::string> NombresHorario() { return {std::begin(kCamposHorario), std::end(kCamposHorario)}; }

// The fifteen shown schedule columns.
std::vector<C> ColumnasHorario() {
  // Caption i belongs to kCamposHorario[i]; for instance "EA" at index 4 heads EntradaAntes and
  // "SCD" at index 11 heads SalidaComidaDespues.
  const char* const captions[] = {"Entrada ", "Salida ", "Comida (inicio)", "Comida (fin)", "EA", "ED", "SA", "SD",
                                  "ECA", "ECD", "SCA", "SCD", "Tolerancia ", "Minutos por Trabajar",
                                  "Minutos para Comida"};
  std::vector<C> columns;
  // The bound is the number of captions. The last three fields, from SalidaAutomatica on, are
  // queried but get no grid column. Indexes 0 to 3 are shown as hours and the rest as plain
  // numbers.
  for (int i = 0; i < 15; ++i)
    columns.push_back({captions[i], kCamposHorario[i], i < 4 ? Vista::Hora : Vista::Numero});
  return columns;
}

// Position d names block d of the time-zone string, so Sunday has to stay first. The words also
// serve as SQL aliases and as result-column names, which is why they are single unaccented words
// that need no quoting.
const char* const kDias[] = {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};

// The seven days of a time-zone string, "08:00-17:00" from each block of eight characters.
std::string SemanaZH(const std::string& columna) {
  std::string text;
  // Day d owns characters d*8+1 to d*8+8, because SQL Substring counts from 1. For Monday, d is 1:
  // the guard asks for a length over 8 and the parts start at 9, 11, 13 and 15, so
  // "0800170009001800" gives "09:00-18:00". Tuesday needs more than 16 characters and comes out
  // empty. A null string fails the comparison and also takes the Else branch.
  for (int d = 0; d < 7; ++d) {
    const auto part = [&](int from, int count) {
      return "Substring(" + columna + " From " + std::to_string(d * 8 + from) + " For " + std::to_string(count) + ")";
    };
    // A string too short for the day leaves the day empty.
    text += ", Case When Char_Length(" + columna + ") > " + std::to_string(d * 8) + " Then " + part(1, 2) +
            " || ':' || " + part(3, 2) + " || '-' || " + part(5, 2) + " || ':' || " + part(7, 2) + " Else '' End as " +
            kDias[d];
  }
  return text;
}

// Matches the aliases written by SemanaZH, in the same order.
std::vector<std::string> NombresSemana() { return {std::begin(kDias), std::end(kDias)}; }

// The caption gets a trailing space while the field stays the bare alias, since the field has to
// match a name from NombresSemana.
std::vector<C> ColumnasSemana() {
  std::vector<C> columns;
  for (const char* d : kDias) columns.push_back({std::string(d) + " ", d});
  return columns;
}

// The percent sign stands for the table alias and is replaced in Colores; it is not a format
// directive. The field order must agree with NombresColores.
const char* const kColores = ", %.Red, %.Green, %.Blue, %.FontRed, %.FontGreen, %.FontBlue";

// Replaces every percent sign with the alias and copies the other characters, so "D" gives ",
// D.Red, D.Green" and so on. The leading comma means it must follow another select item.
std::string Colores(const std::string& alias) {
  std::string text = kColores, out;
  for (char ch : text) out += ch == '%' ? alias : std::string(1, ch);
  return out;
}

// Names without an alias, since the drawing handler looks the values up by these words whichever
// table they came from.
std::vector<std::string> NombresColores() { return {"Red", "Green", "Blue", "FontRed", "FontGreen", "FontBlue"}; }

// The window caption comes from the report member table, and a class not found there shows its own
// class name instead. conFechas is left false for whole catalogues; passing true makes Consulta
// bind a day range, so the entry's SQL must then contain the range condition.
DefinicionLista Lista(const std::string& windowClass, const std::string& moduleWord, const std::string& exportTitle,
                      std::vector<C> columnas, bool conFechas = false) {
  const ReportMember* member = FindReportMember(windowClass);
  return {windowClass, member ? member->caption : windowClass, moduleWord, exportTitle, conFechas, std::move(columnas)};
}

// In each entry the name list has to follow the select list item by item, because the names are
// handed over separately from the SQL. The grid columns are free of that order: they refer to
// names, may use one name several times and may leave others out. Changing a select list therefore
// means changing its names, and the grid too if the field is shown.
std::vector<MiembroCatalogo> Miembros() {
  std::vector<MiembroCatalogo> m;
  // The table's Fecha is renamed to FechaModificacion in the query, and the grid and the name list
  // use the new name. The schedule fields are qualified with the table's own name because
  // SelectHorario needs some prefix. In the grid the date comes after the fifteen schedule
  // columns, but in the query it comes before them, which is allowed because the grid goes by
  // name.
  m.push_back({Lista("TfraReporteHorarios", "Reporte Horarios", "Marvek Horarios",
                     Junta<C>({{{"Clave Horario", "ClaveHorario", Vista::Numero}, {"Descripción", "DescripcionHorario"},
                                {"Tipo", "Tipo"}},
                               ColumnasHorario(),
                               {{"Fecha Modificación", "FechaModificacion"}}})),
               "Select ClaveHorario, DescripcionHorario, " + TipoHorario("Tipo") + " as Tipo, Fecha as FechaModificacion" +
                   SelectHorario("Horarios") + " From Horarios Order By ClaveHorario",
               Junta<std::string>({{"ClaveHorario", "DescripcionHorario", "Tipo", "FechaModificacion"}, NombresHorario()})});
  // CD.Dia runs from 1 for Monday to 7 for Sunday, unlike kDias, which starts on Sunday, so the
  // two must not be exchanged. Calendario joins key and description into one text, for example "3
  // Nocturno" for key 3. The left joins keep a detail row even if its schedule no longer exists;
  // its schedule cells are then null. The order is by the numeric key, because sorting the joined
  // text would put "10" before "2".
  m.push_back({Lista("TfraReporteCalendarios", "Reporte Horarios", "Marvek Calendarios",
                     Junta<C>({{{"Calendario", "Calendario", Vista::Texto, false, true},
                                {"Semana ", "Semana", Vista::Numero},
                                {"Día", "Dia"},
                                {"Clave Horario", "ClaveHorario", Vista::Numero},
                                {"Descripción", "DescripcionHorario"},
                                {"Tipo", "Tipo"},
                                {"Fecha Modificación", "FechaModificacion"}},
                               ColumnasHorario()})),
               "Select Cast(CD.ClaveCalendario as VarChar(3)) || ' ' || CM.DescripcionCalendario as Calendario, "
               "CD.ClaveCalendario, CM.DescripcionCalendario, CD.Semana, Case CD.Dia When 1 Then 'Lunes' When 2 Then "
               "'Martes' When 3 Then 'Miercoles' When 4 Then 'Jueves' When 5 Then 'Viernes' When 6 Then 'Sabado' When 7 "
               "Then 'Domingo' End as Dia, CD.ClaveHorario, H.DescripcionHorario, " +
                   TipoHorario("H.Tipo") + " as Tipo, CM.Fecha as FechaModificacion" + SelectHorario("H") +
                   " From CalendarioDetalle CD Left Join Horarios H On (CD.ClaveHorario = H.ClaveHorario) Left Join "
                   "CalendarioMaestro CM On (CD.ClaveCalendario = CM.ClaveCalendario) Order By CD.ClaveCalendario, "
                   "CD.Semana, CD.Dia",
               Junta<std::string>({{"Calendario", "ClaveCalendario", "DescripcionCalendario", "Semana", "Dia",
                                    "ClaveHorario", "DescripcionHorario", "Tipo", "FechaModificacion"},
                                   NombresHorario()})});
  // The single Fecha field feeds three grid columns through different views: month, day of the
  // week and the date itself. "Year" is quoted because it is a reserved word in standard SQL. A
  // Tipo other than 0 or 1 is shown as 'Especial'.
  m.push_back({Lista("TfraReporteFestivos", "Reporte Días Festivos", "Marvek Días Festivos",
                     {{"Año", "Year", Vista::Numero, false, true},
                      {"Mes", "Fecha", Vista::Calendario},
                      {"Día Semana", "Fecha", Vista::DiaSemana},
                      {"Fecha ", "Fecha"},
                      {"Descripción", "DescripcionFestivo"},
                      {"Tipo", "Tipo"}}),
               "Select Extract(Year From Fecha) as \"Year\", Fecha, DescripcionFestivo, Case Tipo When 0 Then 'Oficial' "
               "When 1 Then 'No oficial' Else 'Especial' End as Tipo From Festivos Order By Fecha",
               {"Year", "Fecha", "DescripcionFestivo", "Tipo"}});
  // Two tables here have a Fecha: the detail's is the planned day and keeps the name, and the
  // master's is returned as FechaModificacion so that the names do not clash. Schedule and
  // calendar are joined separately and both with left joins, so a day that lacks either one still
  // appears in its plan. Sorting by plan key and then date keeps the days of a plan together.
  m.push_back({Lista("TfraReportePlanes", "Reporte Plan de Asistencia", "Marvek Plan de Asistencia",
                     Junta<C>({{{"Plan", "Plan", Vista::Texto, false, true},
                                {"Año", "Year", Vista::Numero, false, true},
                                {"Mes", "Fecha", Vista::Calendario},
                                {"Día", "Fecha", Vista::DiaSemana},
                                {"Fecha ", "Fecha"},
                                {"Tipo", "Tipo"}},
                               ColumnasHorario(),
                               {{"Clave Horario", "ClaveHorario", Vista::Numero},
                                {"Descripción", "DescripcionHorario"},
                                {"Clave Calendario", "ClaveCalendario", Vista::Numero},
                                {"Descripción Calendario", "DescripcionCalendario"}}})),
               "Select Cast(PAM.ClavePlan as VarChar(3)) || ' ' || PAM.DescripcionPlan as \"Plan\", Extract(Year From "
               "PAD.Fecha) as \"Year\", PAD.Fecha, PAM.Fecha as FechaModificacion, PAM.ClavePlan, PAM.DescripcionPlan, "
               "PAD.ClaveCalendario, CM.DescripcionCalendario, PAD.ClaveHorario, H.DescripcionHorario, " +
                   TipoHorario("H.Tipo") + " as Tipo" + SelectHorario("H") +
                   " From PlanAsistenciaDetalle PAD Left Join PlanAsistenciaMaestro PAM On (PAD.ClavePlan = "
                   "PAM.ClavePlan) Left Join Horarios H On (PAD.ClaveHorario = H.ClaveHorario) Left Join "
                   "CalendarioMaestro CM On (PAD.ClaveCalendario = CM.ClaveCalendario) Order By PAM.ClavePlan, PAD.Fecha",
               Junta<std::string>({{"Plan", "Year", "Fecha", "FechaModificacion", "ClavePlan", "DescripcionPlan",
                                    "ClaveCalendario", "DescripcionCalendario", "ClaveHorario", "DescripcionHorario",
                                    "Tipo"},
                                   NombresHorario()})});
  // The rows come from the detail table, so a rule without detail lines does not appear. Sorting
  // by rule and then Antiguedad lists each rule's steps in rising order.
  m.push_back({Lista("TfrmReporteReglasVacacionales", "Reporte Regla Vacacional", "Marvek Reglas Vacacionales",
                     {{"Regla", "Regla", Vista::Texto, false, true},
                      {"Antiguedad ", "Antiguedad", Vista::Numero},
                      {"Días ", "Dias", Vista::Numero}}),
               "Select Cast(RM.ClaveRegla as VarChar(3)) || ' ' || RM.DescripcionRegla as Regla, RM.ClaveRegla, "
               "RM.DescripcionRegla, RD.Antiguedad, RD.Dias From ReglaVacacionalDetalle RD Left Join "
               "ReglaVacacionalMaestro RM On (RD.ClaveRegla = RM.ClaveRegla) Order By RM.ClaveRegla, RD.Antiguedad",
               {"Regla", "ClaveRegla", "DescripcionRegla", "Antiguedad", "Dias"}});
  // Key 200 is kept out of the list by the query itself, so it reaches neither the grid nor the
  // result rows. The final true switches on the coloured cell, which works only because Colores
  // and NombresColores add the six colour fields at the end of both lists. A Tipo outside 0 to 5
  // appears as its number.
  m.push_back({Lista("TfraReporteCatalogoIncidencias", "Reporte Catálogo de Incidencias",
                     "Marvek Catálogo de Incidencias",
                     {{"Clave Incidencia", "ClaveIncidencia", Vista::Numero},
                      {"Descripción Corta", "DescripcionIncidenciaCorta"},
                      {"Descripción Incidencia", "DescripcionIncidencia"},
                      {"Tipo", "Tipo"},
                      {"¿Con Goce de Sueldo?", "ConGoceDeSueldo"},
                      {"Fecha Modificación", "FechaModificacion"}}),
               "Select ClaveIncidencia, DescripcionIncidenciaCorta, DescripcionIncidencia, Case Tipo When 0 Then "
               "'Justifica Día' When 1 Then 'Justifica Entrada' When 2 Then 'Justifica Salida' When 3 Then 'Falta' "
               "When 4 Then 'Sanción' When 5 Then 'Vacaciones' Else Cast(Tipo as VarChar(2)) End as Tipo, Fecha as "
               "FechaModificacion, Case ConGoceDeSueldo When 0 Then 'No' Else 'Si' End as ConGoceDeSueldo" +
                   Colores("CatalogoIncidencias") +
                   " From CatalogoIncidencias Where ClaveIncidencia <> 200 Order By ClaveIncidencia",
               Junta<std::string>({{"ClaveIncidencia", "DescripcionIncidenciaCorta", "DescripcionIncidencia", "Tipo",
                                    "FechaModificacion", "ConGoceDeSueldo"},
                                   NombresColores()}),
               true});
  // Departamentos is joined to itself: D is the listed department and DP the one that ClavePadre
  // points to, so a department without a parent stays in the list with an empty parent
  // description. The person in charge comes from Empleados through Titular, again with a left
  // join. Both tables have a DescripcionDepartamento, hence the alias for the parent's. The
  // colours are taken from D, so a department is drawn with its own and not with its parent's.
  m.push_back({Lista("TfraReporteDepartamentos", "Reporte Departamentos", "Marvek Departamentos",
                     {{"Clave Departamento", "ClaveDepartamento", Vista::Numero},
                      {"Descripción Corta", "DescripcionDepartamentoCorta"},
                      {"Descripción Departamento", "DescripcionDepartamento"},
                      {"Jefe o Responsable", "Nombre"},
                      {"Jerarquía", "Jerarquia"},
                      {"Depende de (Clave)", "ClavePadre", Vista::Numero},
                      {"Depende de", "DescripcionDepartamentoPadre"},
                      {"Cuenta Contable", "CuentaContable"}}),
               "Select D.ClaveDepartamento, D.DescripcionDepartamentoCorta, D.DescripcionDepartamento, "
               "D.CuentaContable, D.ClavePadre, Case D.Jerarquia When 0 Then 'Dependiente' When 1 Then 'Directa' When 2 "
               "Then 'La más alta' Else '?' End as Jerarquia, DP.DescripcionDepartamento as "
               "DescripcionDepartamentoPadre, D.Titular as ClaveEmpleado, Trim(E.Nombre || ' ' || E.ApellidoPaterno || "
               "' ' || E.ApellidoMaterno) as Nombre" +
                   Colores("D") +
                   " From Departamentos D Left Join Departamentos DP On (D.ClavePadre = DP.ClaveDepartamento) Left Join "
                   "Empleados E On (D.Titular = E.ClaveEmpleado) Order By D.ClaveDepartamento",
               Junta<std::string>({{"ClaveDepartamento", "DescripcionDepartamentoCorta", "DescripcionDepartamento",
                                    "CuentaContable", "ClavePadre", "Jerarquia", "DescripcionDepartamentoPadre",
                                    "ClaveEmpleado", "Nombre"},
                                   NombresColores()}),
               true});
  // A plain table needs no helpers: the select list and the names are written out in the same
  // order, and the grid shows all four.
  m.push_back({Lista("TfraReportePuestos", "Reporte Puestos", "Marvek Puestos",
                     {{"Clave Puesto", "ClavePuesto", Vista::Numero},
                      {"Descripción Corta", "DescripcionPuestoCorta"},
                      {"Descripción Puesto", "DescripcionPuesto"},
                      {"Salario ", "SalarioDiario", Vista::Numero}}),
               "Select ClavePuesto, DescripcionPuestoCorta, DescripcionPuesto, SalarioDiario From Puestos Order By "
               "ClavePuesto ",
               {"ClavePuesto", "DescripcionPuestoCorta", "DescripcionPuesto", "SalarioDiario"}});
  // Ordered by key, not by description, as in the other simple catalogues.
  m.push_back({Lista("TfraReporteSucursales", "Reporte Sucursales", "Marvek Sucursales",
                     {{"Clave Sucursal", "ClaveSucursal", Vista::Numero},
                      {"Descripción Corta", "DescripcionSucursalCorta"},
                      {"Descripción Sucursal", "DescripcionSucursal"}}),
               "Select ClaveSucursal, DescripcionSucursalCorta, DescripcionSucursal From Sucursales Order By "
               "ClaveSucursal ",
               {"ClaveSucursal", "DescripcionSucursalCorta", "DescripcionSucursal"}});
  // CuentaContable has no numeric view, unlike the key, so it is not treated as a number in the
  // grid.
  m.push_back({Lista("TfraReporteCentrosDeCosto", "Reporte Centros de Costo", "Marvek Centros de Costo",
                     {{"Clave Centro de Costo", "ClaveCentroDeCosto", Vista::Numero},
                      {"Descripción Corta", "DescripcionCentroDeCostoCorta"},
                      {"Descripción Centro de Costo", "DescripcionCentroDeCosto"},
                      {"Cuenta Contable", "CuentaContable"}}),
               "Select ClaveCentroDeCosto, DescripcionCentroDeCostoCorta, DescripcionCentroDeCosto, CuentaContable From "
               "CentrosDeCosto Order By ClaveCentroDeCosto ",
               {"ClaveCentroDeCosto", "DescripcionCentroDeCostoCorta", "DescripcionCentroDeCosto", "CuentaContable"}});
  // The raw ZH string is selected last, after the seven day texts cut from it, so its name also
  // has to close the list. It is not shown in the grid.
  m.push_back({Lista("TfraReporteZonasHorarias", "Reporte Zonas Horarias", "Marvek Zonas Horarias",
                     Junta<C>({{{"Clave Zona Horaria", "ClaveZH", Vista::Numero}, {"Descripción", "DescripcionZH"}},
                               ColumnasSemana()})),
               "Select ClaveZH, DescripcionZH" + SemanaZH("ZH") + ", ZH From ZonasHorarias Order By ClaveZH",
               Junta<std::string>({{"ClaveZH", "DescripcionZH"}, NombresSemana(), {"ZH"}})});
  // Grupos holds three zone keys side by side, and the inner query turns them into three rows
  // numbered 1 to 3 by Clave. Group 5 with zones 1, 4 and 4 gives (5,1,1), (5,2,4) and (5,3,4).
  // Union All combines the three selects without the duplicate removal that a plain Union does.
  // The left join keeps a slot whose key matches no zone; its description is null and SemanaZH
  // makes its days empty.
  m.push_back({Lista("TfraReporteGrupos", "Reporte Grupos", "Marvek Grupos",
                     Junta<C>({{{"Grupo", "Grupo", Vista::Texto, false, true},
                                {"Clave ", "Clave", Vista::Numero},
                                {"Clave Zona Horaria", "ClaveZH", Vista::Numero},
                                {"Descripción", "DescripcionZH"}},
                               ColumnasSemana()})),
               "Select G.ClaveGrupo, G.DescripcionGrupo, S.Clave, S.ClaveZH, ZH.DescripcionZH, Cast(G.ClaveGrupo as "
               "VarChar(3)) || ' ' || G.DescripcionGrupo as Grupo" +
                   SemanaZH("ZH.ZH") +
                   " From (Select ClaveGrupo, 1 as Clave, ClaveZH1 as ClaveZH From Grupos Union All Select ClaveGrupo, "
                   "2, ClaveZH2 From Grupos Union All Select ClaveGrupo, 3, ClaveZH3 From Grupos) S Join Grupos G On "
                   "(S.ClaveGrupo = G.ClaveGrupo) Left Join ZonasHorarias ZH On (S.ClaveZH = ZH.ClaveZH) Order By "
                   "G.ClaveGrupo, S.Clave",
               Junta<std::string>(
                   {{"ClaveGrupo", "DescripcionGrupo", "Clave", "ClaveZH", "DescripcionZH", "Grupo"}, NombresSemana()})});
  // The terminal list names each terminal; its passwords stay out of the list and its exports.
  m.push_back({Lista("TfraReporteEstaciones", "Reporte Estaciones", "Marvek Estaciones",
                     {{"Estación", "Estacion", Vista::Numero},
                      {"Descripción", "Descripcion"},
                      {"Modelo ", "Modelo"},
                      {"Serial ", "Serial"},
                      {"IP ", "IP"}}),
               "Select Estacion, Descripcion, Modelo, Serial, IP From Terminales Order By Estacion ",
               {"Estacion", "Descripcion", "Modelo", "Serial", "IP"}});
  m.push_back({Lista("TfrmReporteTipoDocumento", "Reporte Centros de Costo", "Marvek Tipos de Documentos",
                     {{"Clave", "ClaveDocumento", Vista::Numero}, {"Descripción", "Descripcion"}}),
               "Select ClaveDocumento, Descripcion From TipoDocumento Order By ClaveDocumento ",
               {"ClaveDocumento", "Descripcion"}});
  // The true after the columns marks a dated list, so Consulta binds the days chosen in the
  // window. "Order By" is joined on without a leading space, so the text from CondicionRango has
  // to end with a separator. The left joins keep events whose concept or login has no match.
  m.push_back({Lista("TfraReporteBitacora", "Reporte Checadas", "Marvek Bitácora",
                     {{"ID", "NumEvento", Vista::Numero},
                      {"Login ", "Login"},
                      {"Nombre", "Nombre"},
                      {"Fecha Evento", "FechaEvento"},
                      {"Clave Concepto", "ClaveConcepto", Vista::Numero},
                      {"Descripción", "DescripcionConcepto"},
                      {"Referencia ", "Referencia"}},
                     true),
               "Select B.NumEvento, B.FechaEvento, B.Login, B.ClaveConcepto, BC.DescripcionConcepto, B.Referencia, "
               "Trim(U.Nombre || ' ' || U.ApellidoPaterno || ' ' || U.ApellidoMaterno) as Nombre From Bitacora B Left "
               "Join BitacoraConceptos BC On (B.ClaveConcepto = BC.ClaveConcepto) Left Join UsuariosSistema U On "
               "(B.Login = U.Login) Where " +
                   CondicionRango("B.FechaEvento") + "Order By B.FechaEvento",
               {"NumEvento", "FechaEvento", "Login", "ClaveConcepto", "DescripcionConcepto", "Referencia", "Nombre"}});
  // Log entries are matched to terminals by serial number, not by station key, and an entry from
  // an unlisted serial stays with an empty station. The order is by NumLog, although the range is
  // on Fecha. Both tables have a Descripcion, so the terminal's is renamed.
  m.push_back({Lista("TfrmReporteLogsADMS", "Bitácora ADMS", "Marvek Bitácora ADMS",
                     {{"Núm.", "NumLog", Vista::Numero},
                      {"Fecha", "Fecha"},
                      {"Tipo Log", "TipoLog"},
                      {"Descripción", "Descripcion"},
                      {"Serial ", "Serial"},
                      {"Estación", "Estacion", Vista::Numero},
                      {"Descripción Estación", "DescripcionTerminal"},
                      {"IP", "FromIP"},
                      {"Versión ADMS", "PushVersion"}},
                     true),
               "Select L.NumLog, L.Fecha, TE.Estacion, TE.Descripcion as DescripcionTerminal, L.TipoLog, L.Descripcion, "
               "L.Serial, L.FromIP, L.PushVersion From LogAdms L Left Outer Join Terminales TE ON (L.Serial = TE.Serial) "
               "Where " +
                   CondicionRango("L.Fecha") + "Order By L.NumLog",
               {"NumLog", "Fecha", "Estacion", "DescripcionTerminal", "TipoLog", "Descripcion", "Serial", "FromIP",
                "PushVersion"}});
  return m;
}

}  // namespace

const std::vector<MiembroCatalogo>& MiembrosCatalogo() {
  // Built on the first call, with initialisation that C++ makes safe between threads, and constant
  // from then on. References and pointers to the entries therefore stay valid while the program
  // runs, which the forms and the registered factories depend on.
  static const std::vector<MiembroCatalogo> members = Miembros();
  return members;
}

// A linear search with an exact, case-sensitive comparison. The pointer leads into the static
// table, so the caller must not delete it.
const MiembroCatalogo* FindMiembroCatalogo(const std::string& windowClass) {
  for (const MiembroCatalogo& m : MiembrosCatalogo())
    if (m.lista.windowClass == windowClass) return &m;
  return nullptr;
}

// miembro is kept as a reference and not copied, so it must outlive the form; entries of
// MiembrosCatalogo do.
TfraListaCatalogo::TfraListaCatalogo(MainState& state, const MiembroCatalogo& miembro)
    : TListaReporte(state, miembro.lista), miembro_(miembro) {
  // The order comes from each query's Order By. The drawing handler also uses the grid row
  // directly as an index into the result rows, so the two must stay in the same order.
  gcRegistros->SetSortable(false);
  // Only entries with colours get the handler, because the other queries do not return the six
  // fields it reads.
  if (miembro_.colores)
    gcRegistros->OnCustomDrawCell = [this](int row, int column, ui::CellStyle& style) {
      gcRegistrosDBTableViewCustomDrawCell(row, column, style);
    };
  // Runs last, when miembro_ and the handler are set. It could not be left to the base
  // constructor, where a virtual call does not yet reach this class's Consulta.
  Inicia();
}

void TfraListaCatalogo::Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) {
  command << miembro_.sql;
  // Only the dated queries contain the range parameters, so binding is skipped for the rest. The
  // SQL text has to be in the command before this.
  if (Definicion().conFechas) BindRangoDeDias(command, PrimerDia(), UltimoDia());
  columnas = miembro_.columnas;
}

void TfraListaCatalogo::gcRegistrosDBTableViewCustomDrawCell(int row, int column, ui::CellStyle& style) const {
  // The column is recognised by its caption, so the text must equal the one in the coloured
  // entries letter for letter. Renaming it in the table alone would silently stop the colouring.
  if (gcRegistros->ColumnAt(column).caption != "Descripción Corta") return;
  // The row may be negative or past the end of the data; the sign is tested first because the cast
  // would turn a negative number into a huge one.
  if (row < 0 || static_cast<std::size_t>(row) >= Datos().filas.size()) return;
  // Limits each component to what a byte can hold before the cast, so 300 becomes 255 and -5
  // becomes 0 instead of wrapping round.
  const auto part = [&](const char* name) {
    return static_cast<std::uint8_t>(std::clamp<long long>(ui::ValueToInt(Datos().Valor(row, name)), 0, 255));
  };
  style.back = ui::Colour{part("Red"), part("Green"), part("Blue")};
  style.font = ui::Colour{part("FontRed"), part("FontGreen"), part("FontBlue")};
}

// Each factory captures a reference to its table entry, which is valid because the table is
// static. SignedInState() is called when a window is created, not at registration, so registering
// does not need a signed-in user.
void RegisterListasCatalogo() {
  for (const MiembroCatalogo& m : MiembrosCatalogo())
    RegisterModuleWindow(m.lista.windowClass,
                         [&m] { return std::unique_ptr<ui::Form>(std::make_unique<TfraListaCatalogo>(SignedInState(), m)); });
}

}  // namespace marvek::reports

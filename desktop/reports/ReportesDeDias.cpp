/*
 * Builds four reports with one row per day from a shared catalogue of columns and a common base.
 * Each report gives a description, its captions in order and its print fields, and the base turns
 * these into the query, the grid and the template. Captions are the keys that tie a report to the
 * catalogue. When the rows are grouped by employee, the base adds up the minute fields of the
 * loaded rows after each load and shows the totals beside each group.
 */
#include "ReportesDeDias.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "ModuleWindow.h"
#include "ReportKeys.h"
#include "Tools.h"

namespace marvek::reports {
namespace {

using V = Vista;

// Columns by caption, built once on the first call and shared afterwards. The map sorts its keys,
// so the order on screen comes from each report's Captions() and not from here. Trailing spaces
// count: "Empleado " and "Empleado" are two separate entries over the same field.
const std::map<std::string, ColumnaGrid>& Catalogo() {
  static const std::map<std::string, ColumnaGrid> catalogo = [] {
    std::vector<ColumnaGrid> c = {
        {"Calendario", "Fecha", V::Calendario},
        {"Día", "Fecha", V::DiaSemana, false},
        {"Clave Empleado", "ClaveEmpleado", V::Numero},
        {"Nombre", "Nombre"},
        {"Empleado ", "Empleado", V::Texto, false},
        {"Empleado", "Empleado", V::Texto, false},
        {"Status Puntualidad", "StatusPuntualidad", V::Texto, true, true},
        {"Entrada", "RegistroEntrada", V::Hora, true, false, "StatusEntrada"},
        {"Salida", "RegistroSalida", V::Hora, true, false, "StatusSalida"},
        {"Comida Inicio", "RegistroEntradaComida", V::Hora, true, false, "StatusEntradaComida"},
        {"Comida Fin", "RegistroSalidaComida", V::Hora, true, false, "StatusSalidaComida"},
        {"Retardo", "Retardo", V::Hora},
        {"Tolerancia", "Tolerancia", V::Hora},
        {"Tiempo Trabajado", "HorasTrabajadas", V::Texto, true, true},
        {"Tiempo Entre Checadas", "TiempoEntreChecadas", V::Hora},
        {"Tiempo Extra", "TiempoExtra", V::Hora},
        {"Tiempo Extra Autorizado", "TiempoExtraAutorizado", V::Hora},
        {"Tiempo de Comida", "MinutosDeComida", V::Hora},
        {"Clave Horario", "ClaveHorario", V::Numero},
        {"Horario Entrada", "Entrada", V::Hora},
        {"Horario Salida", "Salida", V::Hora},
        {"Horario Entrada Comida", "EntradaComida", V::Hora},
        {"Horario Salida Comida", "SalidaComida", V::Hora},
        {"Plan Entrada", "PlanEntrada", V::Hora},
        {"Plan Salida", "PlanSalida", V::Hora},
        {"Plan Entrada Comida", "PlanEntradaComida", V::Hora},
        {"Plan Salida Comida", "PlanSalidaComida", V::Hora},
        {"SE", "StatusEntrada", V::Texto, false},
        {"SA", "StatusSalida", V::Texto, false},
        {"SEC", "StatusEntradaComida", V::Texto, false},
        {"SSC", "StatusSalidaComida", V::Texto, false},
        {"Núm. Asistencia", "NumAsistencia", V::Numero, false},
        {"Minutos Extra", "MinutosExtra", V::Numero, true, true},
        {"Minutos Extra Autorizados", "MinutosExtraAutorizados", V::Numero, true, true},
        {"Minutos Entre Checadas", "MinutosEntreChecadas", V::Numero, true, true},
        {"Minutos Trabajados", "MinutosTrabajados", V::Numero, true, true},
    };
    // The loop variable is a std::string so that + joins text. For A it adds "Incidencia A" and
    // "Descripción Corta A", both over DescripcionIncidenciaCortaA, then the key, the long
    // description and the hidden "I. Tipo A" over IATipo.
    for (const std::string letra : {"A", "B", "C"}) {
      c.push_back({"Incidencia " + letra, "DescripcionIncidenciaCorta" + letra});
      c.push_back({"Clave Incidencia " + letra, "ClaveIncidencia" + letra});
      c.push_back({"Descripción Corta " + letra, "DescripcionIncidenciaCorta" + letra});
      c.push_back({"Descripción " + letra, "DescripcionIncidencia" + letra});
      c.push_back({"I. Tipo " + letra, "I" + letra + "Tipo", V::Numero, false});
    }
    // The caption is copied as the key before the column itself is moved into the map. emplace
    // does not overwrite, so if a caption were listed twice the first column would stay and the
    // second would be dropped without notice.
    std::map<std::string, ColumnaGrid> porCaption;
    for (ColumnaGrid& columna : c) porCaption.emplace(columna.caption, std::move(columna));
    return porCaption;
  }();
  return catalogo;
}

// The captions every day report ends with, in order.
std::vector<std::string> Cola() {
  // Gives 17 captions: three for each of A, B and C, with all those of one letter together, then
  // the eight that the catalogue marks as not visible.
  std::vector<std::string> c;
  for (const std::string letra : {"A", "B", "C"})
    for (const std::string parte : {"Clave Incidencia ", "Descripción Corta ", "Descripción "}) c.push_back(parte + letra);
  // SE, SA, SEC and SSC read the same status fields that the columns Entrada, Salida, Comida
  // Inicio and Comida Fin name as their last entry.
  for (const char* oculta : {"SE", "SA", "SEC", "SSC", "I. Tipo A", "I. Tipo B", "I. Tipo C", "Núm. Asistencia"})
    c.push_back(oculta);
  return c;
}

// Puts a report's own captions first, then the common tail, then any extra ones. Puntualidad
// passes 25 captions and no extras, so it ends with 25 + 17 = 42 columns.
std::vector<std::string> Con(std::vector<std::string> cabeza, const std::vector<std::string>& despues = {}) {
  const std::vector<std::string> cola = Cola();
  cabeza.insert(cabeza.end(), cola.begin(), cola.end());
  cabeza.insert(cabeza.end(), despues.begin(), despues.end());
  return cabeza;
}

}  // namespace

// Returns a copy, so that ColumnasGrid can hide or replace a column for one report without
// changing the shared catalogue. The caption must match exactly, accents and trailing spaces
// included; an unknown one is a programming error and throws.
ColumnaGrid ColumnaDia(const std::string& caption) {
  const auto found = Catalogo().find(caption);
  if (found == Catalogo().end()) throw std::logic_error("Columna desconocida: " + caption);
  return found->second;
}

// Leaves Inicia() to the derived constructors, because a report may first have to create controls
// that its overrides read.
TfraReporteDeDias::TfraReporteDeDias(MainState& state, const Descripcion& d)
    : TReportFrame(state, d.windowClass, d.opcion, d.moduleWord), descripcion_(d) {
  SetCaption(d.caption);
  SinOpcionesDeOrden();
}

// Reads both dates from their controls on each call, so the query follows what they show at that
// moment. The report's kind selects the fields, and the Orden argument is ignored.
void TfraReporteDeDias::SelectYFrom(employees::SqlCommand& command, Orden, std::vector<std::string>& columnas) {
  SelectYFromDias(command, descripcion_.reporte, FromUiDate(dtFechaINI->Date()), FromUiDate(dtFechaFIN->Date()),
                  columnas);
}

// Caso() is virtual: TfraReporteDiasIncompletos answers with the missing punch chosen in its list.
void TfraReporteDeDias::CondicionesPropias(employees::SqlCommand& command) {
  command << CondicionesDias(descripcion_.reporte, Caso());
}

// Columns follow the order of Captions(). The result depends on Agrupado(), so the same report
// gives different visible columns when it is grouped.
std::vector<ColumnaGrid> TfraReporteDeDias::ColumnasGrid() const {
  std::vector<ColumnaGrid> columnas;
  for (const std::string& caption : Captions()) columnas.push_back(ColumnaDia(caption));
  // Worked time and incomplete days read their worked time from columns of their own.
  for (ColumnaGrid& c : columnas) {
    // Grouped by employee, the rows need not repeat his key and name.
    if (Agrupado() && (c.caption == "Clave Empleado" || c.caption == "Nombre")) c.visible = false;
    // The other reports keep the catalogue's column, which shows HorasTrabajadas as text. In these
    // two the whole column is replaced, not just its field, so the text column's extra settings go
    // as well. The caption stays the same, and the loop therefore still recognises it.
    if (c.caption != "Tiempo Trabajado") continue;
    if (descripcion_.reporte == ReporteDeDias::TiempoLaborado) c = {c.caption, "TiempoTrabajado", V::Hora};
    if (descripcion_.reporte == ReporteDeDias::DiasIncompletos) c = {c.caption, "MinutosTrabajados", V::Hora};
  }
  return columnas;
}

// Offers one template, whose layout takes its fields from the virtual CamposDiseno() and its title
// and key from the description.
std::vector<Plantilla> TfraReporteDeDias::PlantillasPropias() const {
  return {{descripcion_.caption, descripcion_.plantilla, DisenoLista(descripcion_.tituloDiseno, CamposDiseno())}};
}

// Needs the rows already loaded, since the totals are computed from them and not by the database.
void TfraReporteDeDias::TrasCargar() {
  if (!Agrupado()) return;
  // Each group shows its totals beside the employee.
  std::map<std::string, std::string> textos;
  for (const TotalGrupo& g : TotalesPorGrupo()) {
    std::string texto;
    // Writes each total as caption, colon and value, with three spaces between one total and the
    // next and none before the first.
    for (const auto& [caption, total] : g.totales) texto += (texto.empty() ? "" : "   ") + caption + ": " + total;
    textos[g.grupo] = texto;
  }
  // The texts are captured by value because the grid keeps this handler after the method has
  // returned. A group without totals gets an empty text.
  gcAsistencia->GroupSummary = [textos](const std::string& key) {
    const auto found = textos.find(key);
    return found == textos.end() ? std::string() : found->second;
  };
  gcAsistencia->SetGroupColumns({gcAsistencia->ColumnByCaption("Empleado")});
  gcAsistencia->CollapseAll();
}

// Adds up each employee's minutes in a single pass, starting a new group whenever the Empleado
// text changes. The rows of one employee must therefore be adjacent: a second run of the same
// employee would open another group, and TrasCargar would keep only the last one's text. With rows
// X 30, X 45 and Y 20, X closes at 75 when Y appears and Y closes at 20 after the loop.
std::vector<TotalGrupo> TfraReporteDeDias::TotalesPorGrupo() const {
  std::vector<TotalGrupo> grupos;
  const auto sumas = Sumas();
  // A report that sums nothing gets no groups here, even if it has rows.
  if (sumas.empty()) return grupos;
  const Resultado& r = Datos();
  std::vector<std::int64_t> minutos;
  // Writes the minutes gathered so far into the last group. Before the first group there is
  // nothing to close, and minutos is still empty.
  const auto cierra = [&] {
    if (grupos.empty()) return;
    for (std::size_t i = 0; i < sumas.size(); ++i) grupos.back().totales.push_back({sumas[i].first, MinutosAHoras(minutos[i])});
  };
  for (std::size_t fila = 0; fila < r.filas.size(); ++fila) {
    const std::string grupo = ui::ValueText(r.Valor(fila, "Empleado"));
    if (grupos.empty() || grupos.back().grupo != grupo) {
      // The old group is closed before the new one is added, because cierra writes to the last
      // group in the list. Only then are the counters set back to zero.
      cierra();
      grupos.push_back({grupo, {}});
      minutos.assign(sumas.size(), 0);
    }
    // Adds whole minutes and converts them to hours only when the group closes.
    for (std::size_t i = 0; i < sumas.size(); ++i) minutos[i] += ui::ValueToInt(r.Valor(fila, sumas[i].second));
  }
  // No change of employee follows the last group, so it is closed here. With no rows this does
  // nothing.
  cierra();
  return grupos;
}

// The description is filled by position and several neighbouring entries are strings, so two of
// them swapped would still compile. The same holds for the other three reports.
TfraReportePuntualidad::TfraReportePuntualidad(MainState& state)
    : TfraReporteDeDias(state, {"TfraReportePuntualidad", "Reporte de Puntualidad", "ReportePuntualidad",
                                "Reporte Puntualidad", ReporteDeDias::Puntualidad, report::kReportePuntualidad,
                                "Reporte de Puntualidad", "Marvek Reporte de Puntualidad"}) {
  Inicia();
}

std::vector<std::string> TfraReportePuntualidad::Captions() const {
  return Con({"Calendario", "Día", "Clave Empleado", "Nombre", "Status Puntualidad", "Entrada", "Retardo",
              "Tolerancia", "Salida", "Tiempo Trabajado", "Incidencia A", "Incidencia B", "Incidencia C",
              "Comida Inicio", "Comida Fin", "Tiempo de Comida", "Clave Horario", "Horario Entrada", "Horario Salida",
              "Horario Entrada Comida", "Horario Salida Comida", "Plan Entrada", "Plan Salida", "Plan Entrada Comida",
              "Plan Salida Comida"});
}

// A short selection of the grid's fields for paper. The widths add up to 196, the same total as in
// the overtime and worked time layouts.
std::vector<CampoLista> TfraReportePuntualidad::CamposDiseno() const {
  return {{"Fecha", "[FormatDate(FECHA, 'dd/mm/yyyy')]", 22}, {"Clave Empleado", "[CLAVEEMPLEADO]", 20},
          {"Nombre", "[Nombre]", 64}, {"Status Puntualidad", "[StatusPuntualidad]", 30},
          {"Entrada", HoraMinuto("REGISTROENTRADA"), 20}, {"Retardo", HoraMinuto("Retardo"), 20},
          {"Tolerancia", HoraMinuto("Tolerancia"), 20}};
}

TfraReporteTiempoExtra::TfraReporteTiempoExtra(MainState& state)
    : TfraReporteDeDias(state, {"TfraReporteTiempoExtra", "Reporte de Tiempo Extra", "ReporteTiempoExtra",
                                "Reporte de Tiempo Extra", ReporteDeDias::TiempoExtra, report::kReporteTiempoExtra,
                                "Reporte de Tiempo Extra", "Marvek Reporte de Tiempo Extra"}) {
  Inicia();
}

// The two minute columns are passed as extras, so they come after the common tail and its hidden
// columns.
std::vector<std::string> TfraReporteTiempoExtra::Captions() const {
  return Con({"Calendario", "Día", "Empleado ", "Clave Empleado", "Nombre", "Entrada", "Salida", "Tiempo Extra",
              "Tiempo Extra Autorizado", "Tiempo Trabajado", "Horario Entrada", "Horario Salida", "Retardo",
              "Tolerancia", "Incidencia A", "Incidencia B", "Incidencia C", "Comida Inicio", "Comida Fin",
              "Tiempo de Comida", "Clave Horario", "Horario Entrada Comida", "Horario Salida Comida", "Plan Entrada",
              "Plan Salida", "Plan Entrada Comida", "Plan Salida Comida"},
             {"Minutos Extra", "Minutos Extra Autorizados"});
}

// Each pair is the caption shown in the group's text and the field that is added up. The field
// must hold minutes and be present in the query's result, because TotalesPorGrupo reads it from
// the loaded rows and not from the grid.
std::vector<std::pair<std::string, std::string>> TfraReporteTiempoExtra::Sumas() const {
  return {{"Tiempo Extra", "MinutosExtra"}, {"Tiempo Extra Autorizado", "MinutosExtraAutorizados"}};
}

std::vector<CampoLista> TfraReporteTiempoExtra::CamposDiseno() const {
  return {{"Fecha", "[FormatDate(FECHA, 'dd/mm/yyyy')]", 22}, {"Clave Empleado", "[CLAVEEMPLEADO]", 20},
          {"Nombre", "[Nombre]", 64}, {"Entrada", HoraMinuto("REGISTROENTRADA"), 18},
          {"Salida", HoraMinuto("REGISTROSALIDA"), 18}, {"Tiempo Extra", HoraMinuto("TiempoExtra"), 24},
          {"Tiempo Extra Autorizado", HoraMinuto("TiempoExtraAutorizado"), 30}};
}

TfraReporteTiempoLaborado::TfraReporteTiempoLaborado(MainState& state)
    : TfraReporteDeDias(state, {"TfraReporteTiempoLaborado", "Reporte de Tiempo Laborado", "ReporteTiempoLaborado",
                                "Consultar Registros", ReporteDeDias::TiempoLaborado, report::kReporteTiempoLaborado,
                                "Reporte de Tiempo Laborado", "Marvek Reporte de Tiempo Laborado"}) {
  Inicia();
}

// "Tiempo Trabajado" does not keep its catalogue column here: ColumnasGrid points it at
// TiempoTrabajado and shows it as a time.
std::vector<std::string> TfraReporteTiempoLaborado::Captions() const {
  return Con({"Calendario", "Día", "Clave Empleado", "Nombre", "Empleado", "Entrada", "Salida", "Tiempo Trabajado",
              "Tiempo Entre Checadas", "Retardo", "Tolerancia", "Tiempo Extra", "Tiempo Extra Autorizado",
              "Incidencia A", "Incidencia B", "Incidencia C", "Comida Inicio", "Comida Fin", "Tiempo de Comida",
              "Clave Horario", "Horario Entrada", "Horario Salida", "Horario Entrada Comida", "Horario Salida Comida",
              "Plan Entrada", "Plan Salida", "Plan Entrada Comida", "Plan Salida Comida"},
             {"Minutos Entre Checadas", "Minutos Trabajados"});
}

// The totals use the minute fields, while the grid and the printed list show the matching times.
std::vector<std::pair<std::string, std::string>> TfraReporteTiempoLaborado::Sumas() const {
  return {{"Tiempo Trabajado", "MinutosTrabajados"}, {"Tiempo Entre Checadas", "MinutosEntreChecadas"}};
}

// Prints TiempoTrabajado, the same field that ColumnasGrid gives this report's worked time column,
// under the title "Tiempo Laborado".
std::vector<CampoLista> TfraReporteTiempoLaborado::CamposDiseno() const {
  return {{"Fecha", "[FormatDate(FECHA, 'dd/mm/yyyy')]", 22}, {"Clave Empleado", "[CLAVEEMPLEADO]", 20},
          {"Nombre", "[Nombre]", 64}, {"Entrada", HoraMinuto("REGISTROENTRADA"), 18},
          {"Salida", HoraMinuto("REGISTROSALIDA"), 18}, {"Tiempo Laborado", HoraMinuto("TiempoTrabajado"), 24},
          {"Tiempo Entre Checadas", HoraMinuto("TiempoEntreChecadas"), 30}};
}

TfraReporteDiasIncompletos::TfraReporteDiasIncompletos(MainState& state)
    : TfraReporteDeDias(state, {"TfraReporteDiasIncompletos", "Días Incompletos", "ReporteDiasIncompletos",
                                "Reporte de Dás Incompletos", ReporteDeDias::DiasIncompletos,
                                report::kReporteDiasIncompletos, "Reporte de Días Incompletos", "Marvek Reporte de Dás Incompletos"}) {
  // The list of cases is created before Inicia() because Caso() reads cbTipo when the conditions
  // are written.
  ui::Panel* top = &LineaDeOpciones();
  top->Add<ui::Label>("lblTipo", "Tipo:  ");
  cbTipo = top->Add<ui::ComboBox>("cbTipo", std::vector<std::string>{"Falta Entrada", "Falta Salida",
                                                                     "Falta Inicio de Comida", "Falta Final de Comida"});
  // Starts on "Falta Salida", the second entry, since indexes begin at 0.
  cbTipo->SetItemIndex(1);
  Inicia();
}

// The position in the list is the enumerator's value, so the entries of cbTipo must keep the order
// of FaltaDeRegistro. With nothing selected the index is -1, which the clamp turns into 0, "Falta
// Entrada".
FaltaDeRegistro TfraReporteDiasIncompletos::Caso() const {
  return static_cast<FaltaDeRegistro>(std::clamp(cbTipo->ItemIndex(), 0, 3));
}

// "Tiempo Trabajado" is replaced in ColumnasGrid by MinutosTrabajados shown as a time.
std::vector<std::string> TfraReporteDiasIncompletos::Captions() const {
  return Con({"Calendario", "Día", "Clave Empleado", "Nombre", "Empleado ", "Entrada", "Salida", "Comida Inicio",
              "Comida Fin", "Retardo", "Tolerancia", "Horario Entrada", "Horario Salida", "Horario Entrada Comida",
              "Horario Salida Comida", "Incidencia A", "Incidencia B", "Incidencia C", "Tiempo Trabajado",
              "Tiempo Extra", "Tiempo Extra Autorizado", "Tiempo de Comida", "Clave Horario", "Plan Entrada",
              "Plan Salida", "Plan Entrada Comida", "Plan Salida Comida"},
             {"Minutos Extra", "Minutos Extra Autorizados"});
}

// Worked time is not totalled here; the group text carries the same two overtime sums as the
// overtime report.
std::vector<std::pair<std::string, std::string>> TfraReporteDiasIncompletos::Sumas() const {
  return {{"Tiempo Extra", "MinutosExtra"}, {"Tiempo Extra Autorizado", "MinutosExtraAutorizados"}};
}

std::vector<CampoLista> TfraReporteDiasIncompletos::CamposDiseno() const {
  // A punch prints only when its slot holds one.
  const auto marca = [](const std::string& slot, const std::string& flag) {
    // For the exit punch this gives "[If(STATUSSALIDA = 'S', FormatDate(REGISTROSALIDA, 'hh:nn'),
    // '')]". The test matters in this report, whose days lack a punch: any flag other than 'S'
    // prints a blank instead of a time.
    return "[If(" + flag + " = 'S', FormatDate(" + slot + ", 'hh:nn'), '')]";
  };
  return {{"Calendario", "[FormatDate(FECHA, 'dd/mm/yyyy')]", 22}, {"Clave Empleado", "[CLAVEEMPLEADO]", 20},
          {"Nombre", "[Nombre]", 64}, {"Entrada", marca("REGISTROENTRADA", "STATUSENTRADA"), 22},
          {"Salida", marca("REGISTROSALIDA", "STATUSSALIDA"), 22},
          {"Comida Inicio", marca("REGISTROENTRADACOMIDA", "STATUSENTRADACOMIDA"), 22},
          {"Comida Fin", marca("REGISTROSALIDACOMIDA", "STATUSSALIDACOMIDA"), 22}};
}

}  // namespace marvek::reports

/*
 * Builds the attendance sheet: one query over the period is read in employee and date order,
 * folded by CreaHoja into one row per employee, and laid out on a grid whose day columns are
 * generated from the range. OpenDataRegistros drives the load and leaves lFecha and hoja_ behind;
 * CreaColumnas turns both into columns and rows. The double-click handler uses lFecha again to
 * turn a column back into a date. These steps must agree on one layout: two leading columns, the
 * days, then five totals.
 */
#include "AsistenciaPorColumna.h"

#include "Bitacora.h"
#include "ChecadasPorEmpleado.h"
#include "Clock.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReporteAsistenciaQuery.h"
#include "SqlCommand.h"

namespace marvek::reports {
namespace {

const char* const kModulo = "Reporte de Asistencia Por Columna";
const char* const kMeses[] = {"enero", "febrero", "marzo",     "abril",   "mayo",      "junio",
                              "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kDias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

}  // namespace

// Month and weekday are used as 1-based indexes with Monday as 1, so the 5th of December 2026, a
// Saturday, reads kMeses[11] and kDias[5].
std::string TituloDeDia(const DateTime& day) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%s/%04d %s", day.Day(), kMeses[day.Month() - 1], day.Year(),
                kDias[day.DayOfTheWeek() - 1]);
  return text;
}

TfrmReporteAsistenciaPorColumna::TfrmReporteAsistenciaPorColumna(MainState& state)
    : TReportFrame(state, "TfrmReporteAsistenciaPorColumna", "ReporteAsistenciaPorColumna", kModulo) {
  SetCaption("Reporte de Asistencia Por Columna");
  SinOpcionesDeOrden();
  btnImprimir->SetVisible(false);
  Action1->SetEnabled(false);  // this report has no F5
  gcAsistencia->SetSortable(false);
  // A double-click follows the click that names its column.
  gcAsistencia->OnCellClick = [this](int, int column) { columnaPulsada_ = column; };
  // The row is read when the double-click arrives, the column is the one stored by the click
  // before it. Until a first click that column is -1, which the handler refuses.
  gcAsistencia->OnDblClick = [this] { gcAsistenciaDBTableViewCellDblClick(gcAsistencia->FocusedRow(), columnaPulsada_); };
  Inicia();
  // Changing a date keeps the period label here.
  dtFechaINI->OnChange = nullptr;
  dtFechaFIN->OnChange = nullptr;
}

void TfrmReporteAsistenciaPorColumna::SelectYFrom(employees::SqlCommand& command, Orden orden,
                                                  std::vector<std::string>& columnas) {
  OpcionesAsistencia o;
  o.orden = orden;
  o.hoy = Today();
  o.fechaINI = FromUiDate(dtFechaINI->Date());
  o.fechaFIN = FromUiDate(dtFechaFIN->Date());
  o.antesDeContratacion = "?";
  SelectYFromAsistencia(command, o, columnas);
}

bool TfrmReporteAsistenciaPorColumna::OpenDataRegistros(const DateTime& fechaINI, const DateTime& fechaFIN) {
  // Leaves before anything is cleared, so without a period number the sheet of the previous load
  // stays on the grid.
  if (NumPeriodo == 0) return false;
  ui::WaitCursor wait;
  // Both end days count: the 1st to the 15th are 14 days apart and give 15 columns. The time of
  // day is cut off first so that it cannot change the quotient. An end date before the start gives
  // zero or less.
  const int dias = static_cast<int>((fechaFIN.DatePart().Ms() - fechaINI.DatePart().Ms()) / DateTime::kMsPerDay) + 1;
  // Set before the query because CreaHoja and the column titles both count their days from it.
  lFecha = fechaINI.DatePart();
  gcAsistencia->Clear();
  hoja_.clear();
  const FiltroReporte filtro = Filtro(fechaINI, fechaFIN);
  const bool ok = Lectura(State(), kModulo, "Error al leer la tabla", [&] {
    Resultado leido;
    employees::SqlCommand command;
    SelectYFrom(command, Orden::Clave, leido.columnas);
    AgregaFiltroComun(command, filtro);
    // Keeps the rows of an employee together and in date order; several rows of one day follow the
    // plan's entry and then the recorded entry.
    command << "Order By E.ClaveEmpleado, E.Fecha, HP.Entrada, A.RegistroEntrada ";
    leido.filas = command.Rows(State().Session());
    // Leaves hoja_ empty, which the check after the read takes as a period without data and not as
    // a failed read.
    if (leido.filas.empty()) return;
    // The worked time is not added up from the rows just read: the callback runs a separate sum
    // for the employee code it is given.
    hoja_ = CreaHoja(leido, lFecha, dias, [&](long long clave) { return TraeTiempoLaborado(clave, fechaINI, fechaFIN); });
  });
  if (!ok || hoja_.empty()) {
    hoja_.clear();
    // An empty range still shows its titles, so the operator sees which days were asked for.
    if (ok && dias > 0) CreaColumnas(dias);
    return false;
  }
  CreaColumnas(dias);
  gcAsistencia->SetFocusedRow(0);
  return true;
}

// Only appends columns, so the grid must have been cleared before. With 3 days, columns 0 and 1
// are code and name, 2 to 4 the days and 5 to 9 the totals; the cells below are pushed in this
// same order.
void TfrmReporteAsistenciaPorColumna::CreaColumnas(int dias) {
  const auto columna = [&](const std::string& name, const std::string& caption, int width, ui::ColumnKind kind) {
    ui::Column c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    c.kind = kind;
    c.alignment = ui::Alignment::Centre;
    gcAsistencia->AddColumn(c);
  };
  columna("ClaveEmpleado", "Clave Empleado", 64, ui::ColumnKind::Number);
  columna("Nombre", " Nombre ", 158, ui::ColumnKind::Text);
  for (int k = 0; k < dias; ++k)
    columna("Dia" + std::to_string(k + 1), TituloDeDia(lFecha.AddDays(k)), 82, ui::ColumnKind::Text);
  columna("Retardos", "Número de Retardos", 80, ui::ColumnKind::Number);
  columna("TiempoExtra", "Tiempo Extra", 60, ui::ColumnKind::Text);
  columna("Laborados", "Días Laborados", 60, ui::ColumnKind::Number);
  columna("Faltas", "Faltas", 60, ui::ColumnKind::Number);
  columna("TiempoLaborado", "Tiempo Laborado", 60, ui::ColumnKind::Text);
  std::vector<std::vector<ui::Value>> rows;
  for (const FilaHoja& f : hoja_) {
    std::vector<ui::Value> row = {f.claveEmpleado, f.nombre};
    // A row takes as many day cells as its dias holds, so that count must equal the number of day
    // columns or the totals would land under the wrong titles.
    for (const std::string& d : f.dias) row.emplace_back(d);
    row.insert(row.end(), {f.retardos, f.tiempoExtra, f.laborados, f.faltas, f.tiempoLaborado});
    rows.push_back(std::move(row));
  }
  gcAsistencia->SetRows(std::move(rows));
}

// Sums the employee's worked minutes over both end days and in between, less lunch for employees
// who have it deducted. A failed query is written to the log with the time and returns 0, so one
// failed sum does not stop the whole sheet.
std::int64_t TfrmReporteAsistenciaPorColumna::TraeTiempoLaborado(long long claveEmpleado, const DateTime& fechaINI,
                                                                 const DateTime& fechaFIN) {
  std::int64_t minutos = 0;
  try {
    employees::SqlCommand command(
        "Select Sum(Case When E.DescontarComida = 1 Then (A.MinutosTrabajados-A.MinutosDeComida) else "
        "A.MinutosTrabajados end) as MinutosTrabajados From Asistencia A Left Outer Join Empleados E ON "
        "(A.ClaveEmpleado = E.ClaveEmpleado) Where A.ClaveEmpleado = :ClaveEmpleado and A.Fecha Between :FechaINI and "
        ":FechaFIN");
    command.Bind("ClaveEmpleado", static_cast<int>(claveEmpleado))
        .Bind("FechaINI", fechaINI.DatePart().ToTm())
        .Bind("FechaFIN", fechaFIN.DatePart().ToTm());
    minutos = command.Scalar(State().Session());
  } catch (const std::exception& e) {
    EscribeBitacora(Now().Format("yyyy/MM/dd HH:mm:ss") + "|" + e.what());
  }
  return minutos;
}

void TfrmReporteAsistenciaPorColumna::gcAsistenciaDBTableViewCellDblClick(int row, int column) {
  // Seven columns are not days: code, name and five totals. With 10 columns there are 3 days, so
  // columns 2 to 4 are accepted and column 3 means lFecha plus one day.
  const int dias = gcAsistencia->ColumnCount() - 7;
  if (row < 0 || row >= gcAsistencia->RowCount() || column < 2 || column >= 2 + dias) return;
  const DateTime dia = lFecha.AddDays(column - 2);
  TfrmChecadasPorEmpleado w(State());
  w.lblClaveEmpleado->SetCaption(std::to_string(ui::ValueToInt(gcAsistencia->Cell(row, 0))));
  w.lblNombre->SetCaption("  " + ui::ValueText(gcAsistencia->Cell(row, 1)));
  w.dtFechaINI->SetDate(ToUiDate(dia));
  w.dtFechaFIN->SetDate(ToUiDate(dia));
  w.ShowModal();
}

}  // namespace marvek::reports

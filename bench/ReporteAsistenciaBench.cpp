// The attendance report over a month: 500 employees with a plan, an
// attendance row on each working day and some incidences, loaded into the
// report window (query, rows and grid), on the test server. Run after
// eval "$(scripts/test-firebird DIR PORT)":
//   reporte_asistencia_bench [EMPLOYEES] [RUNS]
#include <soci/soci.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppPath.h"
#include "Clock.h"
#include "MainMarvek.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReporteAsistencia.h"
#include "SqlCommand.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"
#include "ui/Headless.h"

using namespace marvek;

namespace {

class Silent : public MessageBoxes {
 public:
  void Error(const std::string&, const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  void Information(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

void Prepare(soci::session& sql, int employees, const DateTime& first, int days) {
  sql << "insert into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) values (9001, 'Bench')";
  for (int d = 0; d < days; ++d) {
    std::tm f = first.AddDays(d).ToTm();
    const int id = d + 1, horario = first.AddDays(d).DayOfTheWeek() >= 6 ? 1 : 2;
    sql << "insert into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario) values (9001, :i, :f, :h)",
        soci::use(id), soci::use(f), soci::use(horario);
  }
  int num = 1, inc = 1;
  for (int e = 1; e <= employees; ++e) {
    sql << "insert into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClavePlan, "
           "ClaveDepartamento) values (:e, 'Nombre', 'Paterno', 'Materno', 9001, 1)",
        soci::use(e);
    for (int d = 0; d < days; ++d) {
      const DateTime day = first.AddDays(d);
      if (day.DayOfTheWeek() >= 6) continue;
      std::tm f = day.ToTm(), in = day.AddHours(8).ToTm(), out = day.AddHours(19).ToTm();
      if ((e + d) % 17 == 0) {
        sql << "insert into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
               "values (:n, 'A', 13, :e, :f)",
            soci::use(inc), soci::use(e), soci::use(f);
        ++inc;
        continue;
      }
      sql << "insert into Asistencia (NumAsistencia, ClaveEmpleado, Tipo, ClavePlan, ClaveHorario, Fecha, "
             "RegistroEntrada, RegistroSalida, Entrada, Salida, StatusEntrada, StatusSalida, MinutosTrabajados) "
             "values (:n, :e, 0, 9001, 2, :f, :i, :o, :i2, :o2, 'S', 'S', 660)",
          soci::use(num), soci::use(e), soci::use(f), soci::use(in), soci::use(out), soci::use(in), soci::use(out);
      ++num;
    }
  }
  sql.commit();
}

}  // namespace

int main(int argc, char** argv) {
  const int employees = argc > 1 ? std::atoi(argv[1]) : 500;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  test::TempDir dir;
  SetAppPath(dir.Path());
  test::SeededDatabase seeded;
  const DateTime first = DateTime::FromParts(Today().Year(), Today().Month(), 1).AddMonths(-1);
  const int days = 30;
  {
    auto sql = seeded.Open();
    Prepare(*sql, employees, first, days);
  }
  ui::HeadlessBackend backend;
  Silent boxes;
  MainState state(boxes);
  const ConnectionParams& p = seeded.Params();
  state.gServer = p.server;
  state.gDataBase = p.database;
  state.gPort = p.port;
  state.gLogin = p.user;
  state.gPassword = p.password;
  TfrmMainMarvek main;
  main.State = &state;
  if (!state.ConnectDB()) return 1;
  reports::TfraReporteAsistencia report(state);
  report.NumPeriodo = 1;
  report.dtFechaINI->SetDate(ToUiDate(first));
  report.dtFechaFIN->SetDate(ToUiDate(first.AddDays(days - 1)));
  std::vector<double> seconds;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    report.OpenDataRegistros(FromUiDate(report.dtFechaINI->Date()), FromUiDate(report.dtFechaFIN->Date()));
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // The query alone, without the grid.
  std::vector<double> query;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    employees::SqlCommand command;
    std::vector<std::string> columnas;
    reports::OpcionesAsistencia o;
    o.hoy = Today();
    o.fechaINI = first;
    o.fechaFIN = first.AddDays(days - 1);
    reports::SelectYFromAsistencia(command, o, columnas);
    reports::AgregaFiltroComun(command, report.Filtro(o.fechaINI, o.fechaFIN));
    command << reports::OrdenComun(reports::Orden::Clave, false);
    const std::size_t n = command.Rows(state.Session()).size();
    query.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (n == 0) return 1;
  }
  std::sort(query.begin(), query.end());
  std::sort(seconds.begin(), seconds.end());
  std::printf("attendance report: %d employees x %d days = %d grid rows; fill best %.3f s, median %.3f s, worst %.3f s\n",
              employees, days, report.gcAsistencia->RowCount(), seconds.front(), seconds[seconds.size() / 2],
              seconds.back());
  std::printf("of which the query and its rows: best %.3f s, median %.3f s\n", query.front(), query[query.size() / 2]);
  return 0;
}

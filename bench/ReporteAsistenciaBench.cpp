// The attendance report over a month: employees with a plan, an attendance
// row on each working day and some incidences, loaded into the report window
// (query, rows and grid), on the test server. Each size runs on its own fresh
// database, side by side in one run, so their times can be compared (the
// report should grow with its rows, not faster). Run after
// eval "$(scripts/test-firebird DIR PORT)":
//   reporte_asistencia_bench [RUNS] [EMPLOYEES...]   (default 3 runs of 100, 500 and 2000)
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

struct Medida {
  int employees = 0;
  int gridRows = 0;
  std::vector<double> fill;   // query, rows and grid
  std::vector<double> query;  // the query and its rows alone
};

double Mediana(const std::vector<double>& v) { return v[v.size() / 2]; }

bool Mide(MainState& state, int days, Medida& m, int runs) {
  test::SeededDatabase seeded;
  const DateTime first = DateTime::FromParts(Today().Year(), Today().Month(), 1).AddMonths(-1);
  {
    auto sql = seeded.Open();
    Prepare(*sql, m.employees, first, days);
  }
  const ConnectionParams& p = seeded.Params();
  state.gServer = p.server;
  state.gDataBase = p.database;
  state.gPort = p.port;
  state.gLogin = p.user;
  state.gPassword = p.password;
  if (!state.ConnectDB()) return false;
  reports::TfraReporteAsistencia report(state);
  report.NumPeriodo = 1;
  report.dtFechaINI->SetDate(ToUiDate(first));
  report.dtFechaFIN->SetDate(ToUiDate(first.AddDays(days - 1)));
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    report.OpenDataRegistros(FromUiDate(report.dtFechaINI->Date()), FromUiDate(report.dtFechaFIN->Date()));
    m.fill.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  m.gridRows = report.gcAsistencia->RowCount();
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
    m.query.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (n == 0) return false;
  }
  state.Disconnect();
  std::sort(m.fill.begin(), m.fill.end());
  std::sort(m.query.begin(), m.query.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {100, 500, 2000};
  const int days = 30;
  test::TempDir dir;
  SetAppPath(dir.Path());
  ui::HeadlessBackend backend;
  Silent boxes;
  MainState state(boxes);
  TfrmMainMarvek main;
  main.State = &state;
  std::vector<Medida> medidas;
  for (int employees : sizes) {
    Medida m;
    m.employees = employees;
    if (!Mide(state, days, m, runs)) return 1;
    std::printf("attendance report: %d employees x %d days = %d grid rows; fill min %.3f s, median %.3f s, max %.3f s; "
                "query and rows min %.3f s, median %.3f s, max %.3f s\n",
                employees, days, m.gridRows, m.fill.front(), Mediana(m.fill), m.fill.back(), m.query.front(),
                Mediana(m.query), m.query.back());
    std::fflush(stdout);
    medidas.push_back(std::move(m));
  }
  const Medida& base = medidas.front();
  for (std::size_t i = 1; i < medidas.size(); ++i)
    std::printf("%d employees against %d (%.1fx the rows): fill %.1fx, query %.1fx the time (medians)\n",
                medidas[i].employees, base.employees, double(medidas[i].employees) / base.employees,
                Mediana(medidas[i].fill) / Mediana(base.fill), Mediana(medidas[i].query) / Mediana(base.query));
  return 0;
}

// Opening the attendance control grid on a month: 500 employees x 31 dates
// with a stored attendance day per date and an incidence every ten days,
// on the test server. Run after eval "$(scripts/test-firebird DIR PORT)":
//   control_asistencia_bench [EMPLOYEES] [RUNS]
// It prints the rows loaded and the milliseconds of each load (query, the
// join of the parts and the grid filled), and the best and the median.
#include <soci/soci.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Clock.h"
#include "ControlAsistencia.h"
#include "ModuleFixture.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"
#include "ui/Headless.h"

using namespace marvek;
using marvek::test::SeededDatabase;
using marvek::test::TempDir;

namespace {

void Seed(soci::session& sql, int employees, const DateTime& first, int dates) {
  sql << "insert into Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, "
         "SalidaComida, MinutosPorTrabajar, MinutosParaComida) values (9001, 'Bench', 0, '09:00', '18:00', '14:00', "
         "'15:00', 540, 60)";
  sql << "insert into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) values (9001, 'Bench')";
  sql << "delete from Periodos";
  sql << "insert into Periodos (ID, NumPeriodo, TipoPeriodo, FechaINI, FechaFIN) values "
         "(1, 1, 0, '2024-03-01', '2024-03-31')";
  for (int d = 0; d < dates; ++d) {
    std::tm f = first.AddDays(d).ToTm();
    const int id = d + 1;
    sql << "update or insert into Fechas (Fecha) values (:f) matching (Fecha)", soci::use(f);
    sql << "insert into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario) values (9001, :i, :f, 9001)",
        soci::use(id), soci::use(f);
  }
  int e = 0, num = 0;
  std::tm fecha{}, entrada{}, salida{};
  soci::statement emp = (sql.prepare << "insert into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, "
                                        "ApellidoMaterno, ClavePlan) values (:e, 'Nombre', 'Paterno', 'Materno', 9001)",
                         soci::use(e));
  soci::statement day = (sql.prepare << "insert into Asistencia (NumAsistencia, ClaveEmpleado, ClavePlan, ClaveHorario, "
                                        "Fecha, Entrada, Salida, RegistroEntrada, RegistroSalida, StatusEntrada, "
                                        "StatusSalida, MinutosTrabajados) values (:n, :e, 9001, 9001, :f, :en, :sa, :en2, "
                                        ":sa2, 'S', 'S', 540)",
                         soci::use(num), soci::use(e), soci::use(fecha), soci::use(entrada), soci::use(salida),
                         soci::use(entrada), soci::use(salida));
  soci::statement inc = (sql.prepare << "insert into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, Tipo, "
                                        "ClaveEmpleado, FechaIncidencia) values (:n, 'A', 5, 0, :e, :f)",
                         soci::use(num), soci::use(e), soci::use(fecha));
  for (e = 1; e <= employees; ++e) {
    emp.execute(true);
    for (int d = 0; d < dates; ++d) {
      const DateTime f = first.AddDays(d);
      fecha = f.ToTm();
      entrada = f.AddHours(9).ToTm();
      salida = f.AddHours(18).ToTm();
      ++num;
      day.execute(true);
      if ((e + d) % 10 == 0) inc.execute(true);
    }
  }
  sql.commit();
}

}  // namespace

int main(int argc, char** argv) {
  const int employees = argc > 1 ? std::atoi(argv[1]) : 500;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  TempDir folder;
  test::PrepareProgramFolder(folder);
  SeededDatabase db;
  {
    auto sql = db.Open();
    Seed(*sql, employees, DateTime::FromParts(2024, 3, 1), 31);
  }
  SetClock(DateTime::FromParts(2024, 3, 15, 12));
  ui::HeadlessBackend backend;
  test::QuietBoxes boxes;
  MainState state(boxes);
  auto main = test::ConnectMainState(state, db.Params());
  TfraControlAsistencia window(state);  // opens on the month's period
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    window.btnRefreshClick();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::printf("run %d: %d rows in %.1f ms\n", r + 1, window.gcRegistros->RowCount(), ms.back());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("control grid, %d employees x 31 dates: best %.1f ms, median %.1f ms\n", employees, ms.front(),
              ms[ms.size() / 2]);
  return window.gcRegistros->RowCount() == employees * 31 ? 0 : 1;
}

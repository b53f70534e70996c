// Punches per second through the calculation engine against a plain insert
// of the same rows (one prepared statement, one commit per row), on the test
// server. Run after eval "$(scripts/test-firebird DIR PORT)":
//   calc_bench [EMPLOYEES] [DAYS]
// (default 500 employees x 22 working days x 4 punches), then the re-processing of that month.
#include <soci/soci.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BaseCalculo.h"
#include "CalculaAsistencia.h"
#include "ReprocesoPasos.h"
#include "Sentencia.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"

using namespace marvek;

namespace {

struct Punch {
  int employee;
  DateTime when;
};

int Arg(int argc, char** argv, int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; }

// A 09:00-18:00 schedule with lunch 14:00-15:00 on every date of the month, for every employee.
void Prepare(soci::session& sql, int employees, const DateTime& first, int dates) {
  test::AgregaColumnasDeActualizacion(sql);
  sql << "insert into Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, "
         "SalidaComida, EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, "
         "EntradaComidaDespues, SalidaComidaAntes, SalidaComidaDespues, MinutosPorTrabajar, MinutosParaComida) "
         "values (9001, 'Bench', 0, '09:00', '18:00', '14:00', '15:00', 60, 60, 120, 240, 30, 30, 30, 30, 540, 60)";
  sql << "insert into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) values (9001, 'Bench')";
  for (int d = 0; d < dates; ++d) {
    std::tm f = first.AddDays(d).ToTm();
    const int id = d + 1;
    sql << "update or insert into Fechas (Fecha) values (:f) matching (Fecha)", soci::use(f);
    sql << "insert into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario) values (9001, :i, :f, 9001)",
        soci::use(id), soci::use(f);
  }
  for (int e = 1; e <= employees; ++e)
    sql << "insert into Empleados (ClaveEmpleado, Nombre, ClavePlan) values (:e, 'Bench', 9001)", soci::use(e);
  sql.commit();
}

std::vector<Punch> MonthOfPunches(int employees, const DateTime& first, int days) {
  std::vector<Punch> punches;
  for (int e = 1; e <= employees; ++e) {
    int worked = 0;
    for (int d = 0; worked < days; ++d) {
      const DateTime day = first.AddDays(d);
      if (day.DayOfTheWeek() >= 6) continue;
      ++worked;
      const int jitter = (e * 7 + d * 3) % 20;
      punches.push_back({e, day.AddHours(8).AddMinutes(50 + jitter)});
      punches.push_back({e, day.AddHours(14).AddMinutes(jitter / 4)});
      punches.push_back({e, day.AddHours(14).AddMinutes(55 + jitter / 4)});
      punches.push_back({e, day.AddHours(18).AddMinutes(jitter)});
    }
  }
  return punches;
}

template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int employees = Arg(argc, argv, 1, 500);
  const int days = Arg(argc, argv, 2, 22);
  try {
    test::TempDir folder;
    test::PrepareProgramFolder(folder);
    test::SeededDatabase db;
    auto sql = db.Open();
    const DateTime first = DateTime::FromParts(2024, 3, 1);
    Prepare(*sql, employees, first, 2 * days);
    const std::vector<Punch> punches = MonthOfPunches(employees, first, days);
    TRecordTerminal terminal;
    terminal.Serial = "BENCH";
    terminal.Modelo = "Bench";
    terminal.IP = "127.0.0.1";
    terminal.Estacion = 1;

    // The engine as the feeding roads run it: one load, plans read once in it.
    CalculaAsistencia engine(*sql);
    const double engineSeconds = Seconds([&] {
      CargaDeChecadas load(engine);
      for (const Punch& p : punches) engine.RegistraChecada(p.employee, terminal, p.when, origen::kSdk);
    });
    int days_ = 0;
    *sql << "select cast(count(*) as integer) from Asistencia where StatusSalida = 'S'", soci::into(days_);
    sql->commit();

    Sentencia insert(*sql,
                     "Insert Into ChecadasRep (NumChecada, ID, Fecha, TipoChecada, Verificacion, WorkCode, Serial, "
                     "Modelo, IP, Estacion, ID_Programa, ID_ProgramaDia, ID_Proceso) Values (gen_id(NumChecada, 1), "
                     ":ID, :Fecha, 1, 0, 0, :Serial, :Modelo, :IP, :Estacion, 0, 0, 0)",
                     {Dato::Int, Dato::Fecha, Dato::Texto, Dato::Texto, Dato::Texto, Dato::Int});
    const double insertSeconds = Seconds([&] {
      for (const Punch& p : punches) {
        sql->begin();
        insert.Int(0, p.employee).Fecha(1, p.when).Cadena(2, terminal.Serial).Cadena(3, terminal.Modelo);
        insert.Cadena(4, terminal.IP).Int(5, terminal.Estacion).Ejecuta();
        sql->commit();
      }
    });
    const double n = static_cast<double>(punches.size());
    std::printf("punches: %zu (%d employees x %d days x 4), complete days: %d\n", punches.size(), employees, days,
                days_);
    std::printf("RegistraChecada: %.0f punches/s\n", n / engineSeconds);
    std::printf("plain insert:    %.0f punches/s\n", n / insertSeconds);
    std::printf("ratio (engine time / insert time): %.2f\n", engineSeconds / insertSeconds);

    // Re-processing the month of every employee: backup file, copy, deletions and the feeding again.
    CalculaAsistencia again(*sql);
    ReprocesoEmpleado reproceso(*sql, again, folder.File(""));
    const RangoReproceso month = RangoReproceso::De(first, first.AddDays(2 * days));
    int reprocessed = 0;
    const double reprocessSeconds = Seconds([&] {
      CargaDeChecadas load(again);
      for (int e = 1; e <= employees; ++e) reprocessed += reproceso.Ejecuta(e, month, false) ? 1 : 0;
    });
    std::printf("re-processing:   %.0f punches/s (%d employees)\n", n / reprocessSeconds, reprocessed);
    std::printf("ratio (re-processing time / insert time): %.2f\n", reprocessSeconds / insertSeconds);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "calc_bench: %s\n", e.what());
    return 1;
  }
}

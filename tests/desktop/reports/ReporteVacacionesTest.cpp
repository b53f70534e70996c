// The vacation lists over a rule and vacation days of our own: the days
// given (or still to come), and per year of the rule the days enjoyed,
// pending, accumulated and the balance, with planned days and days of a
// year the rule does not define counted where they belong.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "Clock.h"
#include "ModuleFixture.h"
#include "ReporteVacaciones.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Rule 90 defines years 1, 2 and 4, while rule 91 has no years at all. Employee 8201 follows the
// first, 8202 the second and 8203 has rule 0. The vacation days are placed around today, so past
// and planned days stay so on any run date.
class ReporteVacacionesTest : public ModuleTest {
 protected:
  ReporteVacacionesTest() {
    Run("Insert Into ReglaVacacionalMaestro (ClaveRegla, DescripcionRegla) Values (90, 'Regla de prueba')");
    Run("Insert Into ReglaVacacionalMaestro (ClaveRegla, DescripcionRegla) Values (91, 'Regla vacía')");
    // Year 3 is left out on purpose, so that a day charged to it has no row of its own in the
    // summary.
    for (const auto& [antiguedad, dias] : std::vector<std::pair<int, int>>{{1, 6}, {2, 8}, {4, 12}}) {
      Db() << "Insert Into ReglaVacacionalDetalle (ClaveRegla, Antiguedad, Dias) Values (90, :a, :d)",
          soci::use(antiguedad, "a"), soci::use(dias, "d");
    }
    Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, ClaveRegla) "
        "Values (8201, 'Ana', 'Ruiz', 'Paz', 1, 90)");
    Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, ClaveRegla, "
        "Status) Values (8202, 'Beto', 'Soto', 'Luna', 2, 91, 2)");
    Run("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveRegla) Values (8203, "
        "'Caro', 'Vega', 'Mar', 0)");
    const DateTime hoy = Today();
    Vacacion(8201, hoy.AddDays(-40), 1);
    Vacacion(8201, hoy.AddDays(-39), 1);
    Vacacion(8201, hoy.AddDays(-5), 2);
    Vacacion(8201, hoy.AddDays(1), 2);  // planned
    Vacacion(8201, hoy.AddDays(-100), 3);  // a year the rule does not define
    Vacacion(9999, hoy.AddDays(-3), 1);  // no employee row
  }
  void Run(const std::string& sql) {
    Db() << sql;
    Db().commit();
    Db().begin();
  }
  // Each call takes the next number from 9000 on, which keeps the keys apart. The values are held
  // in named variables because soci::use binds them by reference.
  void Vacacion(int empleado, const DateTime& dia, int ejercicio) {
    std::tm f = dia.ToTm();
    const int num = 9000 + numero_++;
    Db() << "Insert Into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, ClaveEmpleado, FechaIncidencia, "
            "EjercicioVacaciones) Values (:n, 'A', 200, :e, :f, :x)",
        soci::use(num, "n"), soci::use(empleado, "e"), soci::use(f, "f"), soci::use(ejercicio, "x");
    Db().commit();
    Db().begin();
  }
  // The rows of our employees as text, one field after another.
  static std::vector<std::string> Filas(const reports::TListaReporte& w, std::initializer_list<const char*> campos) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < w.Datos().filas.size(); ++r) {
      const long long clave = ui::ValueToInt(w.Datos().Valor(r, "ClaveEmpleado"));
      // Drops employees that the database may already hold, while the upper limit lets 9999, the
      // one without an employee row, through.
      if (clave < 8200 || clave > 9999) continue;
      std::string line;
      // The separator depends on the line having text already, so the first field asked for must
      // not be empty. Callers put ClaveEmpleado first.
      for (const char* c : campos) line += (line.empty() ? "" : "|") + ui::ValueText(w.Datos().Valor(r, c));
      out.push_back(line);
    }
    return out;
  }
  int numero_ = 0;
};

TEST_F(ReporteVacacionesTest, TheSummaryCountsEachYearOfTheRule) {
  reports::TfrmResumenVacaciones w(state_);
  // The window loads when it is built. For year 2 the rule gives 8 days and one past day was
  // enjoyed, so 7 are pending and 6 + 8 = 14 are accumulated. The balance also takes off planned
  // days and those of earlier years: 14 - 4 = 10. In year 4 the day of year 3 counts too: 26 - 5 =
  // 21. An employee whose rule has no years keeps one row with empty columns.
  EXPECT_EQ(Filas(w, {"ClaveEmpleado", "Antiguedad", "Dias", "Disfrutados", "PorDisfrutar", "Acumulado", "Saldo"}),
            (std::vector<std::string>{"8201|1|6|2|4|6|4", "8201|2|8|1|7|14|10", "8201|4|12|0|12|26|21",
                                      "8202||||||"}));
  EXPECT_EQ(ui::ValueText(w.Datos().Valor(0, "Nombre")).substr(0, 4), ui::ValueText(w.Datos().Valor(0, "ClaveEmpleado")).substr(0, 4));
  // One employee, and the operator's scope.
  w.fClaveEmpleado = 8202;
  w.btnRefresh->Click();
  EXPECT_EQ(Filas(w, {"ClaveEmpleado"}), std::vector<std::string>{"8202"});
  // The choice is cleared first, or it would give 8202 by itself and the scope would go untested.
  w.fClaveEmpleado = 0;
  state_.gClaveDepartamento = 2;
  w.btnRefresh->Click();
  EXPECT_EQ(Filas(w, {"ClaveEmpleado"}), std::vector<std::string>{"8202"});
}

TEST_F(ReporteVacacionesTest, TheDaysListShowsEveryDayOrThoseToComeAfterARefresh) {
  reports::TfrmReporteVacaciones w(state_);
  // The days of 8201 come in date order, so year 3, taken 100 days ago, stands first. The day of
  // 9999 is listed with an empty name.
  EXPECT_EQ(Filas(w, {"ClaveEmpleado", "EjercicioVacaciones", "Nombre"}),
            (std::vector<std::string>{"8201|3|Ana Ruiz Paz", "8201|1|Ana Ruiz Paz", "8201|1|Ana Ruiz Paz",
                                      "8201|2|Ana Ruiz Paz", "8201|2|Ana Ruiz Paz", "9999|1|"}));
  w.cbPorDisfrutar->SetChecked(true);
  // Checking the box does not reload, so the six rows remain until the refresh. After it just the
  // day planned for tomorrow is left.
  EXPECT_EQ(Filas(w, {"ClaveEmpleado"}).size(), 6u);
  w.btnRefresh->Click();
  EXPECT_EQ(Filas(w, {"ClaveEmpleado", "EjercicioVacaciones"}), std::vector<std::string>{"8201|2"});
  w.cbPorDisfrutar->SetChecked(false);
  state_.gClaveDepartamento = 1;
  w.btnRefresh->Click();
  // The scope drops the day of 9999, which has no employee row and so no department.
  EXPECT_EQ(Filas(w, {"ClaveEmpleado"}).size(), 5u);
}

TEST_F(ReporteVacacionesTest, ADoubleClickOnTheDayColumnsOpensTheEmployeesDays) {
  reports::TfrmResumenVacaciones w(state_);
  w.Show();
  ASSERT_GT(w.gcRegistros->RowCount(), 0);
  std::vector<std::string> shown;
  // Looks for the first row of 8201. The index found in the data is used on the grid as well, so
  // both must be in the same order.
  const int fila = [&] {
    for (int r = 0; r < w.gcRegistros->RowCount(); ++r)
      if (ui::ValueToInt(w.Datos().Valor(static_cast<std::size_t>(r), "ClaveEmpleado")) == 8201) return r;
    return -1;
  }();
  ASSERT_GE(fila, 0);
  for (const char* caption : {"Disfrutados", "Por Disfrutar", "Saldo"}) {
    const int column = w.gcRegistros->ColumnByCaption(caption);
    ASSERT_GE(column, 0) << caption;
    ui.OnModal([&](ui::Form& f) {
      auto* lbl = f.Find("lblClaveEmpleado");
      shown.push_back(f.Caption() + "|" + (lbl ? lbl->Caption() : ""));
      f.Close();
    });
    // DoubleClickRow is given no column, so the click before it chooses the cell that the double
    // click acts on.
    ui.ClickCell(*w.gcRegistros, fila, column);
    ui.DoubleClickRow(*w.gcRegistros, fila);
  }
  // Three columns are tried but two windows are expected: a double click on Saldo opens nothing.
  EXPECT_EQ(shown, (std::vector<std::string>{"Vacaciones Disfrutadas|8201", "Vacaciones Por Disfrutar|8201"}));
}

}  // namespace

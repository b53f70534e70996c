// The punches of one employee, over punches the engine registered.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "ChecadasPorEmpleado.h"
#include "ModuleWindow.h"
#include "MotorFixture.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Each test runs over the punches of employee 5 made in the constructor, edits them straight in
// the table if it needs to, and then opens the window through Open and compares what Rows reads
// from the grid.
class ChecadasPorEmpleadoTest : public MotorTest {
 protected:
  ChecadasPorEmpleadoTest() {
    const int plan = base.CreaPlan(base.CreaHorario({}), T("2024-03-04"), 7);
    base.CreaEmpleado({.Clave = 5, .Plan = plan});
    // Two punches fall on 4 March and one on the 5th, so a one-day range lists two rows or one.
    for (const char* p : {"2024-03-04 08:55", "2024-03-04 18:05", "2024-03-05 09:01"}) base.Registra(5, p);
  }
  std::unique_ptr<TfrmChecadasPorEmpleado> Open(const std::string& clave, const char* desde, const char* hasta) {
    auto w = std::make_unique<TfrmChecadasPorEmpleado>(state_);
    // The key travels as label text, which lets a test pass one that is not a number.
    w->lblClaveEmpleado->SetCaption(clave);
    w->lblNombre->SetCaption("  Ana");
    w->dtFechaINI->SetDate(ToUiDate(T(desde)));
    w->dtFechaFIN->SetDate(ToUiDate(T(hasta)));
    w->Show();
    return w;
  }
  // Joins time, type and status with single spaces, so an empty type leaves two spaces together,
  // as in "09:01:00  Activo".
  static std::vector<std::string> Rows(const ui::Grid& g) {
    std::vector<std::string> out;
    for (int r = 0; r < g.RowCount(); ++r)
      out.push_back(ui::ValueText(g.Cell(r, 2)) + " " + ui::ValueText(g.Cell(r, 3)) + " " +
                    ui::ValueText(g.Cell(r, 4)));
    return out;
  }
};

}  // namespace

TEST_F(ChecadasPorEmpleadoTest, ListsTheDaysPunchesWithTheirTypeAndStatus) {
  base.Sql() << "update Checadas set Status = 1 where ID = 5 and Fecha = '2024-03-04 18:05:00'";
  base.Sql() << "update Checadas set TipoChecada = 9 where ID = 5 and Fecha = '2024-03-05 09:01:00'";
  // The window reads through the connection of state_, which sees these updates only once they are
  // committed.
  base.Sql().commit();
  auto w = Open("5", "2024-03-04", "2024-03-04");
  EXPECT_EQ(Rows(*w->gcChecadas), (std::vector<std::string>{"08:55:00 Entrada Activo", "18:05:00 Salida Inactivo"}));
  // The start passing the end moves the end and reloads: one day, a type without a row prints empty.
  w->dtFechaINI->SetDate(ToUiDate(T("2024-03-05")));
  EXPECT_EQ(FromUiDate(w->dtFechaFIN->Date()), T("2024-03-05"));
  EXPECT_EQ(Rows(*w->gcChecadas), std::vector<std::string>{"09:01:00  Activo"});
  // No punch exists on 10 March, so the reload has to empty the grid.
  w->dtFechaINI->SetDate(ToUiDate(T("2024-03-10")));
  EXPECT_EQ(w->gcChecadas->RowCount(), 0);
}

TEST_F(ChecadasPorEmpleadoTest, AKeyThatIsNotANumberMatchesNoPunch) {
  // The range covers all three punches of employee 5, so reading "5x" as 5 would list rows here.
  auto w = Open("5x", "2024-03-01", "2024-03-31");
  EXPECT_EQ(w->gcChecadas->RowCount(), 0);
  EXPECT_EQ(w->Caption(), "Registros");
}

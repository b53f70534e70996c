// The attendance control's "Ajuste" and the card's "Ajustar" open the day
// adjustment on the employee and day they show, and reload after it closes.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "AjusteDia.h"
#include "Clock.h"
#include "ControlAsistencia.h"
#include "FeedingWindows.h"
#include "MotorFixture.h"
#include "TarjetaDeAsistencia.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// What the adjustment showed when it opened.
struct Abierto {
  // The defaults equal what an adjustment that never opened would leave, so a missed call fails
  // the comparisons with employee 5.
  int empleado = 0;
  DateTime fecha;
  std::string origen, caption;
  int concepto = 0;
  std::size_t checadas = 0;
};

// Seeds employees through the engine's fixture and hooks the modal window, so that a click on the
// opener can be checked from both sides: what the adjustment received, and what the opener shows
// once it closes.
class AbreAjusteDiaTest : public MotorTest {
 protected:
  AbreAjusteDiaTest() {
    RegisterFeedingWindows();
    // The clock stands after the last seeded punch (18:30), so the whole day already lies in the
    // past. The destructor resets it, or later tests would inherit this time.
    SetClock(T("2024-03-05 20:00"));
    const int plan = base.CreaPlan(base.CreaHorario({}), T("2024-03-04"), 7);
    base.CreaEmpleado({.Clave = 5, .Plan = plan});
    // Plan 0 leaves this employee without a schedule, which the refusal test relies on.
    base.CreaEmpleado({.Clave = 6, .Plan = 0});
    base.CreaPeriodo(0, T("2024-03-04"), T("2024-03-10"));
    // Two punches on the 4th and three on the 5th: the differing counts tell which day the
    // adjustment loaded.
    for (const char* p : {"2024-03-04 08:30", "2024-03-04 18:40", "2024-03-05 08:50", "2024-03-05 14:00",
                          "2024-03-05 18:30"})
      base.Registra(5, p);
  }
  ~AbreAjusteDiaTest() override { ResetClock(); }

  // Records the adjustment as it opened, then authorises overtime on the
  // employee's days behind the opener's back, so that a reload shows.
  void AlAbrir(Abierto& visto) {
    // The handler keeps a reference to visto, so the caller's variable must outlive the click. The
    // reference cast throws if another kind of form opens.
    ui.OnModal([&](ui::Form& form) {
      auto& d = dynamic_cast<TfrmAjusteDia&>(form);
      visto = {d.PClaveEmpleado, d.PFecha.DatePart(), d.sOrigenAjuste, d.Caption(), d.ClaveConcepto, d.cds.size()};
      // The update covers all the employee's stored days, so it works for whichever day a test
      // opens. The commit lets other transactions see it.
      base.Sql() << "update Asistencia set TiempoExtraAutorizado = 30 where ClaveEmpleado = 5";
      base.Sql().commit();
    });
  }
};

// Finds a row by employee and date together, since the grid can list an employee on several days;
// -1 when there is no match.
int RowOf(const ui::Grid& g, int empleado, const DateTime& fecha) {
  for (int r = 0; r < g.RowCount(); ++r)
    if (ui::ValueToInt(g.Cell(r, g.ColumnIndex("ClaveEmpleado"))) == empleado &&
        g.Cell(r, g.ColumnIndex("Fecha")) == ui::Value(ToUiDate(fecha)))
      return r;
  return -1;
}

}  // namespace

TEST_F(AbreAjusteDiaTest, TheControlGridOpensTheRowsDayAndReloads) {
  TfraControlAsistencia w(state_);
  ui::Grid& g = *w.gcRegistros;
  const int row = RowOf(g, 5, T("2024-03-05"));
  ASSERT_GE(row, 0) << base.Bitacora();
  const std::string nombre = ui::ValueText(g.Cell(row, g.ColumnIndex("Nombre")));
  Abierto visto;
  AlAbrir(visto);
  g.UserClickCell(row, g.ColumnIndex("Ajuste"));
  EXPECT_EQ(visto.empleado, 5);
  EXPECT_EQ(visto.fecha, T("2024-03-05"));
  EXPECT_EQ(visto.origen, "Control de Asistencia: ");
  EXPECT_EQ(visto.concepto, 9);
  EXPECT_EQ(visto.caption, "Ajuste Horario  Empleado: 5 | " + nombre + " | Fecha: 05/03/2024");
  EXPECT_EQ(visto.checadas, 3u);  // the day's punches, not the day before
  const ui::Grid& reloaded = *w.gcRegistros;
  // The row is looked up again rather than reusing the earlier index, so the check does not depend
  // on the row order surviving the reload. The 30 stored minutes show as 00:30:00.
  EXPECT_EQ(ui::ValueText(reloaded.Cell(RowOf(reloaded, 5, T("2024-03-05")),
                                        reloaded.ColumnIndex("TiempoExtraAutorizado"))),
            "00:30:00");
}

TEST_F(AbreAjusteDiaTest, TheCardOpensItsDayAndReloads) {
  TfrmTarjetaDeAsistencia w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeEmpleado(5));
  w.dtFecha->SetDate(ToUiDate(T("2024-03-04")));
  // Zero minutes beforehand makes the 30 at the end proof of a reload.
  ASSERT_EQ(w.dtTiempoExtraAutorizado->Time().minute, 0);
  Abierto visto;
  AlAbrir(visto);
  ui.Click(*w.btnAjustar);
  EXPECT_EQ(visto.empleado, 5);
  EXPECT_EQ(visto.fecha, T("2024-03-04"));
  EXPECT_EQ(visto.origen, "Tarjeta de Asistencia: ");
  // The card passes concept 5, where the control grid passes 9.
  EXPECT_EQ(visto.concepto, 5);
  EXPECT_EQ(visto.caption, "Ajuste Horario  Empleado: 5 | " + w.lblNombre->Caption() + " | Fecha: 04/03/2024");
  EXPECT_EQ(visto.checadas, 2u);
  EXPECT_EQ(w.dtTiempoExtraAutorizado->Time().minute, 30);
}

TEST_F(AbreAjusteDiaTest, TheCardRefusesWithoutAnEmployeeOrASchedule) {
  struct Caso {
    int empleado;
    // Key 0 means that no employee is loaded before the click; 6 is the employee without a plan.
    const char* mensaje;
  } casos[] = {{0, "Seleccione un Empleado"}, {6, "No hay horario definido"}};
  for (const Caso& c : casos) {
    TfrmTarjetaDeAsistencia w(state_);
    w.Show();
    if (c.empleado != 0) {
      ASSERT_TRUE(w.TraeEmpleado(c.empleado));
    }
    bool abierto = false;
    ui.OnModal([&](ui::Form&) { abierto = true; });
    ui.Click(*w.btnAjustar);
    // The refusal must come before the window opens, not from inside it.
    EXPECT_FALSE(abierto) << c.mensaje;
    const std::vector<std::string> textos = ui.MessageTexts();
    ASSERT_FALSE(textos.empty());
    EXPECT_EQ(textos.back(), c.mensaje);
  }
}

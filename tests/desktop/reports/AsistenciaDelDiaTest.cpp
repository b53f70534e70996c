// Today's board at a fixed clock: the four counters for a table of
// employees and moments, the three lists, the operator's scope, and the
// reload of counters and lists after the employee search.
#include <gtest/gtest.h>

#include "AsistenciaDelDia.h"
#include "Clock.h"
#include "DiasFixture.h"
#include "FiltrarPorEmpleado.h"

using namespace marvek;
using namespace marvek::test;
using reports::ContadoresDelDia;
using reports::TfraReporteAsistenciaDelDia;

namespace {

constexpr int kHoy = 30;  // the fixture's day that the clock stands on

class AsistenciaDelDiaTest : public DiasTest {
 protected:
  void SetUp() override {
    AddEmpleado({9301, "Ana", "Pérez", "Luna"});             // expected, not arrived
    AddEmpleado({9302, "Beto", "Mora", "Gil"});              // arrived
    AddEmpleado({9303, "Carla", "Ruiz", "Paz", 91});         // on a rest day, punched
    AddEmpleado({9304, "Dora", "Baja", "Fin", 90, 1, DateTime::FromParts(2000, 1, 1), 2});  // status 2
    AddEmpleado({9305, "Eva", "Sin", "Plan", 0, 2});         // no plan, punched
    Ejecuta("Insert Into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) Values (91, 'Descansos')");
    PlanDia(kHoy, 2);  // Oficina: 08:00, ten minutes of tolerance, two hours of entry window
    std::tm hoy = Dia(kHoy).ToTm();
    Db() << "Insert Into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
            "Values (91, 1, :f, 1, 0)",
        soci::use(hoy, "f");
    Db().commit();
    Db().begin();
    AddJornada(9302, kHoy, {.entrada = "08:03:00", .ss = 'N'});
    AddJornada(9303, kHoy, {.horario = 1, .ss = 'N'});
    AddJornada(9305, kHoy, {.ss = 'N'});
  }
  void TearDown() override { ResetClock(); }
  void A_las(const std::string& hora) { SetClock(A(kHoy, hora)); }
  static std::vector<int> Claves(const TfraReporteAsistenciaDelDia& b, int tab) {
    std::vector<int> out;
    const reports::Resultado& r = b.Lista(tab);
    for (std::size_t i = 0; i < r.filas.size(); ++i) out.push_back(static_cast<int>(ui::ValueToInt(r.Valor(i, "ClaveEmpleado"))));
    return out;
  }
};

TEST_F(AsistenciaDelDiaTest, CountersAndListsAtAFixedClock) {
  struct Caso {
    const char* hora;
    ContadoresDelDia contadores;
    std::vector<int> yaNoLlegaron;
  } casos[] = {
      {"08:15:00", {2, 1, 1, 0}, {}},      // past the tolerance, inside the entry window
      {"10:01:00", {2, 1, 1, 1}, {9301}},  // the window has closed
  };
  for (const Caso& c : casos) {
    A_las(c.hora);
    TfraReporteAsistenciaDelDia b(state_);
    EXPECT_EQ(b.Contadores(), c.contadores) << c.hora;
    EXPECT_EQ(b.lblPorAsistir->Caption(), std::to_string(c.contadores.porAsistir));
    EXPECT_EQ(b.lblYaNoLlegaron->Caption(), std::to_string(c.contadores.yaNoLlegaron));
    EXPECT_EQ(Claves(b, 0), (std::vector<int>{9302, 9303, 9305})) << c.hora;
    EXPECT_EQ(Claves(b, 1), (std::vector<int>{9301})) << c.hora;
    EXPECT_EQ(Claves(b, 2), c.yaNoLlegaron) << c.hora;
    EXPECT_EQ(b.gcYaNoLlegaron->RowCount(), static_cast<int>(c.yaNoLlegaron.size()));
  }
  TfraReporteAsistenciaDelDia b(state_);
  const int salida = b.gcYaLlegaron->ColumnByCaption("Salida");
  EXPECT_EQ(ui::ValueText(b.gcYaLlegaron->Cell(0, salida)), "") << "an exit not punched shows nothing";
  EXPECT_EQ(ui::ValueText(b.gcYaLlegaron->Cell(0, b.gcYaLlegaron->ColumnByCaption("Entrada"))), "08:03:00");
  EXPECT_EQ(ui::ValueText(b.gcNoHanLlegado->Cell(0, b.gcNoHanLlegado->ColumnByCaption("Descripción Horario"))), "Oficina");
  EXPECT_EQ(ui::ValueText(b.gcNoHanLlegado->Cell(0, b.gcNoHanLlegado->ColumnByCaption("Tolerancia"))), "00:10:00");
}

TEST_F(AsistenciaDelDiaTest, TheScopeAndTheEmployeeSearchReloadEverything) {
  A_las("10:01:00");
  state_.gClaveDepartamento = 2;
  TfraReporteAsistenciaDelDia alcance(state_);
  EXPECT_EQ(alcance.Contadores(), (ContadoresDelDia{0, 0, 0, 0}));
  EXPECT_EQ(Claves(alcance, 0), std::vector<int>{9305});
  state_.gClaveDepartamento = 0;

  TfraReporteAsistenciaDelDia b(state_);
  // 9301 arrives after the board was loaded: the search reloads the counters and every list.
  AddJornada(9301, kHoy, {.entrada = "10:00:00", .ss = 'N'});
  ui.OnModal([&](ui::Form& form) {
    auto& search = dynamic_cast<employees::TfrmFiltrarPorEmpleado&>(form);
    ASSERT_TRUE(search.TraeEmpleado(9301, "", employees::TfrmFiltrarPorEmpleado::PorClave));
    search.btnAceptar->Click();
  });
  b.btnFiltrarPorEmpleado->Click();
  EXPECT_EQ(b.fClaveEmpleado, 9301);
  EXPECT_EQ(Claves(b, 0), std::vector<int>{9301});
  EXPECT_EQ(b.Contadores(), (ContadoresDelDia{2, 2, 0, 0})) << "the counters ignore the window's own filters";
  EXPECT_TRUE(Claves(b, 1).empty());
  EXPECT_EQ(b.gcNoHanLlegado->RowCount(), 0);
}

// F5 reloads the board as its refresh button does.
TEST_F(AsistenciaDelDiaTest, F5ReloadsTheBoard) {
  A_las("10:01:00");
  TfraReporteAsistenciaDelDia b(state_);
  b.Show();
  ASSERT_EQ(Claves(b, 1), std::vector<int>{9301});
  AddJornada(9301, kHoy, {.entrada = "10:00:00", .ss = 'N'});
  EXPECT_TRUE(ui.PressKeys(*b.gcYaLlegaron, "F5"));
  EXPECT_TRUE(Claves(b, 1).empty());
  EXPECT_EQ(b.Contadores(), (ContadoresDelDia{2, 2, 0, 0}));
}

}  // namespace

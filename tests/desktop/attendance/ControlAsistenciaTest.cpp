// The attendance control grid over days the engine made from punches.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <fstream>

#include "Clock.h"
#include "ControlAsistencia.h"
#include "ControlAsistenciaDatos.h"
#include "ModuleWindow.h"
#include "MotorFixture.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// The constructor builds one week that the tests share: employee 5 with punches and an incidence,
// employee 6 mostly absent, and employee 7 without a plan. Tests then change rows by SQL where
// needed, open the control and find cells through RowOf and At.
class ControlAsistenciaTest : public MotorTest {
 protected:
  ControlAsistenciaTest() {
    // Now is Thursday 7 March at noon: the 4th to the 6th are past, the 7th is today and the 8th
    // to the 10th are still to come. The expected statuses depend on this split.
    SetClock(T("2024-03-07 12:00"));
    const int plan = base.CreaPlan(base.CreaHorario({}), T("2024-03-04"), 7);
    base.CreaEmpleado({.Clave = 5, .Plan = plan});
    base.CreaEmpleado({.Clave = 6, .Plan = plan});
    base.CreaEmpleado({.Clave = 7, .Plan = 0});
    base.CreaPeriodo(0, T("2024-03-04"), T("2024-03-10"));
    // Employee 5 has a full first day with a lunch from 14:00 to 14:30, and on the second day an
    // entry with no exit.
    for (const char* p : {"2024-03-04 08:55", "2024-03-04 14:00", "2024-03-04 14:30", "2024-03-04 18:05",
                          "2024-03-05 09:10"})
      base.Registra(5, p);
    // A lone punch close to the end of the day counts as the exit, so this day is expected to read
    // "Sin Entrada".
    base.Registra(6, "2024-03-05 17:50");
    base.CreaIncidencia(6, T("2024-03-06"), 5);  // justifies the day
    // This incidence changes both the status and the type of the day to "Vacaciones", unlike the
    // one above, which leaves the type "Normal".
    base.CreaIncidencia(5, T("2024-03-06"), 200, "A");
  }
  // The clock is set outside the fixture object, so without the reset later tests would still run
  // on 7 March 2024.
  ~ControlAsistenciaTest() override { ResetClock(); }
  std::string At(const ui::Grid& g, int row, const char* column) {
    return ui::ValueText(g.Cell(row, g.ColumnIndex(column)));
  }
  // Matches the employee and the date in column 0, and returns -1 when the pair is not listed.
  // Tests check for -1 before they use the row, or expect it for an employee outside the scope.
  int RowOf(const ui::Grid& g, int empleado, const DateTime& fecha) {
    for (int r = 0; r < g.RowCount(); ++r)
      if (ui::ValueToInt(g.Cell(r, g.ColumnIndex("ClaveEmpleado"))) == empleado &&
          g.Cell(r, 0) == ui::Value(ToUiDate(fecha)))
        return r;
    return -1;
  }
};

}  // namespace

TEST_F(ControlAsistenciaTest, OpensOnTheCurrentWeekWithTheStatusOfEachDay) {
  TfraControlAsistencia w(state_);
  // On failure the messages shown and the log are printed, since a load that failed would
  // otherwise show only as a wrong number.
  EXPECT_EQ(w.NumPeriodo, 1) << ::testing::PrintToString(ui.MessageTexts()) << base.Bitacora();
  EXPECT_EQ(w.lblPeriodo->Caption(), "Período: 1 Semanal");
  const ui::Grid& g = *w.gcRegistros;
  ASSERT_EQ(g.RowCount(), 21);  // three employees, seven dates
  struct Caso {
    int empleado;
    const char* fecha;
    const char* status;
    const char* tipo;
  };
  // Employee 6 shows how a day without punches depends on the date: "Falta" on the past 4th, blank
  // today and "?" on the 8th, which has not come yet.
  for (const Caso& c : std::vector<Caso>{{5, "2024-03-04", "Asistencia", "Normal"},
                                          {5, "2024-03-05", "Sin Salida", "Normal"},
                                          {5, "2024-03-06", "Vacaciones", "Vacaciones"},
                                          {6, "2024-03-04", "Falta", "Normal"},
                                          {6, "2024-03-05", "Sin Entrada", "Normal"},
                                          {6, "2024-03-06", "Falta Justificada", "Normal"},
                                          {6, "2024-03-07", "", "Normal"},
                                          {6, "2024-03-08", "?", "Normal"},
                                          {7, "2024-03-05", "Sin Plan", "Sin Plan"}}) {
    SCOPED_TRACE(std::string(c.fecha) + " " + std::to_string(c.empleado));
    const int row = RowOf(g, c.empleado, T(c.fecha));
    ASSERT_GE(row, 0);
    EXPECT_EQ(At(g, row, "Status"), c.status);
    EXPECT_EQ(At(g, row, "Tipo"), c.tipo);
  }
  const int day = RowOf(g, 5, T("2024-03-04"));
  // The first and last punches of the day become entry and exit, and the two between them give the
  // 30 minutes of lunch. "Entrada" below is the scheduled 09:00, not a punch.
  EXPECT_EQ(At(g, day, "RegistroEntrada"), "08:55:00");
  EXPECT_EQ(At(g, day, "RegistroSalida"), "18:05:00");
  EXPECT_EQ(At(g, day, "MinutosDeComida"), "00:30:00");
  EXPECT_EQ(At(g, day, "Entrada"), "09:00:00");
  EXPECT_EQ(At(g, RowOf(g, 5, T("2024-03-05")), "RegistroSalida"), "");
  EXPECT_EQ(At(g, RowOf(g, 6, T("2024-03-06")), "DescripcionIncidenciaCortaA"), "PFS");
  EXPECT_NE(MainStatus().find("21 reg en "), std::string::npos);
}

TEST_F(ControlAsistenciaTest, WorkedTimeLessLunchAndAuthorisedOvertimeCappedAndAudited) {
  base.Sql() << "update Empleados set DescontarComida = 1 where ClaveEmpleado = 5";
  // The figures are written directly so that the arithmetic is known: 125 minutes worked less 30
  // of lunch is 95, shown as 01:35 because the employee has lunch discounted.
  base.Sql() << "update Asistencia set MinutosTrabajados = 125, MinutosDeComida = 30, TiempoExtra = 130 "
                "where ClaveEmpleado = 5 and Fecha = '2024-03-04'";
  base.Sql().commit();
  TfraControlAsistencia w(state_);
  w.Show();
  ui::Grid& g = *w.gcRegistros;
  const int day = RowOf(g, 5, T("2024-03-04"));
  EXPECT_EQ(At(g, day, "HorasTrabajadas"), "01:35");
  // Three hours are 180 minutes, but the day has only 130 of overtime, so the cell falls back to
  // 02:10 and 130 is stored.
  ASSERT_TRUE(ui.EditCell(g, day, g.ColumnIndex("TiempoExtraAutorizado"), ui::Time{3, 0, 0}));
  EXPECT_EQ(At(g, day, "TiempoExtraAutorizado"), "02:10:00");
  EXPECT_EQ(base.Cuenta("from Asistencia where ClaveEmpleado = 5 and TiempoExtraAutorizado = 130"), 1);
  // A day without overtime goes back to 00:00 and stores nothing.
  const int other = RowOf(g, 5, T("2024-03-05"));
  ui.EditCell(g, other, g.ColumnIndex("TiempoExtraAutorizado"), ui::Time{1, 0, 0});
  EXPECT_EQ(At(g, other, "TiempoExtraAutorizado"), "00:00:00");
  EXPECT_EQ(base.Cuenta("from Asistencia where TiempoExtraAutorizado <> 0"), 1);
  // Only the first edit leaves an audit event; the one that stored nothing adds none.
  EXPECT_EQ(base.Cuenta("from Bitacora where ClaveConcepto = 10"), 1);
}

TEST_F(ControlAsistenciaTest, TheOneEmployeePathAndTheOvertimeWriteKeepToTheOperatorsScope) {
  base.Sql() << "update Empleados set ClaveDepartamento = 1 where ClaveEmpleado = 5";
  base.Sql() << "update Empleados set ClaveDepartamento = 2 where ClaveEmpleado = 6";
  // With 60 minutes of overtime on the day, the 30 entered later are within the cap, so only the
  // scope can refuse them.
  base.Sql() << "update Asistencia set TiempoExtra = 60 where ClaveEmpleado = 5 and Fecha = '2024-03-04'";
  base.Sql().commit();
  state_.gClaveDepartamento = 1;
  ConsultaControl c;
  c.scope = employees::OperatorScope::Of(state_);
  c.desde = T("2024-03-04");
  c.hasta = T("2024-03-05");
  c.hoy = T("2024-03-07");
  // Employee 5 gives one row for each of the two days. Employee 6 belongs to department 2 and
  // gives none, even when asked for by key.
  for (const auto& [clave, rows] : {std::pair{5, 2u}, {6, 0u}}) {
    c.fClaveEmpleado = clave;
    EXPECT_EQ(LeeControl(state_.Session(), c).size(), rows) << clave;
  }
  // The employee leaves the operator's department after the grid was read: the write is refused.
  TfraControlAsistencia w(state_);
  w.Show();
  ui::Grid& g = *w.gcRegistros;
  const int day = RowOf(g, 5, T("2024-03-04"));
  ASSERT_GE(day, 0);
  EXPECT_EQ(RowOf(g, 6, T("2024-03-04")), -1);
  // The grid already holds the row of employee 5, so the refusal has to come from a check made at
  // the time of the write.
  base.Sql() << "update Empleados set ClaveDepartamento = 2 where ClaveEmpleado = 5";
  base.Sql().commit();
  // Messages from the loading are dropped, so the single one counted below belongs to the edit.
  ui.ClearMessages();
  ui.EditCell(g, day, g.ColumnIndex("TiempoExtraAutorizado"), ui::Time{0, 30, 0});
  ASSERT_EQ(ui.MessageTexts().size(), 1u);
  EXPECT_NE(ui.MessageTexts()[0].find("Departamento 1"), std::string::npos) << ui.MessageTexts()[0];
  // The refused edit leaves neither a stored value nor an audit event.
  EXPECT_EQ(base.Cuenta("from Asistencia where TiempoExtraAutorizado <> 0"), 0);
  EXPECT_EQ(base.Cuenta("from Bitacora where ClaveConcepto = 10"), 0);
}

TEST_F(ControlAsistenciaTest, AnIncidenceSlotOpensTheDialogAndTheGridReloads) {
  TfraControlAsistencia w(state_);
  ui::Grid& g = *w.gcRegistros;
  const int row = RowOf(g, 6, T("2024-03-04"));
  // The handler is set before the click because the dialog is modal: it runs while the dialog is
  // open, and the click returns after it closes.
  ui.OnModal([&](ui::Form& form) {
    auto& d = dynamic_cast<TfrmAplicaIncidencia&>(form);
    EXPECT_EQ(d.ClaveEmpleado, 6);
    // The letter comes from the column clicked, here the one ending in B.
    EXPECT_EQ(d.Incidencia, "B");
    d.TraeIncidencia(5, "", 0);
    d.btnAplicar->Click();
  });
  g.UserClickCell(row, g.ColumnIndex("DescripcionIncidenciaCortaB"));
  // The row is looked up again, since the index found before the dialog belongs to the grid as it
  // was before the reload. The day was "Falta" and incidence 5 now justifies it.
  ui::Grid& reloaded = *w.gcRegistros;
  EXPECT_EQ(At(reloaded, RowOf(reloaded, 6, T("2024-03-04")), "DescripcionIncidenciaCortaB"), "PFS");
  EXPECT_EQ(At(reloaded, RowOf(reloaded, 6, T("2024-03-04")), "Status"), "Falta Justificada");
}

TEST_F(ControlAsistenciaTest, NoWeeklyPeriodTodayLoadsNothingUntilOneIsChosen) {
  // The only period the fixture creates ends on 10 March, so 1 May falls in none.
  SetClock(T("2024-05-01 10:00"));
  TfraControlAsistencia w(state_);
  EXPECT_EQ(w.NumPeriodo, 0);
  EXPECT_EQ(w.gcRegistros->RowCount(), 0);
  // A refresh with period 0 must also leave the grid empty rather than load some default range.
  w.btnRefreshClick();
  EXPECT_EQ(w.gcRegistros->RowCount(), 0);
}

// F5 reloads as the refresh button does, after what changed meanwhile.
TEST_F(ControlAsistenciaTest, F5ReloadsTheGrid) {
  TfraControlAsistencia w(state_);
  w.Show();
  ASSERT_EQ(w.gcRegistros->RowCount(), 21);
  // A fourth employee adds seven dates, even without a plan, so the 21 rows become 28.
  base.CreaEmpleado({.Clave = 8, .Plan = 0});
  EXPECT_TRUE(ui.PressKeys(*w.gcRegistros, "F5"));
  EXPECT_EQ(w.gcRegistros->RowCount(), 28);
}

TEST_F(ControlAsistenciaTest, TheGridExportsThroughTheGridExports) {
  TfraControlAsistencia w(state_);
  w.Show();
  const std::string file = base.Carpeta().File("control.txt");
  // The answer is set before the click because the file dialog is asked for during the export
  // itself.
  ui.AnswerFileDialog(file);
  ui.Click(w.Get<ui::Button>("pnlExportaExportaTXT"));
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This status comes from the lone entry of employee 5 on 5 March, so finding it shows that data
  // rows were written.
  EXPECT_NE(text.find("Sin Salida"), std::string::npos);
  EXPECT_NE(text.find("Calendario"), std::string::npos);
}

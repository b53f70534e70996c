// The payroll windows on real Qt widgets (offscreen platform): after a real
// sign-in each opens from its ribbon button on "Interfaces"; the NOI window
// calculates the absences of a week and shows them in its preview, the
// spreadsheet import shows a workbook opened into its grid, and a
// screenshot of each window is saved.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>

#include "Clock.h"
#include "ContPAQiNominas.h"
#include "Importar.h"
#include "Importar25.h"
#include "MainMarvek.h"
#include "ModuleWindow.h"
#include "NOI.h"
#include "PayrollWindows.h"
#include "QtSignInFixture.h"
#include "SheetFixtures.h"
#include "SignInSession.h"
#include "support/QtModalShot.h"
#include "support/TempDir.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::test;
using sheets::Cell;

namespace {

// A fatal assertion here ends just this function, so the calling test goes on after a missing
// widget. An inner widget is enough as argument, because window() climbs to the top-level window
// that holds it.
void Save(QWidget* widget, const std::string& name) {
  ASSERT_NE(widget, nullptr) << name;
  SaveCheckedScreenshot(widget->window(), SCREENSHOT_DIR, name);
}

class PayrollQtTest : public QtSignInFixture {
 protected:
  // The last three days of the week before today that the seeded calendar keeps as no holiday.
  std::vector<DateTime> WorkingDaysOfLastWeek(soci::session& db) {
    std::vector<DateTime> days;
    // Walks back from yesterday, so the newest day comes first, and stops at three days found or
    // seven looked at. Holidays alone are skipped; a Saturday or Sunday counts as a working day.
    // Fewer than three days may come back, which the caller has to check.
    for (int d = 1; d <= 7 && days.size() < 3; ++d) {
      std::tm day = Today().AddDays(-d).ToTm();
      int holidays = 0;
      db << "Select count(*) From Festivos Where Fecha = :f", soci::use(day, "f"), soci::into(holidays);
      if (holidays == 0) days.push_back(Today().AddDays(-d));
    }
    return days;
  }
  // Two employees of plan 1 who punched in without punching out on three working days of the last week.
  void Fixture() {
    auto db = Admin();
    const std::vector<DateTime> days = WorkingDaysOfLastWeek(*db);
    // The insert loop reads days[0] to days[2], so a shorter list must stop here.
    ASSERT_EQ(days.size(), 3u);
    for (int e = 1; e <= 2; ++e) {
      const std::string nombre[] = {"Ana", "Beto"};
      *db << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClavePlan, "
             "ClaveDepartamento, FechaDeContratacion, Referencia) Values (:e, :n, 'Pérez', 'Luna', 1, 1, "
             "'2000-01-01', 'R1')",
          soci::use(e, "e"), soci::use(nombre[e - 1], "n");
      for (int d = 1; d <= 3; ++d) {
        const DateTime day = days[d - 1];
        // The entry is at 8:00 of the day. The named tm objects give soci::use something to bind
        // to until the insert has run.
        std::tm f = day.ToTm(), in = day.AddHours(8).ToTm();
        // Employee and day make the row number: 11, 12, 13 for the first and 21, 22, 23 for the
        // second, so no two rows collide.
        const int num = e * 10 + d;
        *db << "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, Tipo, ClavePlan, ClaveHorario, Fecha, "
               "RegistroEntrada, Entrada, StatusEntrada, StatusSalida) Values (:n, :e, 0, 1, 2, :f, :i, :i2, 'S', 'N')",
            soci::use(num, "n"), soci::use(e, "e"), soci::use(f, "f"), soci::use(in, "i"), soci::use(in, "i2");
      }
    }
    // Other connections see the rows only after this commit, so it has to come before a window
    // queries them.
    db->commit();
  }
};

// One signed-in main form opens four windows in turn and leaves them open; the child count at the
// end depends on that.
TEST_F(PayrollQtTest, BothWindowsOpenFromTheRibbon) {
  Fixture();
  payroll::RegisterPayrollWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ModalGuard guard;
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  main.Show();
  // No event loop runs in the test, so pending shows, layouts and repaints happen only when they
  // are pumped like this. It is done after each step whose widgets are looked up or photographed
  // next.
  QApplication::processEvents();

  main.PageControlCA->SetActivePage(main.Tab("tsInterfaces"));
  QApplication::processEvents();
  auto* noiButton = Widget<QAbstractButton>("btnNOI");
  ASSERT_NE(noiButton, nullptr);
  noiButton->click();
  QApplication::processEvents();
  // The cast gives null for a window of another type as well as for no window, so the next
  // assertion covers both.
  auto* noi = dynamic_cast<payroll::TfraNOI*>(main.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(noi, nullptr);
  EXPECT_EQ(noi->Caption(), "NOI");
  noi->pcPaginas->SetActivePage(*noi->tsExportarIncidencias);
  // The period runs from seven days ago to yesterday, the same seven days the fixture picks its
  // working days from, so its rows fall inside whichever three were chosen.
  noi->dtFechaINI->SetDate(ToUiDate(Today().AddDays(-7)));
  noi->dtFechaFIN->SetDate(ToUiDate(Today().AddDays(-1)));
  QApplication::processEvents();
  auto* calcular = Widget<QAbstractButton>("btnCalcular");
  ASSERT_NE(calcular, nullptr);
  calcular->click();
  QApplication::processEvents();
  // Two employees with three days each that lack the exit punch give 2 x 3 = 6 absences; the other
  // four days of the period are expected to add none.
  EXPECT_EQ(noi->Faltas().size(), 6u);
  auto* preview = Widget<QWidget>("gcGridCalcula");
  ASSERT_NE(preview, nullptr);
  auto* view = preview->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  // Compares the rows of the Qt model with those of the grid control, so a calculation that never
  // reached the screen fails here.
  EXPECT_EQ(view->model()->rowCount(), noi->gcGridCalcula->RowCount());
  Save(preview, "TfraNOI");

  // The ribbon page is chosen again before each button, so the lookup does not depend on the page
  // that the last opened window left active.
  main.PageControlCA->SetActivePage(main.Tab("tsInterfaces"));
  QApplication::processEvents();
  auto* contpaqiButton = Widget<QAbstractButton>("btniNominas");
  ASSERT_NE(contpaqiButton, nullptr);
  contpaqiButton->click();
  QApplication::processEvents();
  auto* contpaqi = dynamic_cast<payroll::TfrmContPAQiNominas*>(main.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(contpaqi, nullptr);
  EXPECT_EQ(contpaqi->Caption(), "iNóminas");
  contpaqi->pcPaginas->SetActivePage(*contpaqi->tsExportarIncidencias);
  QApplication::processEvents();
  Save(Widget<QWidget>("gcIncidencias"), "TfrmContPAQiNominas");

  // The import mode of NOI and the previous version's import.
  main.dxTabbedMDIManager->BringToFront(*noi);
  // Item 1 is the import mode. The NOI window is still open behind the CONTPAQi one, so the
  // pointer from above is used again.
  noi->cbExportaImporta->SetItemIndex(1);
  QApplication::processEvents();
  Save(Widget<QWidget>("edServer"), "TfraNOI-Importaciones");
  main.PageControlCA->SetActivePage(main.Tab("tsInterfaces"));
  QApplication::processEvents();
  auto* importar25 = Widget<QAbstractButton>("btnImportar25");
  ASSERT_NE(importar25, nullptr);
  importar25->click();
  QApplication::processEvents();
  ui::Form* anterior = main.dxTabbedMDIManager->ActiveChild();
  ASSERT_NE(anterior, nullptr);
  EXPECT_EQ(anterior->Name(), "TfrmImportar25");
  QApplication::processEvents();
  auto* importa25 = dynamic_cast<payroll::TfrmImportar25*>(anterior);
  ASSERT_NE(importa25, nullptr);
  // Page indexes start at 0, so this is the second page, the one shown in the screenshot.
  importa25->pcPaginas->SetActivePageIndex(1);
  QApplication::processEvents();
  Save(Widget<QWidget>("btnProbarConexion"), "TfrmImportar25");

  main.PageControlCA->SetActivePage(main.Tab("tsInterfaces"));
  QApplication::processEvents();
  auto* importar = Widget<QAbstractButton>("btnImportar");
  ASSERT_NE(importar, nullptr);
  importar->click();
  QApplication::processEvents();
  auto* hojas = dynamic_cast<payroll::TfrmImportar*>(main.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(hojas, nullptr);
  ASSERT_NE(Widget<QAbstractButton>("btnAbrirArchivo"), nullptr);
  // The grid as a workbook fills it.
  TempDir libro;
  const std::string path = libro.File("Empleados.xlsx");
  // The sheet has a header row of one cell and a data row of four: a numeric key, a text, an empty
  // cell and another text. The data row is thus wider than its header.
  WriteSheets(SheetFormat::Xlsx, path,
              {{"Empleados", {{std::string("ClaveEmpleado")}, {1.0, std::string("RFC1"), Cell(), std::string("Ana")}}}});
  // Loads by path, so the test needs no file dialog; of the open button it checks only that it
  // exists.
  ASSERT_TRUE(hojas->CargaLibro(path));
  // Leaves the first sheet page and returns to it, so two page changes follow the load and the
  // screenshot is taken on page 0.
  hojas->pcHojas->SetActivePageIndex(1);
  hojas->pcHojas->SetActivePageIndex(0);
  QApplication::processEvents();
  Save(Widget<QWidget>("ssEmpleados"), "TfrmImportar");
  guard.Stop();
  // NOI, CONTPAQi, the previous version's import and the spreadsheet import make four; the import
  // mode of NOI reused its window.
  EXPECT_EQ(main.dxTabbedMDIManager->ChildCount(), 4);
}

}  // namespace

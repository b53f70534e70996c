// The report frame on the attendance report: the period found at creation,
// the filters and the operator's scope, the order variants, the focused
// record across reloads, the print menu and the right over shared designs.
#include <gtest/gtest.h>

#include <fstream>

#include "AsistenciaPorColumna.h"
#include "Clock.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "FiltrarPorPeriodo.h"
#include "ReportFilter.h"
#include "ReportMembers.h"
#include "ReportsFixture.h"
#include "SqlCommand.h"
#include "GuiApplication.h"
#include "VistaPreviaReporte.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Four employees stand behind every test here: 9001 and 9003 in department 1, 9002 in department
// 2, and 9004 with status 2, which the default filter leaves out. The expected key lists below
// rest on these names, departments and statuses, so a change to one of them shifts several tests.
class ReportFrameTest : public ReportsTest {
 protected:
  void SetUp() override {
    // The period table is emptied first, so that a report finds a weekly period at creation only
    // when the test has inserted one.
    Db() << "Delete From Periodos";
    Db().commit();
    Db().begin();
    AddEmpleado({9001, "Ana", "Pérez", "Luna", 90, 1});
    AddEmpleado({9002, "Zoe", "Alba", "Cruz", 90, 2});
    AddEmpleado({9003, "Beto", "Mora", "Gil", 90, 1});
    AddEmpleado({9004, "Dora", "Baja", "Fin", 90, 1, DateTime::FromParts(2000, 1, 1), 2});
  }
  // Weekly period 7 (status 2) from three days ago to three days ahead.
  void PeriodoDeHoy() {
    // Three days back to three days ahead, both ends counted, makes seven days; hence the 3 * 7
    // rows for the three employees with status 0.
    std::tm ini = Today().AddDays(-3).ToTm(), fin = Today().AddDays(3).ToTm();
    Db() << "Insert Into Periodos (ID, Status, FechaINI, FechaFIN, TipoPeriodo, NumPeriodo) Values (1, 2, :a, :b, 0, 7)",
        soci::use(ini, "a"), soci::use(fin, "b");
    Db().commit();
    Db().begin();
  }
  // Gives the employee keys in row order, folding neighbouring rows of one employee into one
  // entry: rows 9001, 9001, 9002, 9002 give {9001, 9002}. The result therefore checks selection
  // and order together, and an employee whose rows were split by another's would show up twice.
  std::vector<int> Empleados(const reports::TfraReporteAsistencia& r) {
    std::vector<int> out;
    for (const auto& fila : r.Datos().filas) {
      const int e = static_cast<int>(ui::ValueToInt(fila[static_cast<std::size_t>(r.Datos().Indice("ClaveEmpleado"))]));
      if (out.empty() || out.back() != e) out.push_back(e);
    }
    return out;
  }
};

TEST_F(ReportFrameTest, WithoutAWeeklyPeriodNothingLoadsAndTheLabelSaysSo) {
  auto r = Reporte();
  EXPECT_EQ(r->NumPeriodo, 0);
  EXPECT_EQ(r->lblPeriodo->Caption(), "Período: 0 Semanal");
  EXPECT_EQ(r->gcAsistencia->RowCount(), 0);
  // The first zero covers creation only; the click checks that a refresh by hand loads nothing
  // either while there is no period.
  r->btnRefresh->Click();
  EXPECT_EQ(r->gcAsistencia->RowCount(), 0);
}

TEST_F(ReportFrameTest, TheWeeklyPeriodOfTodayIsLoadedAtCreation) {
  PeriodoDeHoy();
  auto r = Reporte();
  EXPECT_EQ(r->NumPeriodo, 7);
  EXPECT_EQ(r->StatusPeriodo, 2);
  EXPECT_EQ(r->lblPeriodo->Caption(), "Período: 7 Semanal");
  EXPECT_EQ(FromUiDate(r->dtFechaINI->Date()), Today().AddDays(-3));
  EXPECT_EQ(r->gcAsistencia->RowCount(), 3 * 7);  // three employees with status 0, seven days
  EXPECT_NE(MainStatus().find(" reg en "), std::string::npos);
  // Once a date is changed by hand the range is no longer that of period 7, so the label must go
  // empty.
  r->dtFechaFIN->SetDate(ToUiDate(Today()));
  EXPECT_EQ(r->lblPeriodo->Caption(), "");
}

// F5 reloads as the refresh button does; the by-column report has no F5.
TEST_F(ReportFrameTest, F5ReloadsTheReportAndTheByColumnReportHasNone) {
  // The period has to be stored before the report is created, because the report looks for it at
  // creation.
  PeriodoDeHoy();
  auto r = Reporte();
  r->Show();
  ASSERT_EQ(r->gcAsistencia->RowCount(), 3 * 7);
  // The new employee arrives after the first load, so the count can go from 21 to 28 rows only if
  // the key really read the data again.
  AddEmpleado({9005, "Eva", "Sol", "Paz", 90, 1});
  Db().commit();
  Db().begin();
  EXPECT_TRUE(ui.PressKeys(*r->gcAsistencia, "F5"));
  EXPECT_EQ(r->gcAsistencia->RowCount(), 4 * 7);

  reports::TfrmReporteAsistenciaPorColumna columnas(state_);
  columnas.Show();
  EXPECT_FALSE(ui.PressKeys(*columnas.gcAsistencia, "F5"));
}

// Each case combines one employee's key, a filter and the operator's department, where 0 means no
// limit. The cases fix the precedence: a single key beats the filter (9003 is found although the
// filter asks for department 2), the operator's department replaces the filter's, and it also
// holds for a single key, so 9002 under department 1 gives no rows.
TEST_F(ReportFrameTest, FiltersAndScope) {
  auto r = Reporte();
  struct Caso {
    const char* nombre;
    int clave;
    employees::EmployeeFilter filtro;
    int scopeDepartamento;
    std::vector<int> esperados;
  } casos[] = {
      {"todos los de alta", 0, {}, 0, {9001, 9002, 9003}},
      {"baja", 0, {.fStatus = 2, .fNombre = {}}, 0, {9004}},
      {"rango", 0, {.fClaveEmpleadoINI = 9002, .fClaveEmpleadoFIN = 9003, .fNombre = {}}, 0, {9002, 9003}},
      {"nombre", 0, {.fNombre = "  PÉREZ "}, 0, {}},
      {"nombre ascii", 0, {.fNombre = " ana "}, 0, {9001}},
      {"departamento", 0, {.fNombre = {}, .fClaveDepartamento = 2}, 0, {9002}},
      {"un empleado", 9003, {.fNombre = {}, .fClaveDepartamento = 2}, 0, {9003}},
      {"el scope manda sobre el filtro", 0, {.fNombre = {}, .fClaveDepartamento = 2}, 1, {9001, 9003}},
      {"un empleado fuera del scope", 9002, {}, 1, {}},
  };
  // One report serves all the cases, so each round sets all three inputs again; one left out would
  // carry over from the case before.
  for (const Caso& c : casos) {
    state_.gClaveDepartamento = c.scopeDepartamento;
    r->fClaveEmpleado = c.clave;
    r->Filter = c.filtro;
    Carga(*r, 0, 1);
    EXPECT_EQ(Empleados(*r), c.esperados) << c.nombre;
  }
}

// Sort 0 goes by key, 1 by first name and 2 by paternal surname; the department box puts the
// department ahead of that order. With sort 2 and the box checked, department 1 gives Mora and
// Pérez, and Alba of department 2 comes last although her surname is the first of the three.
TEST_F(ReportFrameTest, OrderVariants) {
  auto r = Reporte();
  struct Caso {
    int sort;
    bool departamento;
    std::vector<int> esperados;
  } casos[] = {
      {0, false, {9001, 9002, 9003}},
      {1, false, {9001, 9003, 9002}},  // Ana, Beto, Zoe
      {2, false, {9002, 9003, 9001}},  // Alba, Mora, Pérez
      {0, true, {9001, 9003, 9002}},
      {2, true, {9003, 9001, 9002}},
  };
  for (const Caso& c : casos) {
    r->cbSort->SetItemIndex(c.sort);
    r->cbOdenarPorDepartamento->SetChecked(c.departamento);
    Carga(*r, 0, 1);
    EXPECT_EQ(Empleados(*r), c.esperados) << c.sort << " " << c.departamento;
  }
  // The rows are still those of the last case, where 9003 leads; sorted by surname, the name is
  // written with the surnames first.
  EXPECT_EQ(r->Datos().Valor(0, "Nombre"), ui::Value(std::string("Mora Gil Beto")));
}

// The focus must follow the record, not the row number. By key the rows are 9001, 9001, 9002,
// 9002, so row 3 is 9002 on the second day; by surname 9002 comes first and the same record sits
// in row 1.
TEST_F(ReportFrameTest, AReloadKeepsTheFocusedRecord) {
  auto r = Reporte();
  Carga(*r, 0, 1);
  r->gcAsistencia->SetFocusedRow(3);  // 9002 on the second day
  // The key is copied before the reload, since row 3 holds another record afterwards.
  const ui::Value before = r->Datos().Valor(3, "ClaveEmpleado");
  r->cbSort->SetItemIndex(2);  // 9002 comes first now
  r->btnRefresh->Click();
  const int row = r->gcAsistencia->FocusedRow();
  EXPECT_EQ(r->Datos().Valor(static_cast<std::size_t>(row), "ClaveEmpleado"), before);
  EXPECT_EQ(reports::MomentoDe(r->Datos().Valor(static_cast<std::size_t>(row), "Fecha")).DatePart(), Dia(1));
}

// Renaming a column that the query reads makes the load fail. The failure must leave an empty grid
// and a line in the log, with no error box for the operator.
TEST_F(ReportFrameTest, AFailedLoadIsLoggedWithoutABox) {
  auto r = Reporte();
  Db() << "Alter Table Empleados Alter Column DescontarComida To DescontarComidaX";
  Db().commit();
  Db().begin();
  Carga(*r, 0, 1);
  EXPECT_EQ(r->gcAsistencia->RowCount(), 0);
  EXPECT_TRUE(LogHas("|Reporte de Asistencia|Error al leer la tabla|Error: |"));
  EXPECT_TRUE(boxes_.errors.empty());
}

TEST_F(ReportFrameTest, PrintMenuGroupsAndTheRightOverSharedDesigns) {
  auto r = Reporte();
  ASSERT_EQ(r->Plantillas().size(), 3u);
  const auto* group = r->PopupMenuImprimir->Children().at(0).get();
  EXPECT_EQ(group->Caption(), "Normal");
  ASSERT_EQ(group->Children().size(), 4u);
  EXPECT_EQ(group->Children().at(1)->Caption(), "Diseñar");
  // Without the right the stored design stays.
  const std::string file = dir_.File("propio.fr3");
  {
    // The inner block closes the stream, so the whole design is on disk before it is imported.
    std::ofstream out(file);
    out << "report format=1 name=Propio\nband masterdata dataset=frxDBDataset height=5\n"
           "text x=0 y=0 w=80 h=5 value=\"[ClaveEmpleado]\"\n";
  }
  // Each right is one character of the string, with right n at position n - 1; '1' grants it and
  // '0' denies it.
  state_.gPermisos = std::string(100, '1');
  state_.gPermisos[kDerechoDisenos - 1] = '0';
  // No file answer is prepared here, because a refusal message is expected in place of an import
  // and no row may be stored under key -4.
  r->Archivo(r->Plantillas()[0]);
  EXPECT_EQ(Count("Select Count(*) From Reportes Where ClaveReporte = -4"), 0);
  ASSERT_FALSE(ui.Messages().empty());
  EXPECT_EQ(ui.Messages().back().request.text, "No tiene permiso para cambiar los diseños de los reportes");
  state_.gPermisos[kDerechoDisenos - 1] = '1';
  ui.AnswerFileDialog(file);
  r->Archivo(r->Plantillas()[0]);
  EXPECT_EQ(Count("Select Count(*) From Reportes Where ClaveReporte = -4"), 1);
  // A file that is no design is never shared.
  const std::string bad = dir_.File("malo.fr3");
  { std::ofstream(bad) << "<xml>no</xml>"; }
  // The second template, with key -5, takes the bad file, so the design already stored under -4
  // stays in place for the last step.
  ui.AnswerFileDialog(bad);
  r->Archivo(r->Plantillas()[1]);
  EXPECT_EQ(Count("Select Count(*) From Reportes Where ClaveReporte = -5"), 0);
  // Going back to the original deletes the stored row, so the count for -4 drops from 1 to 0.
  r->Original(r->Plantillas()[0]);
  EXPECT_EQ(Count("Select Count(*) From Reportes Where ClaveReporte = -4"), 0);
}

// The count of 38 is fixed on purpose: adding or removing a report member means changing it here
// as well. An unknown class name gives a null pointer, which callers have to check.
TEST(ReportMembersTest, EveryMemberHasItsEntryAndRight) {
  const auto* asistencia = reports::FindReportMember("TfraReporteAsistencia");
  ASSERT_NE(asistencia, nullptr);
  EXPECT_EQ(asistencia->right, 10);
  EXPECT_EQ(asistencia->templateKeys, (std::vector<int>{-4, -5, -6}));
  EXPECT_EQ(reports::ReportMembers().size(), 38u);
  EXPECT_EQ(reports::FindReportMember("TfrmNada"), nullptr);
}

}  // namespace

namespace {

// The three pickers as an operator uses them: each writes into the frame and the frame reloads.
TEST_F(ReportFrameTest, ThePickersWriteIntoTheFrameAndItReloads) {
  std::tm ini = Dia(0).ToTm(), fin = Dia(1).ToTm();
  Db() << "Insert Into Periodos (ID, Status, FechaINI, FechaFIN, TipoPeriodo, NumPeriodo) Values (1, 0, :a, :b, 0, 33)",
      soci::use(ini, "a"), soci::use(fin, "b");
  Db().commit();
  Db().begin();
  auto r = Reporte();
  r->dtFechaINI->SetDate(ToUiDate(Dia(0)));
  // The handler is registered before the click, because the click opens the modal form and returns
  // only once it is closed. The cast to a reference throws if some other form opens. A failed
  // ASSERT inside the lambda leaves the lambda only, not the test.
  ui.OnModal([&](ui::Form& form) {
    auto& picker = dynamic_cast<TfrmFiltrarPorPeriodo&>(form);
    ui.Choose(*picker.cbTipoPeriodo, 0);
    ui.Type(*picker.seYear, Dia(0).Year());
    ASSERT_GE(picker.gcPeriodos->FocusedRow(), 0);
    ui.DoubleClickRow(*picker.gcPeriodos, picker.gcPeriodos->FocusedRow());
  });
  r->btnFiltarPeriodos->Click();
  EXPECT_EQ(r->NumPeriodo, 33);
  EXPECT_EQ(r->lblPeriodo->Caption(), "Período: 33 Semanal");
  EXPECT_EQ(Empleados(*r), (std::vector<int>{9001, 9002, 9003}));

  // A name filter that would match 9002 is set first, to show that picking an employee clears it:
  // the result is 9003 alone.
  r->Filter.fNombre = "zoe";
  ui.OnModal([&](ui::Form& form) {
    auto& search = dynamic_cast<employees::TfrmFiltrarPorEmpleado&>(form);
    ASSERT_TRUE(search.TraeEmpleado(9003, "", employees::TfrmFiltrarPorEmpleado::PorClave));
    search.btnAceptar->Click();
  });
  r->btnFiltrarPorEmpleado->Click();
  EXPECT_EQ(r->fClaveEmpleado, 9003);
  EXPECT_TRUE(r->Filter.fNombre.empty());
  EXPECT_EQ(Empleados(*r), std::vector<int>{9003});

  // The range filter must also set the single key back to 0. Were 9003 still there, it would win
  // over the range 9002 to 9002.
  ui.OnModal([&](ui::Form& form) {
    auto& filter = dynamic_cast<employees::TfrmFiltrarEmpleados&>(form);
    ui.Type(*filter.edClaveEmpleadoINI, 9002);
    ui.Type(*filter.edClaveEmpleadoFIN, 9002);
    filter.btnAceptar->Click();
  });
  r->btnFiltrarUbicacion->Click();
  EXPECT_EQ(r->fClaveEmpleado, 0);
  EXPECT_EQ(r->Filter.fClaveEmpleadoFIN, 9002);
  EXPECT_EQ(Empleados(*r), std::vector<int>{9002});
}

}  // namespace

namespace {

TEST_F(ReportFrameTest, GridExportPreviewToPdfAndThePhotoWarning) {
  auto r = Reporte();
  Carga(*r, 0, 1);
  const std::string txt = dir_.File("asistencia.txt");
  ui.AnswerFileDialog(txt);
  r->btnExportaTXT->Click();
  // Only the first line is read, which holds the column titles.
  std::ifstream exported(txt);
  std::string first;
  std::getline(exported, first);
  EXPECT_NE(first.find("Calendario"), std::string::npos);

  report::EnsureGuiApplication();
  const std::string pdf = dir_.File("vista.pdf");
  // The count is kept outside the lambda because the preview is closed by the time it is checked.
  // It also shows that the handler ran, as it would otherwise still be 0.
  std::size_t pages = 0;
  ui.OnModal([&](ui::Form& form) {
    auto& preview = dynamic_cast<reports::TfrmVistaPreviaReporte&>(form);
    pages = preview.Report().pages.size();
    EXPECT_FALSE(preview.imgPagina->Empty());
    ui.AnswerFileDialog(pdf);
    preview.btnPDF->Click();
    preview.Close();
  });
  r->PopupMenuImprimir->Find("mnuImprimir1")->Click();
  EXPECT_GT(pages, 0u);
  EXPECT_TRUE(std::ifstream(pdf).good());

  // Earlier messages are dropped so that the single one counted below can only come from the check
  // box.
  ui.ClearMessages();
  r->cbIncluirFoto->SetChecked(true);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].request.kind, ui::MessageKind::Warning);
  // The photo column is looked for after a reload with the box checked; a negative index would
  // mean that the column is absent.
  r->btnRefresh->Click();
  EXPECT_GE(r->Datos().Indice("Foto"), 0);
}

}  // namespace

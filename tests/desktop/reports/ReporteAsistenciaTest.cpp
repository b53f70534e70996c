// The attendance report's query on the test server: one fixture day per
// status rule, one row per day whatever holidays and incidences repeat, the
// photo option, and the built-in designs to PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <fstream>
#include <optional>
#include <sstream>

#include "Clock.h"
#include "GuiApplication.h"
#include "ReportKeys.h"
#include "ReportRender.h"
#include "DesignSource.h"
#include "ReportsFixture.h"

using namespace marvek;
using namespace marvek::test;
using reports::TfraReporteAsistencia;

namespace {

// An attendance row on schedule 2 with both the entry and the exit punch flagged 'S', that is,
// present.
const Registro kAmbas{2, 'S', 'S'};

// One day of the fixture with the status the query must give it. An empty fila means that no
// attendance row is stored, which differs from a row whose punches are flagged 'N'.
struct Caso {
  const char* regla;
  int horario;                  // the plan's schedule of the day
  std::optional<Registro> fila;  // the attendance row, if any
  std::vector<std::pair<char, int>> incidencias;
  bool festivo;
  const char* status;
};

// The position in this list is the day number, and later tests use fixed days: 12 is the plain
// absence, 14 the missing entry, 18 the rest day and 20 the repeated holiday. New cases therefore
// go at the end, and the 22 entries must not grow into days 24 to 26, which other tests use for
// themselves.
std::vector<Caso> Casos() {
  return {
      {"vacaciones", 2, kAmbas, {{'A', 200}}, false, "Vacaciones"},
      {"descanso trabajado", 1, Registro{1, 'S', 'S'}, {}, false, "Descanso Trabajado"},
      {"festivo", 2, std::nullopt, {}, true, "Festivo"},
      {"festivo trabajado", 2, kAmbas, {}, true, "Festivo Trabajado"},
      {"control con retardo", 7, Registro{7, 'N', 'S', 10, 5}, {}, false, "Asistencia con Retardo"},
      {"control un registro", 7, Registro{7, 'N', 'S'}, {}, false, "Asistencia"},
      {"falta por incidencia", 2, std::nullopt, {{'A', 903}}, false, "Falta"},
      {"sanción", 2, kAmbas, {{'B', 904}}, false, "Sanción"},
      {"justifica el día", 2, std::nullopt, {{'A', 900}}, false, "Falta Justificada"},
      {"justifica entrada y salida", 2, std::nullopt, {{'A', 901}, {'B', 902}}, false, "Falta Justificada"},
      {"entrada justificada", 2, Registro{2, 'N', 'S'}, {{'A', 901}}, false, "Entrada Justificada"},
      {"salida justificada", 2, Registro{2, 'S', 'N'}, {{'C', 902}}, false, "Salida Justificada"},
      {"falta", 2, std::nullopt, {}, false, "Falta"},
      {"falta en control", 7, std::nullopt, {}, false, "Falta"},
      {"sin entrada", 2, Registro{2, 'N', 'S'}, {}, false, "Sin Entrada"},
      {"sin salida", 2, Registro{2, 'S', 'N'}, {}, false, "Sin Salida"},
      {"retardo", 2, Registro{2, 'S', 'S', 12, 10}, {}, false, "Asistencia con Retardo"},
      {"asistencia", 2, kAmbas, {}, false, "Asistencia"},
      {"descanso", 1, std::nullopt, {}, false, "Descanso"},
      {"sin asistencia", 6, std::nullopt, {}, false, "Sin Asistencia"},
      {"festivo repetido", 2, std::nullopt, {}, true, "Festivo"},
      {"incidencias repetidas", 2, std::nullopt, {{'A', 903}, {'A', 900}}, false, "Falta"},
  };
}

class ReporteAsistenciaTest : public ReportsTest {
 protected:
  // Stores each case on its own day for employee 9001: the plan day first, then the attendance row
  // if there is one, the incidences and the holiday.
  void SetUp() override {
    AddEmpleado({9001, "Ana", "Pérez", "Luna"});
    const std::vector<Caso> casos = Casos();
    for (int d = 0; d < static_cast<int>(casos.size()); ++d) {
      const Caso& c = casos[d];
      PlanDia(d, c.horario);
      if (c.fila) AddAsistencia(9001, d, *c.fila);
      for (const auto& [letra, clave] : c.incidencias) AddIncidencia(9001, d, letra, clave);
      if (c.festivo) AddFestivo(d);
    }
    AddFestivo(20);  // a second holiday row of the same day
  }
};

// Status returns one entry per row of that day, so comparing with a list of one also catches
// duplicates. The second holiday row on day 20 and the two incidences on day 21 would show up here
// if they multiplied the rows.
TEST_F(ReporteAsistenciaTest, EachStatusRuleOnItsDayAndOneRowPerDay) {
  auto r = Reporte();
  Carga(*r, 0, 29);
  const std::vector<Caso> casos = Casos();
  for (int d = 0; d < static_cast<int>(casos.size()); ++d)
    EXPECT_EQ(Status(*r, 9001, Dia(d)), std::vector<std::string>{casos[d].status}) << casos[d].regla;
  // Days of the range without a plan day or a row: no schedule at all.
  EXPECT_EQ(Status(*r, 9001, Dia(25)), std::vector<std::string>{""});
  // Days 0 to 29 are 30 days for one employee, so any repeated or dropped day changes the count.
  EXPECT_EQ(r->gcAsistencia->RowCount(), 30);
}

TEST_F(ReporteAsistenciaTest, HireDateFutureDaysNoPlanAndTwoShifts) {
  // Hired on day 10, so day 5 asks for the hire date while day 12, a planned day without a row, is
  // an ordinary absence. Employee 9003 below has plan 0 and gets "Sin Plan".
  AddEmpleado({9002, "Beto", "Ruiz", "Sol", 90, 1, Dia(10)});
  AddEmpleado({9003, "Carla", "Díaz", "Mar", 0});
  // Two attendance rows on one day are two shifts and must stay two rows, unlike repeated
  // holidays. Day 24 has no plan day, so the status can only come from the schedule in the rows
  // themselves.
  AddAsistencia(9001, 24, kAmbas);
  AddAsistencia(9001, 24, kAmbas);
  PlanDia(30, 2);
  PlanDia(31, 2);
  auto r = Reporte();
  // The range ends tomorrow, so the dates are set by hand instead of through Carga, along with a
  // period number other than 0, the value that stands for no period found.
  r->NumPeriodo = 1;
  r->dtFechaINI->SetDate(ToUiDate(Dia(0)));
  r->dtFechaFIN->SetDate(ToUiDate(Today().AddDays(1)));
  r->btnRefresh->Click();
  EXPECT_EQ(Status(*r, 9002, Dia(5)), std::vector<std::string>{"¿Fecha de Contratación?"});
  EXPECT_EQ(Status(*r, 9002, Dia(12)), std::vector<std::string>{"Falta"});
  EXPECT_EQ(Status(*r, 9001, Today().AddDays(1)), std::vector<std::string>{"?"});
  EXPECT_EQ(Status(*r, 9003, Dia(3)), std::vector<std::string>{"Sin Plan"});
  EXPECT_EQ(Status(*r, 9001, Dia(24)), (std::vector<std::string>{"Asistencia", "Asistencia"}));
}

TEST_F(ReporteAsistenciaTest, TimesTypesAndLunchDiscount) {
  Db() << "Update Empleados Set DescontarComida = 1 Where ClaveEmpleado = 9001";
  Db().commit();
  Db().begin();
  // 545 minutes of work less 60 for lunch leave 485, which is 8 hours and 5 minutes, shown as
  // "08:05". The discount applies because the employee was flagged for it above.
  AddAsistencia(9001, 26, Registro{2, 'S', 'S', 0, 0, 545, 60});
  auto r = Reporte();
  Carga(*r, 0, 29);
  const reports::Resultado& d = r->Datos();
  // Maps the day number to its row by comparing dates, so the checks do not depend on the order of
  // the rows. A day with two rows would keep the last one.
  std::map<int, std::size_t> fila;
  for (std::size_t i = 0; i < d.filas.size(); ++i)
    for (int n = 0; n < 30; ++n)
      if (reports::MomentoDe(d.Valor(i, "Fecha")).DatePart() == Dia(n)) fila[n] = i;
  EXPECT_EQ(ui::ValueText(d.Valor(fila[26], "HorasTrabajadas")), "08:05");
  EXPECT_EQ(ui::ValueToInt(d.Valor(fila[26], "MinutosTrabajados")), 485);
  EXPECT_EQ(ui::ValueText(d.Valor(fila[26], "DescontarComida")), "Si");
  // The type comes from a different source on each of these days: an incidence on day 0, a holiday
  // on day 2, and the planned schedule on days 18 and 19.
  EXPECT_EQ(ui::ValueText(d.Valor(fila[0], "Tipo")), "Vacaciones");
  EXPECT_EQ(ui::ValueText(d.Valor(fila[2], "Tipo")), "Festivo");
  EXPECT_EQ(ui::ValueText(d.Valor(fila[18], "Tipo")), "Descanso");
  EXPECT_EQ(ui::ValueText(d.Valor(fila[19], "Tipo")), "Abierto");
  // A day without a row shows no times, and takes its schedule from the plan.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(d.Valor(fila[12], "HorasTrabajadas")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(d.Valor(fila[12], "RegistroEntrada")));
  EXPECT_EQ(ui::ValueToInt(d.Valor(fila[12], "ClaveHorario")), 2);
  EXPECT_EQ(reports::MomentoDe(d.Valor(fila[12], "Entrada")).Hour(), 8);
  // A punch flagged 'N' is not shown.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(d.Valor(fila[14], "RegistroEntrada")));
  EXPECT_EQ(reports::MomentoDe(d.Valor(fila[14], "RegistroSalida")).Hour(), 16);
  // The grid shows the day as "dd/mmm/yyyy ddd ".
  EXPECT_EQ(ui::ValueText(r->gcAsistencia->Cell(0, 0)), reports::TextoCalendario(Dia(0)));
}

// The rows are loaded once and the same data fills every design. Days 0 to 6 are enough because
// they hold the vacation and the worked rest day that the texts below look for.
TEST_F(ReporteAsistenciaTest, DesignsPrintToPdf) {
  report::EnsureGuiApplication();
  auto r = Reporte();
  Carga(*r, 0, 6);
  const report::ReportData data = r->DatosReporte();
  for (const reports::Plantilla& p : r->Plantillas()) {
    const report::FilledReport filled = report::PrepareReport(Db(), p.clave, p.builtIn, data, "Reporte de Asistencia");
    // The template keys are negative, so the sign is turned for the file name: key -4 gives
    // asistencia4.pdf.
    const std::string pdf = dir_.File("asistencia" + std::to_string(-p.clave) + ".pdf");
    report::RenderPdf(filled, pdf);
    const std::string txt = pdf + ".txt";
    // This needs the pdftotext program on the machine. The test stops if it fails, since there
    // would be no text to search.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    EXPECT_NE(s.find("Ana Pérez Luna"), std::string::npos) << p.caption;
    EXPECT_NE(s.find("Pág.: 1 de"), std::string::npos) << p.caption;
    // One design is the general report; the other two are attendance cards and share the same
    // expected texts.
    if (p.clave == report::kReporteAsistencia) {
      EXPECT_NE(s.find("Reporte general de asistencia"), std::string::npos);
      EXPECT_NE(s.find("Status: Vacaciones"), std::string::npos);
      EXPECT_NE(s.find("Checadas"), std::string::npos);
    } else {
      EXPECT_NE(s.find("Tarjeta de Asistencia"), std::string::npos);
      EXPECT_NE(s.find("Firma del trabajador"), std::string::npos);
      EXPECT_NE(s.find("Descanso Trabajado"), std::string::npos);
    }
  }
}

}  // namespace

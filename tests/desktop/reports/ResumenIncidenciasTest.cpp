// The incidence summary: what each row counts (a table), the grouped counts
// through the scratch table without leaving rows behind, and the workbook
// read back with xlrd and LibreOffice.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include "ReadBack.h"
#include "ReportsFixture.h"
#include "ResumenIncidencias.h"

using namespace marvek;
using namespace marvek::test;
using reports::ConceptoContado;

namespace {

// Builds a result with just the columns the counting is given here. The two incidence slots differ
// on purpose: a zero in A stays the number 0, while a zero in B becomes an empty value, so the
// cases cover both ways of having no incidence.
reports::Resultado Filas(const std::vector<std::tuple<int, DateTime, std::string, char, char, int, int>>& filas) {
  reports::Resultado r;
  r.columnas = {"ClaveEmpleado", "Fecha", "Status", "StatusEntrada", "StatusSalida", "ClaveIncidenciaA",
                "ClaveIncidenciaB"};
  for (const auto& [e, d, status, se, ss, a, b] : filas)
    r.filas.push_back({static_cast<long long>(e), ToUiMoment(d), status, std::string(1, se), std::string(1, ss),
                       static_cast<long long>(a), b ? ui::Value(static_cast<long long>(b)) : ui::Value{}});
  return r;
}

// 2 March 2026 is a Monday and 8 March 2026 a Sunday. The weekday matters, since concept 6 is
// expected only on the Sunday; the same two dates also name the file further down.
const DateTime kLunes = DateTime::FromParts(2026, 3, 2);
const DateTime kDomingo = DateTime::FromParts(2026, 3, 8);

// The order of the expected concepts matters, because whole vectors are compared. The last case
// shows it: a Sunday with status Falta, both punches 'S', 52 in A and 41 in B gives 51 for the
// status, 6 for the Sunday, then A's 52 and B's 41. Codes 41 and 52 count from either slot, 100 in
// A counts as 55, and another code such as 13 counts only from A and only when todas is true.
TEST(CuentaConceptosTest, EachRowCountsUnderItsConcepts) {
  struct Caso {
    const char* nombre;
    DateTime dia;
    std::string status;
    char se, ss;
    int a, b;
    bool todas;
    std::vector<int> conceptos;
  } casos[] = {
      {"falta", kLunes, "Falta", 'N', 'N', 0, 0, false, {51}},
      {"falta justificada no es falta", kLunes, "Falta Justificada", 'N', 'N', 900, 0, false, {}},
      {"domingo trabajado", kDomingo, "Descanso Trabajado", 'S', 'S', 0, 0, false, {6}},
      {"domingo con una checada", kDomingo, "Sin Salida", 'S', 'N', 0, 0, false, {}},
      {"incapacidad en B", kLunes, "Asistencia", 'S', 'S', 0, 52, false, {52}},
      {"prima vacacional en A", kLunes, "Asistencia", 'S', 'S', 41, 0, false, {41}},
      {"retardos acumulados", kLunes, "Falta", 'N', 'N', 100, 0, false, {51, 55}},
      {"otra clave sin pedirla", kLunes, "Falta", 'N', 'N', 13, 0, false, {51}},
      {"otra clave pedida", kLunes, "Falta", 'N', 'N', 13, 0, true, {51, 13}},
      {"la 100 nunca cuenta como tal", kLunes, "Falta", 'N', 'N', 100, 0, true, {51, 55}},
      {"otras claves solo en A", kLunes, "Asistencia", 'S', 'S', 0, 13, true, {}},
      {"domingo falta con incapacidad", kDomingo, "Falta", 'S', 'S', 52, 41, false, {51, 6, 52, 41}},
  };
  for (const Caso& c : casos) {
    std::vector<ConceptoContado> esperados;
    for (int k : c.conceptos) esperados.push_back({7, k});
    EXPECT_EQ(reports::CuentaConceptos(Filas({{7, c.dia, c.status, c.se, c.ss, c.a, c.b}}), c.todas), esperados)
        << c.nombre;
  }
}

class ResumenIncidenciasTest : public ReportsTest {};

TEST_F(ResumenIncidenciasTest, GroupsThroughTheScratchTableAndLeavesNoRows) {
  // This committed row is there before the run starts. Grouping must neither add it to its result
  // nor remove it, which is why the count afterwards is still 1.
  Db() << "Insert Into ResumenIncidencias (ClaveEmpleado, ClaveIncidencia, NumIncidencias) Values (1, 51, 1)";
  Db().commit();
  Db().begin();
  std::vector<reports::GrupoResumen> grupos;
  // The pairs go in unsorted and come out ordered by employee and then by concept, with repeats
  // added up: the two {9, 51} become one group with a count of 2. An empty list returns false.
  ASSERT_TRUE(reports::AgrupaConceptos(state_.Session(), {{9, 51}, {7, 6}, {9, 51}, {7, 13}, {9, 6}}, grupos));
  EXPECT_EQ(grupos, (std::vector<reports::GrupoResumen>{{7, 6, 1}, {7, 13, 1}, {9, 6, 1}, {9, 51, 2}}));
  // Another operator's rows never mix in: the run keeps its rows to itself.
  EXPECT_EQ(Count("Select Count(*) From ResumenIncidencias"), 1);
  EXPECT_FALSE(reports::AgrupaConceptos(state_.Session(), {}, grupos));
}

TEST_F(ResumenIncidenciasTest, TheWorkbookReadsBack) {
  const std::string path = dir_.File("Incidencias.xls");
  reports::EscribeResumen({{7, 6, 1}, {9, 51, 2}}, path);
  const auto x = ReadWithXlrd(path);
  // Excel limits sheet names to 31 characters, and the title is cut at exactly that length.
  EXPECT_EQ(x.at("S0.name"), "Marvek 3 | Resumen de Incidenci");
  EXPECT_EQ(x.at("S0.A1.value"), "Clave");
  EXPECT_EQ(x.at("S0.C1.value"), "Cantidad");
  EXPECT_EQ(x.at("S0.A3.type"), "number");
  // Row 1 is the heading, so A3 belongs to the second group, {9, 51, 2}. xlrd returns every number
  // as a float, hence "9.0"; the CSV below shows whole numbers.
  EXPECT_EQ(x.at("S0.A3.value"), "9.0");
  EXPECT_EQ(x.at("S0.C3.value"), "2.0");
  EXPECT_EQ(x.at("S0.page.zoom"), "35");
  EXPECT_EQ(x.at("S0.page.landscape"), "1");
  EXPECT_EQ(x.at("S0.page.paper"), "1");
  EXPECT_EQ(x.at("S0.page.hcenter"), "1");
  EXPECT_EQ(x.at("S0.page.printgrid"), "0");
  EXPECT_EQ(x.at("S0.page.left"), "0.1");
  const auto csv = LibreOfficeCsv(path, {"Marvek 3 | Resumen de Incidenci"});
  ASSERT_EQ(csv.size(), 1u);
  const auto rows = ParseCsv(csv[0]);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"7", "6", "1"}));
  EXPECT_EQ(reports::NombreResumen(kLunes, kDomingo), "Incidencias_del_02-03-26_al_08-03-26.xls");
}

}  // namespace

namespace {

// Three planned days without attendance give three absences, counted under 51. The Yes answer
// brings in code 13, which the table above counts only on request. Both answers are queued before
// the click, because the dialogs come up while the click is being handled.
TEST_F(ResumenIncidenciasTest, TheMenuItemCountsTheLoadedReportIntoTheChosenFile) {
  AddEmpleado({9001, "Ana", "Pérez", "Luna"});
  for (int d = 0; d < 3; ++d) PlanDia(d, 2);
  AddIncidencia(9001, 1, 'A', 13);
  auto r = Reporte();
  Carga(*r, 0, 2);
  const std::string path = dir_.File("resumen.xls");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.AnswerFileDialog(path);
  r->PopupMenuImprimir->Find("mnuResumenIncidencias")->Click();
  const auto x = ReadWithXlrd(path);
  EXPECT_EQ(x.at("S0.rows"), "3");  // heading, 9001 x 13, 9001 x 51
  EXPECT_EQ(x.at("S0.B2.value"), "13.0");
  EXPECT_EQ(x.at("S0.B3.value"), "51.0");
  EXPECT_EQ(x.at("S0.C3.value"), "3.0");
  EXPECT_EQ(Count("Select Count(*) From ResumenIncidencias"), 0);
}

}  // namespace

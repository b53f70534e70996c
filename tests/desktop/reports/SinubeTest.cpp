// The Sinube file: the counts of each run of an employee's rows (a table of
// overtime cases), quoting, the bytes written, and the menu item on the
// test server.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ReportsFixture.h"
#include "Sinube.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// One attendance row as the counting sees it. The three numbers are minutes, and entrada is 'S' or
// 'N' for whether there was an entry.
struct Dia {
  std::string status;
  char entrada;
  int retardo, tolerancia, extra;
};

reports::Resultado Corrida(int clave, const std::string& referencia, const std::vector<Dia>& dias) {
  reports::Resultado r;
  r.columnas = {"ClaveEmpleado", "Referencia", "Status", "StatusEntrada", "MinutosRetardo", "EntradaTolerancia",
                "TiempoEA"};
  for (const Dia& d : dias)
    r.filas.push_back({static_cast<long long>(clave), referencia, d.status, std::string(1, d.entrada),
                       static_cast<long long>(d.retardo), static_cast<long long>(d.tolerancia),
                       static_cast<long long>(d.extra)});
  return r;
}

// After the reference each line holds absences, late entries, double hours and their days, then
// triple hours and their days. Minutes of 240 + 300 + 60 make ten hours: the first nine are
// double, over two days, and the tenth is triple, on one day. Hours come from the total, so 59 +
// 59 = 118 minutes give one hour, but neither day reaches 60 and no day counts. Being late needs
// an entry and more minutes than the tolerance: 11 against 10 counts, 10 does not.
TEST(SinubeTest, CountsOfEachEmployee) {
  struct Caso {
    const char* nombre;
    std::string referencia;
    std::vector<Dia> dias;
    std::string linea;
  } casos[] = {
      {"faltas y retardos", "R7", {{"Falta", 'N', 0, 0, 0}, {"Falta ", 'N', 0, 0, 0}, {"Asistencia", 'S', 11, 10, 0},
                                   {"Asistencia", 'S', 10, 10, 0}, {"Sin Entrada", 'N', 30, 10, 0}},
       "R7,2,1,0,0,0,0"},
      {"sin referencia", "  ", {{"Asistencia", 'S', 0, 0, 0}}, "7,0,0,0,0,0,0"},
      {"diez horas: nueve dobles y una triple", "R7",
       {{"A", 'S', 0, 0, 240}, {"A", 'S', 0, 0, 300}, {"A", 'S', 0, 0, 60}},
       "R7,0,0,9,2,1,1"},
      {"menos de una hora no es día", "R7", {{"A", 'S', 0, 0, 59}, {"A", 'S', 0, 0, 59}}, "R7,0,0,1,0,0,0"},
      {"una coma se entrecomilla", "R,7", {{"A", 'S', 0, 0, 0}}, "\"R,7\",0,0,0,0,0,0"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(reports::LineasSinube(Corrida(7, c.referencia, c.dias)), std::vector<std::string>{c.linea}) << c.nombre;
  // One line per run of consecutive rows of one employee.
  reports::Resultado dos = Corrida(1, "A", {{"Falta", 'N', 0, 0, 0}});
  const reports::Resultado otro = Corrida(2, "B", {{"Falta", 'N', 0, 0, 0}, {"Falta", 'N', 0, 0, 0}});
  dos.filas.insert(dos.filas.end(), otro.filas.begin(), otro.filas.end());
  EXPECT_EQ(reports::LineasSinube(dos), (std::vector<std::string>{"A,1,0,0,0,0,0", "B,2,0,0,0,0,0"}));
  EXPECT_TRUE(reports::LineasSinube(reports::Resultado{}).empty());
  EXPECT_EQ(reports::NombreSinube(DateTime::FromParts(2026, 3, 2), DateTime::FromParts(2026, 3, 8)),
            "Sinube_02032026-08032026.csv");
}

class SinubeWindowTest : public ReportsTest {};

// Three planned days without attendance give the 3 absences in the line. The name is changed
// straight in the table and committed before the window loads.
TEST_F(SinubeWindowTest, TheMenuItemReloadsAndWritesTheFileInWindows1252) {
  AddEmpleado({9001, "Ana", "Pérez", "Luna"});
  Db() << "Update Empleados Set Referencia = 'Ñandú' Where ClaveEmpleado = 9001";
  Db().commit();
  Db().begin();
  for (int d = 0; d < 3; ++d) PlanDia(d, 2);
  auto r = Reporte();
  Carga(*r, 0, 2);
  const std::string path = dir_.File("sinube.csv");
  ui.AnswerFileDialog(path);
  r->PopupMenuImprimir->Find("mnuSinube")->Click();
  // Binary mode keeps the line ending as written, so the check sees both the carriage return and
  // the line feed.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // Ñ and ú must each be a single byte. The literal is split after \xD1 because the "a" that
  // follows is a hex digit and would be read as part of the escape.
  EXPECT_EQ(bytes.str(), "\xD1" "and\xFA,3,0,0,0,0,0\r\n");
}

// No employees are added, so the load finds nothing. A file name is answered all the same, so a
// missing file means that nothing was written and not that the dialog had no answer.
TEST_F(SinubeWindowTest, AnEmptyResultWritesNoFile) {
  auto r = Reporte();
  Carga(*r, 0, 2);
  const std::string path = dir_.File("vacio.csv");
  ui.AnswerFileDialog(path);
  r->PopupMenuImprimir->Find("mnuSinube")->Click();
  EXPECT_FALSE(std::ifstream(path).good());
  ASSERT_FALSE(ui.Messages().empty());
  EXPECT_EQ(ui.Messages().back().request.text, "No hay registros");
}

}  // namespace

// The payroll windows on the test server: the day query behind the NOI
// absences and overtime and the CONTPAQi movements over real rows, the
// operator's scope, the files the buttons write with their audit events,
// and saves that fail or are refused.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ContPAQiNominas.h"
#include "NOI.h"
#include "ReadBack.h"
#include "ReportsFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::payroll;

namespace {

// Read in binary so that line ends arrive as written and positions can be counted in bytes. A file
// that cannot be opened gives an empty string.
std::string Contenido(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PayrollWindowTest : public ReportsTest {
 protected:
  void SetUp() override {
    // The sixth value is the department, which the scope test filters on: 9002 is alone in
    // department 2. The optional seventh is the hiring date.
    AddEmpleado({9001, "Ana", "Pérez", "Luna", 90, 1});
    AddEmpleado({9002, "Zoe", "Alba", "Cruz", 90, 2});
    AddEmpleado({9003, "Beto", "Mora", "Gil", 90, 1, Dia(3)});
    for (int d = 0; d < 7; ++d) PlanDia(d, 2);
    // 9001: absent on day 1, absent by incidence on day 2, no exit on day 3, a sanction on day 4,
    // a holiday on day 5, vacations on day 6.
    for (int d : {0, 3, 4, 6}) AddAsistencia(9001, d, {2, 'S', d == 3 ? 'N' : 'S'});
    AddIncidencia(9001, 2, 'A', 903);
    AddIncidencia(9001, 4, 'A', 904);
    AddIncidencia(9001, 6, 'A', 200);
    // The holiday holds for the three employees, so day 5 gives no absence to anyone, including
    // 9002 and 9003, who have no punches on it.
    AddFestivo(5);
    // 9002: every day but the first; 9003 hired on day 3 never comes.
    for (int d = 1; d < 7; ++d)
      if (d != 5) AddAsistencia(9002, d, {2, 'S', 'S'});
    // The short name RET is what late arrivals are exported under, so this row supplies their
    // description in the CONTPAQi movements.
    Db() << "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionIncidenciaCorta, Tipo) "
            "Values (950, 'Retardo de prueba', 'RET', 4)";
    // The commit makes the rows visible to other connections; the begin opens the transaction that
    // later statements and their commit work in.
    Db().commit();
    Db().begin();
  }
  void Minutos(int num, const std::string& columna, int minutos) {
    // The column name is joined into the text because SQL cannot bind names, so pass literals
    // here. Attendance rows are numbered as SetUp adds them: 1 is day 0 of employee 9001 and 2 is
    // day 3, and a change in that order changes what the tests edit.
    Db() << "Update Asistencia Set " + columna + " = :m Where NumAsistencia = :n", soci::use(minutos, "m"),
        soci::use(num, "n");
    Db().commit();
    Db().begin();
  }
  template <class W>
  void Periodo(W& w, int desde, int hasta) {
    // A template because the two windows have editors of the same names. Both ends belong to the
    // period, so 0 to 6 means seven days.
    w.dtFechaINI->SetDate(ToUiDate(Dia(desde)));
    w.dtFechaFIN->SetDate(ToUiDate(Dia(hasta)));
  }
  // (reference, absence type, incapacity key, day) of the preview.
  static std::vector<std::tuple<std::string, int, int, int>> Filas(const TfraNOI& w, const DateTime& base) {
    std::vector<std::tuple<std::string, int, int, int>> out;
    // Dates become whole days from the base, so the expected rows can say day 3 and need no
    // calendar date.
    for (const FilaFalta& f : w.Faltas())
      out.emplace_back(f.referencia, f.tipoFalta, f.claveIncapacidad,
                       static_cast<int>((f.fechaINI.Ms() - base.Ms()) / DateTime::kMsPerDay));
    return out;
  }
};

using Fila = std::tuple<std::string, int, int, int>;

TEST_F(PayrollWindowTest, NoiAbsencesFromTheDayQuery) {
  TfraNOI w(state_);
  w.Show();
  EXPECT_EQ(w.gcEmpleados->RowCount(), 0);  // nothing is read at creation
  EXPECT_EQ(w.gcGridCalcula->RowCount(), 0);
  Periodo(w, 0, 6);
  ui.Click(*w.btnCalcular);
  // Rows come by employee and then by day. Employee 9001 has type 2, the window's default, on days
  // 1, 3 and 4, and its own type 903 on day 2; the sanction passes just its key 904. Employee 9003
  // is charged from day 3, the day of hiring, with day 5 left out as a holiday.
  EXPECT_EQ(Filas(w, Dia(0)), (std::vector<Fila>{{"9001", 2, 0, 1},
                                                {"9001", 903, 903, 2},
                                                {"9001", 2, 0, 3},
                                                {"9001", 2, 904, 4},
                                                {"9002", 2, 0, 0},
                                                {"9003", 2, 0, 3},
                                                {"9003", 2, 0, 4},
                                                {"9003", 2, 0, 6}}));
  ASSERT_EQ(w.gcGridCalcula->RowCount(), 8);
  EXPECT_EQ(w.gcGridCalcula->ColumnAt(0).caption, "Clave Trabajador");
  EXPECT_EQ(w.gcGridCalcula->ColumnAt(10).caption, "ClaveIncapacidad");
  EXPECT_EQ(ui::ValueText(w.gcGridCalcula->Cell(0, 9)), "Ana Pérez Luna");
  // The reference and another default absence type.
  ui.Toggle(*w.cbReferencia);
  // The fraction is cut and not rounded: 6.7 gives type 6.
  ui.Type(*w.edAusentismo, 6.7);
  ui.Click(*w.btnCalcular);
  EXPECT_EQ(std::get<0>(Filas(w, Dia(0)).at(0)), "R9001");
  EXPECT_EQ(std::get<1>(Filas(w, Dia(0)).at(0)), 6);
}

TEST_F(PayrollWindowTest, ListsAndCalculationsKeepToTheScope) {
  // Set before the windows are built, so the lists and the calculations below run with department
  // 2 as their scope.
  state_.gClaveDepartamento = 2;
  TfraNOI w(state_);
  w.Show();
  ui.Click(*w.btnRefresh);
  ASSERT_EQ(w.gcEmpleados->RowCount(), 1);
  EXPECT_EQ(ui::ValueToInt(w.gcEmpleados->Cell(0, 0)), 9002);
  EXPECT_EQ(w.gcEmpleados->ColumnAt(0).caption, "Clave Empleado");
  EXPECT_EQ(ui::ValueText(w.gcEmpleados->Cell(0, 9)), "Alta");
  Periodo(w, 0, 6);
  ui.Click(*w.btnCalcular);
  EXPECT_EQ(Filas(w, Dia(0)), (std::vector<Fila>{{"9002", 2, 0, 0}}));
  // One employee outside the scope, handed over by the search, is not taken either.
  w.fClaveEmpleado = 9001;
  ui.Click(*w.btnCalcular);
  EXPECT_TRUE(w.Faltas().empty());
  TfrmContPAQiNominas c(state_);
  c.Show();
  c.fClaveEmpleado = 9001;
  Periodo(c, 0, 6);
  ui.Click(*c.btnCalcularIncidencias);
  // An empty result is announced with a message in this window, and the list of movements stays
  // empty.
  EXPECT_EQ(ui.MessageTexts().back(), "¡No hay registros que procesar!");
  EXPECT_TRUE(c.Movimientos().empty());
}

TEST_F(PayrollWindowTest, NoiOvertimeByWeekday) {
  Minutos(1, "TiempoExtraAutorizado", 90);   // 9001, day 0
  Minutos(2, "TiempoExtraAutorizado", 45);   // 9001, day 3
  TfraNOI w(state_);
  w.Show();
  Periodo(w, 0, 6);
  // Chosen before the export type, since changing that type runs the calculation with the rounding
  // set at that moment. Item 1 is half hours: 90 minutes give 1.5 and 45 give 0.5.
  ui.Choose(*w.rgRedondeo, 1);
  ui.Choose(*w.cbTipoExportacion, 1);  // the change calculates
  ASSERT_EQ(w.FormaCalculada(), TfraNOI::Forma::HorasExtra);
  ASSERT_EQ(w.HorasExtras().size(), 1u);
  const FilaHorasExtra& f = w.HorasExtras()[0];
  EXPECT_EQ(f.referencia, "9001");
  EXPECT_EQ(f.semana, Dia(0));
  // DayOfWeek starts at 1 for Sunday and the hours at index 0, hence the minus one. Going through
  // the date keeps the test independent of the weekday on which the period begins.
  EXPECT_EQ(f.horas.at(Dia(0).DayOfWeek() - 1), 1.5);
  EXPECT_EQ(f.horas.at(Dia(3).DayOfWeek() - 1), 0.5);
  EXPECT_EQ(f.horas.at(Dia(1).DayOfWeek() - 1), 0.0);  // after the first overtime day
  EXPECT_EQ(w.gcGridCalcula->ColumnAt(4).caption, "Domingo");
}

TEST_F(PayrollWindowTest, NoiFilesWithTheirAuditEvents) {
  TfraNOI w(state_);
  w.Show();
  // Nothing has been calculated yet, so the export stops with its message.
  ui.Click(*w.btnExportaXLS);
  EXPECT_EQ(ui.MessageTexts().back(), "No hay registros por exportar");
  Periodo(w, 0, 6);
  ui.Click(*w.btnCalcular);
  // The events so far are kept, so that the comparison further down sees just those added by the
  // exports of this test.
  const auto antes = Audit();

  const std::string libro = dir_.File("Faltas.xls");
  // The answer has to be set before the click, because the file dialog runs inside it.
  ui.AnswerFileDialog(libro);
  ui.Click(*w.btnExportaXLS);
  EXPECT_EQ(ui.FileDialogs().back().fileName, "Faltas.xls");
  auto x = ReadWithXlrd(libro);
  EXPECT_EQ(x["S0.name"], "Marvek => NOI");
  // One header row and the eight absences make nine.
  EXPECT_EQ(x["S0.rows"], "9");
  EXPECT_EQ(x["S0.A1.bold"], "0");
  EXPECT_EQ(ui.OpenedDocuments().back(), libro);

  ui.Choose(*w.cbVersionNOI, 1);  // recalculates; NOI 9 has bold headers
  ui.AnswerFileDialog(libro);
  ui.Click(*w.btnExportaXLS);
  EXPECT_EQ(ReadWithXlrd(libro)["S0.A1.bold"], "1");

  const std::string texto = dir_.File("FaltasMarvek.txt");
  ui.AnswerFileDialog(texto);
  ui.Click(*w.btnExportaTXT);
  EXPECT_EQ(ui.FileDialogs().back().fileName, "FaltasMarvek.txt");
  const std::string bytes = Contenido(texto);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + 8 + 9);
  EXPECT_EQ(ui.MessageTexts().back(), "Se generó el Archivo de datos:\n\r" + texto);
  EXPECT_EQ(ui.OpenedDocuments().back(), libro);  // the text file is not opened

  // Cancelled: nothing; a blank name: the message; a save that fails: said, and no audit event.
  ui.AnswerFileDialog(std::nullopt);
  ui.Click(*w.btnExportaTXT);
  ui.AnswerFileDialog("  ");
  ui.Click(*w.btnExportaXLS);
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione un Nombre de Archivo");
  ui.AnswerFileDialog(dir_.File("no/existe/Faltas.xls"));
  ui.Click(*w.btnExportaXLS);
  // The failure message has to name the path. The folder does not exist, which makes the save
  // fail.
  EXPECT_NE(ui.MessageTexts().back().find("no/existe/Faltas.xls"), std::string::npos);
  ui.AnswerFileDialog(dir_.File("no/existe/FaltasMarvek.txt"));
  ui.Click(*w.btnExportaTXT);
  EXPECT_NE(ui.MessageTexts().back().find("no/existe/FaltasMarvek.txt"), std::string::npos);

  std::vector<std::string> esperado = antes;
  // Three events for the three saves that worked: the two workbooks and the text file. The
  // cancelled, blank and failed attempts must leave no trace.
  for (const char* r : {"Exportó Faltas", "Exportó Faltas", "Exportó Faltas TXT"}) esperado.push_back(std::string("64|") + r);
  EXPECT_EQ(Audit(), esperado);

  // Without overtime there would be no row to export. Changing the type then recalculates, and the
  // proposed file names and the event texts follow the new form.
  Minutos(1, "TiempoExtraAutorizado", 60);
  ui.Choose(*w.cbTipoExportacion, 1);
  const std::string horas = dir_.File("HorasExtrasMarvek.txt");
  ui.AnswerFileDialog(horas);
  ui.Click(*w.btnExportaTXT);
  EXPECT_EQ(ui.FileDialogs().back().fileName, "HorasExtrasMarvek.txt");
  EXPECT_EQ(Audit().back(), "64|Exportó Horas Extras TXT");
  ui.AnswerFileDialog(dir_.File("HorasExtras.xls"));
  ui.Click(*w.btnExportaXLS);
  EXPECT_EQ(ui.FileDialogs().back().fileName, "HorasExtras.xls");
  EXPECT_EQ(Audit().back(), "64|Exportó Horas Extras");
}

TEST_F(PayrollWindowTest, ContPAQiMovementsAndTheirFile) {
  // 600 minutes are 10 hours, one more than the limit of 9, so day 0 gives 9 double hours and 1
  // triple.
  Minutos(1, "TiempoExtraAutorizado", 600);  // 9001, day 0
  // The 30 minutes exceed the tolerance of 10 set next and are exported in full as 0.30, minutes
  // after the point.
  Minutos(1, "Retardo", 30);
  Minutos(1, "Tolerancia", 10);
  TfrmContPAQiNominas w(state_);
  w.Show();
  EXPECT_TRUE(w.cbReferencia->Checked());
  EXPECT_EQ(w.edAusentismo->Text(), "Faltas injustificadas");
  EXPECT_EQ(w.rgRedondeo->ItemIndex(), 2);
  ui.Click(*w.btnGuardarIncidencias);
  // Saving before a calculation is refused with a message.
  EXPECT_EQ(ui.MessageTexts().back(), "Calcule primero las incidencias para preparar la exportación");
  Periodo(w, 0, 6);
  // The period number appears in the proposed file name, MovimientoDYH_5.txt, and in the detail
  // lines of the file.
  ui.Type(*w.edPeriodo, 5);
  ui.Click(*w.btnCalcularIncidencias);
  std::vector<std::tuple<int, std::string, double, std::string>> got;
  for (const Movimiento& m : w.Movimientos()) got.emplace_back(m.claveEmpleado, m.claveIncidencia, m.valor, m.incidencia);
  using M = std::tuple<int, std::string, double, std::string>;
  // Within a day the late arrival comes before the overtime. Employee 9001 has three absences
  // here, against four rows in the NOI preview for the same days, since the two exports do not
  // share their rules.
  EXPECT_EQ(got, (std::vector<M>{{9001, "RET", 0.3, "Retardo de prueba"},
                                 {9001, "HE2", 9, ""},
                                 {9001, "HE3", 1, ""},
                                 {9001, "Faltas injustificadas", 1, ""},
                                 {9001, "Faltas injustificadas", 1, ""},
                                 {9001, "Faltas injustificadas", 1, ""},
                                 {9002, "Faltas injustificadas", 1, ""},
                                 {9003, "Faltas injustificadas", 1, ""},
                                 {9003, "Faltas injustificadas", 1, ""},
                                 {9003, "Faltas injustificadas", 1, ""}}));
  EXPECT_EQ(w.gcIncidencias->RowCount(), 10);  // 9003 is charged nothing before hiring
  EXPECT_EQ(ui::ValueText(w.gcIncidencias->Cell(0, 2)), Dia(0).Format("dd/MM/yyyy"));

  const std::string path = dir_.File("MovimientoDYH_5.txt");
  ui.AnswerFileDialog(path);
  ui.Click(*w.btnGuardarIncidencias);
  EXPECT_EQ(ui.FileDialogs().back().fileName, "MovimientoDYH_5.txt");
  const std::string bytes = Contenido(path);
  // The employee line is of fixed width: 15 characters up to the reference and its padding, 88
  // blanks and the line end, 105 bytes in all.
  const std::string e9001 = "E       R9001  " + std::string(88, ' ') + "\r\n";
  ASSERT_EQ(bytes.substr(0, e9001.size()), e9001);
  // The first detail line follows at once and takes 149 bytes with its line end. The checks below
  // read it by position, so a shift of one column in the writer breaks them.
  const std::string d = bytes.substr(e9001.size(), 149);
  EXPECT_EQ(d.substr(0, 30), "D Semanal                  5 2");
  // The key is padded on the right to 34 characters, while the value that follows is set to the
  // right in 15, with two decimals.
  EXPECT_EQ(d.substr(49, 34), "RET" + std::string(31, ' '));
  EXPECT_EQ(d.substr(83, 15), "           0.30");
  EXPECT_EQ(d.substr(99, 15), Dia(0).Format("dd/MM/yyyy") + ",00:0");
  EXPECT_EQ(d.substr(145), "  \r\n");
  // One line for each of the three employees and one for each of the ten movements.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3 + 10);
  EXPECT_EQ(Audit().back(), "65|Exportó Incidencias");
  EXPECT_EQ(w.lblArchivo->Caption(), path);
  EXPECT_EQ(ui.MessageTexts().back(), "Se generó el Archivo de datos:\n\r" + path);

  // An employee without a reference stops the file: no blank key reaches the payroll program.
  Db() << "Update Empleados Set Referencia = '' Where ClaveEmpleado = 9002";
  Db().commit();
  Db().begin();
  // Calculated again so that the movements pick up the blank reference.
  ui.Click(*w.btnCalcularIncidencias);
  const std::string otro = dir_.File("otro.txt");
  ui.AnswerFileDialog(otro);
  // Counted before the attempt, because the refused save must add no audit event and create no
  // file.
  const std::size_t eventos = Audit().size();
  ui.Click(*w.btnGuardarIncidencias);
  EXPECT_NE(ui.MessageTexts().back().find("Empleado 9002 Zoe Alba Cruz: no tiene Referencia"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(otro));
  EXPECT_EQ(Audit().size(), eventos);
  // With the key instead of the reference it goes.
  ui.Toggle(*w.cbReferencia);
  // Neither a new calculation nor a new dialog answer comes in between: the change of identifier
  // is enough, and the path given before the refusal serves this save.
  ui.Click(*w.btnGuardarIncidencias);
  EXPECT_TRUE(std::filesystem::exists(otro));
}

// Triple hours are those beyond the double ones, so the boxes are linked: toggling doubles leaves
// triples unticked, and toggling triples leaves doubles ticked.
TEST_F(PayrollWindowTest, ContPAQiOvertimeTicksGoTogether) {
  TfrmContPAQiNominas w(state_);
  w.Show();
  ui.Toggle(*w.cbExportarHorasExtrasDobles);
  EXPECT_FALSE(w.cbExportarHorasExtrasTriples->Checked());
  ui.Toggle(*w.cbExportarHorasExtrasTriples);
  EXPECT_TRUE(w.cbExportarHorasExtrasDobles->Checked());
}

TEST_F(PayrollWindowTest, ModeSwitchShowsTheImportPages) {
  TfraNOI w(state_);
  w.Show();
  EXPECT_TRUE(w.tsEmpleados->Visible());
  EXPECT_FALSE(w.pcPaginas->Page(2).Visible());
  EXPECT_FALSE(w.lblConexion->Visible());
  // Item 1 hides both export pages, so the active page has to move to one of the import pages;
  // item 0 brings it back to the employee list.
  ui.Choose(*w.cbExportaImporta, 1);
  EXPECT_FALSE(w.tsEmpleados->Visible());
  EXPECT_FALSE(w.tsExportarIncidencias->Visible());
  EXPECT_TRUE(w.pcPaginas->Page(2).Visible());
  EXPECT_EQ(w.pcPaginas->ActivePage()->Caption(), "Base de Datos NOI");
  ui.Choose(*w.cbExportaImporta, 0);
  EXPECT_EQ(w.pcPaginas->ActivePage(), w.tsEmpleados);
}

}  // namespace

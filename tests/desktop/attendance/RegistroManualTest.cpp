// The manual-punch window, driven headless on the engine's seeded database:
// typed punches for one employee and for many, the three punch file
// formats, and the operator's scope on every road.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <fstream>
#include <sstream>

#include "ArchivosChecadas.h"
#include "FeedingFixture.h"
#include "RegistroManual.h"
#include "support/RefusedPunches.h"
#include "support/BordesDelCalendario.h"
#include "support/RelojFijo.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Checks every way a punch can enter by hand: typed for one employee, applied to a selected list,
// or read from a file. The fixture seeds three employees on one plan and splits them over two
// departments, so that a restricted operator can see some and not others. A test sets the scope,
// opens a window, works its controls and then reads back three things: the stored punches, the day
// rows worked out from them, and the audit trail. The last test leaves the window out and calls
// the file readers directly.
class RegistroManualTest : public FeedingTest {
 protected:
  RegistroManualTest() {
    const int horario = CreaHorario(Turno{});
    // The plan starts on Monday 2024-03-04 and runs seven days, which covers the dates punched by
    // the tests that use employees 1 to 3.
    const int plan = CreaPlan(horario, T("2024-03-04"), 7);
    for (int clave : {1, 2, 3}) {
      Empleado e;
      e.Clave = clave;
      e.Plan = plan;
      CreaEmpleado(e);
    }
    // Employees 1 and 2 work in department 10, employee 3 in department 20.
    Sql() << "update Empleados set Status = 0, ClaveDepartamento = 10 where ClaveEmpleado in (1, 2)";
    Sql() << "update Empleados set Status = 0, ClaveDepartamento = 20 where ClaveEmpleado = 3";
    Sql().commit();
  }

  std::unique_ptr<TfraRegistroManual> Abre() {
    auto w = std::make_unique<TfraRegistroManual>(state_);
    w->Show();
    return w;
  }
  // Changes the state that the window is built on. The tests here call it before Abre, so the
  // window opens with the scope already in force; 0 means no restriction.
  void Restringe(int departamento) { state_.gClaveDepartamento = departamento; }
  std::string Archivo(const std::string& name, const std::string& text) {
    const std::string path = Carpeta().File(name);
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before its path is handed out.
    std::ofstream(path) << text;
    return path;
  }
  int Punches(int clave) { return static_cast<int>(Checadas(clave).size()); }
};

}  // namespace

TEST_F(RegistroManualTest, TypedPunchesForOneEmployeeGoThroughTheEngine) {
  auto w = Abre();
  ui.Type(*w->edClaveEmpleado, 1);
  ui.PressEnter(*w->edClaveEmpleado);
  EXPECT_EQ(w->lblClaveEmpleado->Caption(), "1");
  EXPECT_EQ(w->lblNombre->Caption(), "Prueba");
  w->dtFecha->SetDate({2024, 3, 4});
  // rfind with position 0 matches only at the start of the text, so this is a prefix test; the
  // rest of the caption depends on the schedule.
  EXPECT_EQ(w->lblTipo->Caption().rfind("  Horario Normal: ", 0), 0u) << w->lblTipo->Caption();
  w->dtHora->SetTime({8, 57, 0});
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(Dia(1, T("2024-03-04")).RegistroEntrada, T("2024-03-04 08:57"));
  EXPECT_EQ(Checadas(1).front().Serial, "Registro Manual");
  EXPECT_EQ(w->cxChecadas->RowCount(), 1);
  EXPECT_EQ(w->lblRegistro[0]->Caption(), "08:57");
  // An audit entry reads as the concept key, a bar and the detail. Concept 7 is the one a manual
  // punch leaves in Bitacora.
  EXPECT_EQ(Audit().back(), "7|Empleado: 1");
  // Applying the same employee, date and time again must be refused with a message and leave the
  // single punch as it was.
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(ui.MessageTexts().back(), "Ya existe un registro igual");
  EXPECT_EQ(Punches(1), 1);

  // The day's four punches, on the schedule's times.
  w->dtFecha->SetDate({2024, 3, 5});
  // With this box on, the same button ignores the typed hour and generates the whole day: four
  // punches, one S in Status for each.
  ui.Toggle(*w->cbGenerarAsistencia);
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(Dia(1, T("2024-03-05")).Status, "SSSS");
  EXPECT_EQ(Audit().back(), "7|Asistencia del Día: 1");
  EXPECT_EQ(w->cxChecadas->RowCount(), 4);
}

// A typed punch of the calendar's span is stored, the calendar carried on backwards or forwards as far as it
// needs, and audited; the engine refuses one outside it, and nothing stored means no audit event.
TEST_F(RegistroManualTest, APunchOfTheCalendarsSpanIsStoredAndAuditedAndOneOutsideItIsNeither) {
  const RelojFijo reloj(RelojesDeLosBordes().front());
  const std::vector<BordeDelCalendario> bordes = BordesDelCalendario(PrimerDiaGuardado());
  Empleado e;
  e.Clave = 4;
  // The fixture keeps its base to itself: Fechas cut and the plan made here as the shared routine does it.
  QuitaFechas(T("2000-01-01"), PrimerDiaGuardado().AddDays(-1));
  QuitaFechas(T("2025-01-01"), T("9999-12-31"));
  const int horario = CreaHorario(Turno{});
  // Every edge day gets a shift in the plan, so a refused punch can be put down to the calendar's
  // span and not to a day without a schedule.
  e.Plan = CreaPlan(horario, bordes.front().dia, 1);
  for (std::size_t i = 1; i < bordes.size(); ++i) AgregaAlPlan(e.Plan, horario, bordes[i].dia);
  CreaEmpleado(e);
  Sql() << "update Empleados set Status = 0, ClaveDepartamento = 10 where ClaveEmpleado = 4";
  Sql().commit();
  auto w = Abre();
  ui.Type(*w->edClaveEmpleado, 4);
  ui.PressEnter(*w->edClaveEmpleado);
  // Running total, since the punches of earlier edges stay stored: after two accepted days and one
  // refused, the employee must have 2.
  int guardadas = 0;
  for (const BordeDelCalendario& b : bordes) {
    // Counted afresh before each click, so the check below sees only what this click added: one
    // event when the punch is stored, none when it is refused.
    const int eventos = Cuenta("from Bitacora where ClaveConcepto = 7");
    w->dtFecha->SetDate({b.dia.Year(), b.dia.Month(), b.dia.Day()});
    w->dtHora->SetTime({8, 57, 0});
    ui.Click(*w->btnAplicar);
    guardadas += b.guarda ? 1 : 0;
    EXPECT_EQ(Punches(4), guardadas) << b.que;
    EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 7"), eventos + (b.guarda ? 1 : 0)) << b.que;
    if (b.guarda) {
      // The typed 08:57 is 8 * 60 + 57 = 537 minutes after the midnight that b.dia stands for.
      EXPECT_EQ(Dia(4, b.dia).RegistroEntrada, b.dia.AddMinutes(8 * 60 + 57)) << b.que;
    }
  }
}

TEST_F(RegistroManualTest, AKeyOutsideTheScopeIsRefusedAndTheWindowStartsOver) {
  Restringe(10);
  auto w = Abre();
  // Employee 3 exists but belongs to department 20, so the refusal comes from the scope. Key 77
  // further down does not exist at all and gets a different message.
  ui.Type(*w->edClaveEmpleado, 3);
  ui.PressEnter(*w->edClaveEmpleado);
  EXPECT_EQ(ui.MessageTexts().back(), "Usted solo puede modificar empleados del Departamento 10");
  EXPECT_EQ(w->lblClaveEmpleado->Caption(), "");
  EXPECT_EQ(w->edClaveEmpleado->IntValue(), 0);
  ui.Type(*w->edClaveEmpleado, 77);
  ui.PressEnter(*w->edClaveEmpleado);
  EXPECT_EQ(ui.MessageTexts().back(), "La clave de Empleado 77 no ha sido registrada");
  // Both refusals left the window with no employee loaded, so applying now must store nothing.
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(Cuenta("from Checadas"), 0);
  EXPECT_FALSE(w->tsPorArchivo->Visible()) << "a restricted operator does not see the terminal file tab";
}

TEST_F(RegistroManualTest, OnePunchForTheSelectedEmployeesOfTheScopedList) {
  Restringe(10);
  auto w = Abre();
  ui.Click(*w->btnRefresh);
  ASSERT_EQ(w->gcEmpleados->RowCount(), 2) << "employee 3 lies outside the scope";
  // The seeded Status 0 is shown as "Alta" in the list.
  EXPECT_EQ(ui::ValueText(w->gcEmpleados->Cell(0, 1)), "Alta");
  w->dtFechaRango->SetDate({2024, 3, 4});
  w->dtHoraRango->SetTime({9, 2, 0});
  // Clicking column 0 marks a row. Row 1 is the second one, employee 2, so employee 1 must come
  // out of the first run without a punch.
  ui.ClickCell(*w->gcEmpleados, 1, 0);
  ui.Click(*w->btnGeneraRegistros);
  EXPECT_EQ(Punches(1), 0);
  EXPECT_EQ(Dia(2, T("2024-03-04")).RegistroEntrada, T("2024-03-04 09:02"));
  EXPECT_EQ(Audit().back(), "7|Empleados Varios");
  EXPECT_EQ(w->cxChecadasRango->RowCount(), 1);
  // Marks the whole list. The second run therefore meets employee 2, who already has the 09:02
  // punch, together with employee 1, who has none: both must end with exactly one.
  ui.Toggle(*w->cxSel);
  ui.Click(*w->btnGeneraRegistros);
  EXPECT_EQ(Punches(1), 1);
  EXPECT_EQ(Punches(2), 1) << "the same minute is not registered twice";
}

TEST_F(RegistroManualTest, EachFileFormatReadsGoodFilesAndReportsBadOnesAndRecordsOutsideTheScope) {
  struct Caso {
    const char* name;
    const char* file;
    std::string text;
    int tab;  // 0 terminal file, 1 CSV (Dahua), 2 CSV (Hikvision), 3 HIKVISION export
    int restriccion;
    std::vector<int> punches;  // per employee 1, 2, 3
    std::string status;        // the start of the tab's closing status
    bool error;                // a box tells what was not read
    std::string audit;         // a file not read whole records what it stored, with the counts
  };
  // In the first case the row with -1 and the one dated 30 February are not stored, and the
  // repeated row of employee 1 counts as processed but is stored once: 2 of 4 processed, 1 punch.
  // A row with too few fields ends the reading: what came before it stays stored, and employee 3's
  // row after it in "Mal.dat" is not. A row outside the scope is only counted as refused, and the
  // reading goes on.
  const std::vector<Caso> cases{
      {"terminal bueno", "Checadas.dat",
       "  1\t2024-03-04 08:58:31\t4\t0\n2\t2024-03-04 09:01:00\t-1\t0\n1\t2024-03-04 08:58:31\t4\t0\n"
       "2\t2024-02-30 08:00:00\t1\t0\n",
       0, 0, {1, 0, 0}, "Se procesaron 2 checadas de 4 registros", false, "7|Por Archivo"},
      {"terminal malformado", "Mal.dat", "1\t2024-03-04 08:58:31\t4\t0\n2\t2024-03-04 09:00:00\n3\t2024-03-04 09:00:00\t1\t0\n",
       0, 0, {1, 0, 0}, "Se leyeron 2 registros", true, "7|Por Archivo, parcial: 1 registradas, 0 ya estaban, 0 rechazadas"},
      {"dahua bueno", "dahua.csv", "Fecha,A,B,ID\n2024-03-04 08:50:00,x,y,'1\n2024-03-04 08:51:00,x,y,2\n,x,y,0\n", 1,
       0, {1, 1, 0}, "Se procesaron 2 checadas del archivo CSV", false, "7|Por Archivo CSV"},
      {"dahua fuera de alcance", "alcance.csv", "Fecha,A,B,ID\n2024-03-04 08:50:00,x,y,1\n2024-03-04 08:51:00,x,y,3\n",
       1, 10, {1, 0, 0}, "Se leyeron 2 registros", true,
       "7|Por Archivo CSV, parcial: 1 registradas, 0 ya estaban, 1 rechazadas"},
      {"hikvision csv sin segundos", "hik.csv", "ID,A,B,Fecha\n2,x,y,04/03/2024 08:58\n", 2, 0, {0, 1, 0},
       "Se procesaron 1 checadas del archivo CSV", false, "7|Por Archivo CSV"},
      {"export hikvision con sJobNo", "export.csv",
       "sTerminal,sJobNo,x,dFecha,tHora\nX1,1,,2024-03-05,08:58:31\nX1,2,,2024-03-04,08:59:00\n", 3, 0, {1, 1, 0},
       "Se procesaron 2 checadas válidas de 2 registros en el Archivo. 0 ya estaban.", false, "7|Por Archivo"},
      {"export hikvision malformado y fuera de alcance", "exportmal.csv",
       "Clave,x,Terminal,Fecha\n3,a,T1,2024-03-04 08:59:00\n1,a,T1,2024-03-04 08:59:00\n2,a\n", 3, 10, {1, 0, 0},
       "Se leyeron 3 registros", true, "7|Por Archivo, parcial: 1 registradas, 0 ya estaban, 1 rechazadas"},
  };
  for (const Caso& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases use the same three employees and mostly the same date, so punches and day rows
    // left by one case would spoil the counts of the next.
    Sql() << "delete from Checadas";
    Sql() << "delete from Asistencia";
    Sql().commit();
    Restringe(c.restriccion);
    auto w = Abre();
    // The audit trail is not emptied between cases, so it is measured here and must grow by
    // exactly one entry, whether the file was read whole or in part.
    const auto auditBefore = Audit().size();
    ui.ClearMessages();
    const std::string path = Archivo(c.file, c.text);
    ui::Label* label = c.tab == 0 ? w->lblArchivoChecadas : c.tab == 3 ? w->lblArchivoChecadasHV
                                                                        : w->lblArchivoChecadasCSV;
    ui::Label* status = c.tab == 0 ? w->lblStatusChecadas : c.tab == 3 ? w->lblStatusChecadasHV
                                                                        : w->lblStatusChecadasCSV;
    label->SetCaption(path);
    if (c.tab == 0) w->LeeArchivoChecadas();
    if (c.tab == 1 || c.tab == 2) {
      // The two CSV layouts share one tab and one reader; the combo picks the layout, so tab 1
      // becomes item 0 (Dahua) and tab 2 item 1 (Hikvision).
      ui.Choose(*w->cbFormatoCVS, c.tab - 1);
      w->LeeArchivoCSV();
    }
    if (c.tab == 3) w->LeeArchivoHV();
    EXPECT_EQ((std::vector<int>{Punches(1), Punches(2), Punches(3)}), c.punches);
    EXPECT_EQ(status->Caption().rfind(c.status, 0), 0u) << status->Caption();
    const auto audit = Audit();
    ASSERT_EQ(audit.size(), auditBefore + 1);
    EXPECT_EQ(audit.back(), c.audit);
    const bool boxed = !ui.Messages().empty();
    EXPECT_EQ(boxed, c.error);
    // Both restricted cases contain a row of employee 3, who is outside department 10, so the
    // reason for the refusal must be in the message list.
    if (c.restriccion > 0) {
      EXPECT_NE(w->mmMensajes->Text().find("rechazada: Usted solo puede modificar empleados del Departamento 10"),
                std::string::npos)
          << w->mmMensajes->Text();
    }
  }
}

// A terminal file stored two punches per commit: a refused employee is listed
// and the others stored once; a failed commit is reported, and the file read
// again stores the rest once.
TEST_F(RegistroManualTest, ARefusedEmployeeOrAFailedCommitInAFileLeavesTheOthersStoredOnce) {
  // The section is appended to the settings already there, before any window is opened.
  Carpeta().Write("Marvek.ini", Carpeta().Read("Marvek.ini") + "[Checadas]\nPorTransaccion=2\n");
  std::string texto;
  // The hours form the outer loop, so the nine rows run 1, 2, 3, 1, 2, 3, 1, 2, 3. Taken two at a
  // time they pair employee 2 with 1 and with 3, which is what could drag the others' punches down
  // with a refused one.
  for (const char* hora : {"2024-03-04 09:00:00", "2024-03-04 18:00:00", "2024-03-05 09:00:00"})
    for (int clave : {1, 2, 3}) texto += std::to_string(clave) + "\t" + hora + "\t0\t0\n";
  const std::string path = Archivo("Lote.dat", texto);
  // Hands the window back so that the caller can still read its message list after the file has
  // been processed.
  auto lee = [&] {
    auto w = Abre();
    ui.ClearMessages();
    w->lblArchivoChecadas->SetCaption(path);
    w->LeeArchivoChecadas();
    return w;
  };
  RefusePunchesOf(Sql(), "Checadas", 2);
  auto w = lee();
  EXPECT_EQ((std::vector<int>{Punches(1), Punches(2), Punches(3)}), (std::vector<int>{3, 0, 3}));
  EXPECT_NE(w->mmMensajes->Text().find("rechazada: no se pudo registrar, consulte la bitácora"), std::string::npos);
  AcceptPunchesOf(Sql(), "Checadas", 2);

  // Employees 1 and 3 already have their punches from the first reading, so only those of employee
  // 2 are new, and their commit is the one that fails.
  FailCommitsWithPunchesOf(Sql(), "Checadas", 2);
  w = lee();
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"No se terminó de leer el archivo " + path +
                                                        ", consulte la bitácora"});
  EXPECT_EQ(Punches(2), 0);
  AcceptPunchesOf(Sql(), "Checadas", 2);
  // Third reading of the same file, now with nothing in the way: employee 2 gets the three missing
  // punches and the other two stay at three.
  w = lee();
  EXPECT_EQ((std::vector<int>{Punches(1), Punches(2), Punches(3)}), (std::vector<int>{3, 3, 3}));
  // The three hours fall on two dates, 4 and 5 March, so each employee has two day rows.
  for (int clave : {1, 2, 3}) EXPECT_EQ(Dias(clave).size(), 2u) << clave;
  // Counts the employee and time pairs stored more than once; the repeated readings must leave
  // none.
  EXPECT_EQ(Cuenta("from (select ID from Checadas group by ID, Fecha having count(*) > 1)"), 0);
}

TEST_F(RegistroManualTest, TheTerminalFileKeepsItsStationAndKindAndTheExportListsItsRecords) {
  auto w = Abre();
  // The answer is queued before the click, because the dialog opens and is answered within it. The
  // chosen path reaches the label that LeeArchivoChecadas reads.
  ui.AnswerFileDialog(Archivo("Checadas.dat", "1\t2024-03-04 08:58:31\t4\t7\n"));
  ui.Click(w->Get<ui::Button>("btnSeleccionarChecadas"));
  w->LeeArchivoChecadas();
  const auto punches = Checadas(1);
  ASSERT_EQ(punches.size(), 1u);
  EXPECT_EQ(punches[0].Fecha, T("2024-03-04 08:58:31"));
  // The third field of the row, 4, is kept as the station. Serial tells the origin: typed punches
  // carry "Registro Manual" instead.
  EXPECT_EQ(punches[0].Estacion, 4);
  EXPECT_EQ(punches[0].Serial, "Lectura de Archivo");

  // The header names sJobNo first, yet the key is taken from the second field of the row, 34, as
  // the message below shows.
  w->lblArchivoChecadasHV->SetCaption(Archivo("e.csv", "sJobNo,a\nX1,34,,2024-03-05,07:58:31\n"));
  w->LeeArchivoHV();
  ASSERT_EQ(w->cxGridHV->RowCount(), 0) << "employee 34 does not exist";
  EXPECT_NE(w->mmMensajes->Text().find("La clave de Empleado 34 no ha sido registrada"), std::string::npos);

  ui.ClearMessages();
  // Each path fails a different check and gives one message: nothing chosen, no such file, wrong
  // format. The extension is compared with its case, so ".CSV" is not accepted as ".csv".
  for (const char* path : {"", "/nonexistent/x.csv", "/tmp/X.CSV"}) {
    w->lblArchivoChecadasCSV->SetCaption(path);
    w->LeeArchivoCSV();
  }
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Seleccione un archivo válido",
                                                         "¡El archivo /nonexistent/x.csv no existe!",
                                                         "Esta opción solo acepta formato CSV"}));
}

TEST(ArchivosChecadas, CsvFieldsAndTheReadersOfEachLayout) {
  // Blanks around a quoted field are dropped, a comma inside the quotes does not split it, an
  // empty field is kept, and a doubled quote stands for one.
  EXPECT_EQ(CamposCsv(R"( "a, b" ,c,,"d""e")"), (std::vector<std::string>{"a, b", "c", "", "d\"e"}));
  std::istringstream terminal("12\t2024-03-05 07:58:31\t1\t0\n");
  const auto t = LeeArchivoTerminal(terminal);
  ASSERT_EQ(t.registros.size(), 1u);
  EXPECT_EQ(t.registros[0].ClaveEmpleado, 12);
  EXPECT_EQ(t.registros[0].Checada, T("2024-03-05 07:58:31"));
  std::istringstream sinAnio("ID,x,y,Fecha\n5,a,b,04/03\n");
  // The last two arguments are the columns of the key and of the date, counted from 1. The date
  // "04/03" has no year, so its row is listed as skipped instead of becoming a punch.
  const auto s = LeeArchivoCsv(sinAnio, FormatoCsv::Hikvision, 1, 4);
  EXPECT_TRUE(s.registros.empty());
  ASSERT_EQ(s.omitidos.size(), 1u);
  EXPECT_EQ(s.omitidos[0].rfind("Error en la fecha: ", 0), 0u);
  std::istringstream fuera("ID,Fecha\n5,2024-03-04 08:00:00\n");
  // Column 3 is asked of a file that has two, which is reported as an error of the file and not as
  // a skipped row.
  EXPECT_TRUE(LeeArchivoCsv(fuera, FormatoCsv::Dahua, 1, 3).error.has_value());
}

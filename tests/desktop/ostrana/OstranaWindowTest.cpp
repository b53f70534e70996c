// The manager's task pages driven headless on a seeded database: the grids
// and their texts, the selection boxes kept across activations, the id list,
// a run from its button with its questions, and the look-ups of the pickers.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <functional>
#include <thread>

#include "AppPath.h"
#include "Clock.h"
#include "PushDatabase.h"
#include "QueryGrid.h"
#include "SignInFixture.h"
#include "TfrmMainOstrana.h"
#include "support/TempDir.h"
#include "ui/Headless.h"

namespace marvek::push::manager {
namespace {

// Drives the manager's window without a screen, against a database seeded for each test. The
// set-up writes the settings file, commits the seed rows, then builds, logs in, shows and
// activates the window, so its first load already finds them. The tests act through the headless
// backend, which clicks, types and gives prepared answers. They check the result in the grids,
// labels and recorded messages, and for writes through a separate database connection. The tests
// start no push server, and those that expect the stopped-server warning depend on that.
class OstranaWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::PrepareProgramFolder(folder_);
    const ConnectionParams& p = db_.Params();
    // No user name goes into the file; the login is handed to the window by SetLogin below.
    folder_.Write("Marvek.ini", "[Firebird]\nDataBase=" + p.database + "\nServer=" + p.server +
                                    "\nPort=" + std::to_string(p.port) + "\n[Server]\nPort=1\n");
    // The three terminals differ in what the filters look at: 1 has ADMS 1 and a network address,
    // 2 has ADMS 0, and 3 has ADMS 1 but "USB" for an address. The push page therefore lists 1 and
    // 3, and the propagation pages list 1 alone.
    auto s = db_.Open();
    s->begin();
    *s << "DELETE FROM Terminales";
    *s << "INSERT INTO Terminales (Estacion, Descripcion, IP, Serial, ADMS, TareaADMS) VALUES (1, 'Entrada', "
          "'10.1.1.1', 'SA1', 1, 7)";
    *s << "INSERT INTO Terminales (Estacion, Descripcion, IP, Serial, ADMS, TareaADMS) VALUES (2, 'Patio', "
          "'10.1.1.2', 'SA2', 0, 5)";
    *s << "INSERT INTO Terminales (Estacion, Descripcion, IP, Serial, ADMS) VALUES (3, 'Lector', 'USB', 'SA3', 1)";
    *s << "DELETE FROM ZonasHorarias";
    *s << "INSERT INTO ZonasHorarias (ClaveZH, DescripcionZH, ZH) VALUES (8, 'Oficina', "
          "'08001700000000000000000000000000000000000000000000000000')";
    *s << "INSERT INTO ZonasHorarias (ClaveZH, DescripcionZH, ZH) VALUES (9, 'Tarde', "
          "'14002200000000000000000000000000000000000000000000000000')";
    // The window and the checks read through other connections, which see these rows only once
    // they are committed.
    s->commit();
    w_ = std::make_unique<TfrmMainOstrana>(ServerWaits{std::chrono::milliseconds(200), std::chrono::milliseconds(200),
                                                       std::chrono::milliseconds(50)});
    w_->SetLogin(p.user, p.password);
    w_->Show();
    w_->FormActivate();
  }
  // Joins a column's texts from top to bottom with a bar after each, so stations 1 and 3 give
  // "1|3|" and an empty grid gives "". The name must be a column of the grid, because the index
  // found is used unchecked.
  static std::string Column(const ui::Grid& g, const std::string& name) {
    std::string out;
    const int c = g.ColumnIndex(name);
    for (int r = 0; r < g.RowCount(); ++r) out += ui::ValueText(g.Cell(r, c)) + "|";
    return out;
  }

  // Members are destroyed in reverse order, so the window goes before the backend, the database
  // and the folder it works with. Keep it last.
  test::TempDir folder_;
  test::PushDatabase db_;
  ui::HeadlessBackend ui_;
  std::unique_ptr<TfrmMainOstrana> w_;
};

TEST_F(OstranaWindowTest, GridsListTheirRowsWithWordsForEveryTaskAndTheDayBlocks) {
  TfrmMainOstrana& w = *w_;
  EXPECT_EQ(w.pgcPrincipal->PageCount(), 8);
  EXPECT_EQ(Column(*w.grdTerminales, "Estacion"), "1|3|");
  // Station 1 was seeded with task 7 and reads as pending; station 3 has no task value and reads
  // "Sin tarea".
  EXPECT_EQ(Column(*w.grdTerminales, "TareaADMS"), "Por ejecutar Propagar Usuarios|Sin tarea|");
  // Only push terminals take queued tasks: station 2 is read through the SDK, 3 is a USB reader.
  for (const ui::Grid* g : {w.grdTerminalesZH, w.grdTerminalesPropagar, w.grdTerminalesGrupos})
    EXPECT_EQ(Column(*g, "Estacion"), "1|") << g->Name();
  // The first eight digits of ZH are Sunday's block: 08001700 is shown as 08:00-17:00 and 14002200
  // as 14:00-22:00. Monday's digits are zeros and still show as a time, not as a blank.
  EXPECT_EQ(Column(*w.grdZH, "Domingo "), "08:00-17:00|14:00-22:00|");
  EXPECT_EQ(Column(*w.grdZH, "Lunes "), "00:00-00:00|00:00-00:00|");
  // Terminals start unticked and zones start ticked. Later tests build on this: one click on a
  // terminal is enough to queue both zones.
  EXPECT_TRUE(TickedRows(*w.grdTerminalesZH).empty());
  EXPECT_EQ(TickedRows(*w.grdZH).size(), 2u);
  EXPECT_TRUE(ui_.Messages().empty()) << ui_.MessageTexts()[0];
}

// New log rows are heard once; a reload that finds the same count is silent.
TEST_F(OstranaWindowTest, TheLogSoundsOnceWhenItsRowCountChanges) {
  TfrmMainOstrana& w = *w_;
  // Adds one log row on its own connection; n becomes its NumLog, so each call needs a new number.
  auto addLog = [this](int n) {
    auto s = db_.Open();
    s->begin();
    std::tm now = Now().ToTm();
    *s << "Insert Into LogADMS (NumLog, Descripcion, TipoLog, Serial, Fecha) Values (:n, 'contacto', 1, 'SA1', :f)",
        soci::use(n, "n"), soci::use(now, "f");
    s->commit();
  };
  EXPECT_EQ(ui_.BeepCount(), 0);  // the first load found nothing new
  addLog(1);
  ui_.Click(*w.btnRefrescarLogs);
  // One row in all: the test counts on LogADMS being empty at the start, as the set-up does not
  // clear it.
  EXPECT_EQ(w.grdLogs->RowCount(), 1);
  EXPECT_EQ(ui_.BeepCount(), 1);
  ui_.Click(*w.btnRefrescarLogs);
  EXPECT_EQ(ui_.BeepCount(), 1);
  addLog(2);
  ui_.Click(*w.btnRefrescarLogs);
  EXPECT_EQ(ui_.BeepCount(), 2);
  EXPECT_EQ(w.RowLogs(), 2);
}

TEST_F(OstranaWindowTest, SelectionsSurviveActivationAndTheIdRangeFillsTheList) {
  TfrmMainOstrana& w = *w_;
  ui_.ClickCell(*w.grdTerminalesZH, 0, 0);
  ui_.Toggle(*w.chkSelZH);  // clears every zone
  ui_.ClickCell(*w.grdZH, 1, 0);
  // Activating again must not bring back the starting state, in which no terminal and both zones
  // are ticked.
  w.FormActivate();
  EXPECT_EQ(TickedRows(*w.grdTerminalesZH), std::vector<int>{0});
  EXPECT_EQ(TickedRows(*w.grdZH), std::vector<int>{1});

  ui_.ChoosePage(*w.pgcPrincipal, 2);
  ui_.Type(*w.edIdDel, 3);
  ui_.Type(*w.edIdAl, 5);
  ui_.Click(*w.btnGenerarRango);
  EXPECT_EQ(w.memIDs->Text(), "3\n4\n5\n");
  // The range includes both ends, so 3 to 5 gave three ids. A reversed range gives none and also
  // clears the ids left from the run before.
  ui_.Type(*w.edIdDel, 5);
  ui_.Type(*w.edIdAl, 3);
  ui_.Click(*w.btnGenerarRango);
  EXPECT_EQ(w.memIDs->Text(), "");
}

TEST_F(OstranaWindowTest, AStoppedServerIsAWarningOnlyForTheRunsThatReadAndTheTaskIsWrittenAllTheSame) {
  TfrmMainOstrana& w = *w_;
  constexpr const char* kWarning = "¡Para aplicar la tarea active el servidor!";
  // Punches: warned, then written to the ticked terminal's slot.
  ui_.ClickCell(*w.grdTerminales, 1, 0);
  // Row 1 is station 3, because station 2 is not in this grid.
  ui_.Click(*w.btnChecadas);
  ASSERT_EQ(ui_.MessageTexts(), std::vector<std::string>{kWarning});
  auto s = db_.Open();
  int task = 0;
  *s << "SELECT TareaADMS FROM Terminales WHERE Estacion = 3", soci::into(task);
  EXPECT_EQ(task, TareaLeerChecadas);

  // Time zones: only the run's own question, no warning.
  ui_.ClearMessages();
  ui_.ChoosePage(*w.pgcPrincipal, 4);
  ui_.ClickCell(*w.grdTerminalesZH, 0, 0);
  ui_.AnswerMessages({ui::Answer::Yes});
  ui_.Click(*w.btnPropagarZH);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].request.text.find(kWarning), std::string::npos);
  // One ticked terminal times the two zones ticked from the start makes two tasks.
  EXPECT_EQ(w.StatusBar1->PanelText(0), "Proceso concluido. Se asignaron 2 tareas.");
  s = db_.Open();  // a snapshot after the run
  int rows = -1;
  *s << "SELECT COUNT(*) FROM ZHADMSPropagar", soci::into(rows);
  EXPECT_EQ(rows, 2);
  *s << "SELECT TareaADMS FROM Terminales WHERE Estacion = 1", soci::into(task);
  // The new task replaces the 7 that station 1 was seeded with; a terminal has a single task slot.
  EXPECT_EQ(task, TareaPropagarZH);

  // A refused confirmation still writes nothing.
  ui_.ClearMessages();
  *s << "DELETE FROM ZHADMSPropagar";
  // Empties the queue for good before the second run, so that a row counted afterwards could only
  // come from the refused one.
  s->commit();
  ui_.AnswerMessages({ui::Answer::No});
  ui_.Click(*w.btnPropagarZH);
  s = db_.Open();
  *s << "SELECT COUNT(*) FROM ZHADMSPropagar", soci::into(rows);
  EXPECT_EQ(rows, 0);
}

// A run that cannot write asks nothing: it says why at once and writes nothing.
TEST_F(OstranaWindowTest, ThePropagationRunsCheckBeforeTheyAsk) {
  TfrmMainOstrana& w = *w_;
  struct Case {
    const char* name;
    int page;
    std::function<void()> prepare;
    ui::Button* button;
    const char* said;
  };
  // The cases share one window and run in this order. The first needs the terminals still
  // unticked; the second then ticks station 1 and clears the zones.
  const Case cases[] = {
      {"zones, no terminal ticked", 4, [] {}, w.btnPropagarZH, "Seleccione al menos una terminal"},
      {"zones, none ticked", 4,
       [&] {
         ui_.ClickCell(*w.grdTerminalesZH, 0, 0);
         ui_.Toggle(*w.chkSelZH);
       },
       w.btnPropagarZH, "Seleccione al menos una Zona Horaria"},
      {"groups, none in the database", 5,
       [&] {
         auto s = db_.Open();
         s->begin();
         *s << "DELETE FROM Grupos";
         s->commit();
         ui_.Click(*w.btnRefrescarTerminales);
         ui_.ClickCell(*w.grdTerminalesGrupos, 0, 0);
       },
       w.btnPropagarGrupos, "No hay Grupos de Zonas Horarias en la DB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.ChoosePage(*w.pgcPrincipal, c.page);
    c.prepare();
    // Cleared after the preparation, so that the message compared below comes from the button
    // alone.
    ui_.ClearMessages();
    ui_.Click(*c.button);
    ASSERT_EQ(ui_.MessageTexts(), std::vector<std::string>{c.said});
    EXPECT_EQ(ui_.Messages()[0].request.buttons, ui::Buttons::Ok);
  }
  auto s = db_.Open();
  // RDB$DATABASE has exactly one row, so the select returns the sum of both queues as a single
  // value.
  int rows = -1, tasks = -1;
  *s << "SELECT (SELECT COUNT(*) FROM ZHADMSPropagar) + (SELECT COUNT(*) FROM GruposADMSPropagar) FROM RDB$DATABASE",
      soci::into(rows);
  *s << "SELECT COUNT(*) FROM Terminales WHERE TareaADMS IN (9, 11)", soci::into(tasks);
  EXPECT_EQ(rows, 0);
  // The seeded tasks are 7 and 5, so a 9 or 11 found here would have been written by one of the
  // runs.
  EXPECT_EQ(tasks, 0);
}

TEST_F(OstranaWindowTest, LookUpsFillTheChosenTerminalOrSayItIsMissing) {
  TfrmMainOstrana& w = *w_;
  // Station 2 has ADMS 0 and is found all the same: this look-up is not limited to push terminals.
  w.TraeEstacionEnroll(2);
  EXPECT_EQ(w.lblEstacionEnroll->Caption(), "2");
  EXPECT_EQ(w.lblSerialEnroll->Caption(), "SA2");
  w.TraeEstacion(44);
  EXPECT_EQ(w.lblEstacion->Caption(), "");
  w.TraeEmpleado(0);
  EXPECT_EQ(ui_.MessageTexts(),
            (std::vector<std::string>{"La Estación 44 no ha sido registrada", "Seleccione un Empleado"}));
  // Enrolment without an employee is refused before anything is written.
  ui_.ClearMessages();
  ui_.ChoosePage(*w.pgcPrincipal, 6);
  ui_.Click(*w.btnIniciarEnroll);
  EXPECT_EQ(ui_.MessageTexts(), std::vector<std::string>{"Seleccione un Empleado"});
}

}  // namespace
}  // namespace marvek::push::manager

namespace marvek::push::manager {
namespace {

TEST_F(OstranaWindowTest, OnlyAnOperatorWithTheRightAndNoScopeWritesTasks) {
  auto admin = db_.Open();
  test::OperatorLogin op(*admin);
  // The first case has the right and no department and may write. The others change one thing
  // each: another right, or the same right with a department set.
  struct Case {
    int right;  // granted right, 0 none
    int departamento;
    bool written;
  } cases[] = {{45, 0, true}, {46, 0, false}, {45, 3, false}};
  for (const Case& c : cases) {
    // Gives each case its own number in a failure report: 450, 460 and 453.
    SCOPED_TRACE(c.right * 10 + c.departamento);
    {
      auto s = db_.Open();
      // The login's row is added anew for each case and the queue must start empty, or rows
      // written by the first case would be counted in the next.
      s->begin();
      *s << "DELETE FROM UsuariosSistema WHERE lower(Login) = lower('" + op.Login() + "')";
      *s << "DELETE FROM ZHADMSPropagar";
      s->commit();
    }
    std::string rights(100, '0');
    // Rights are numbered from 1 and the string from 0, so right 45 is the character at index 44.
    rights[c.right - 1] = '1';
    op.AddSystemUser(*admin, rights, c.departamento);
    ui_.ClearMessages();
    TfrmMainOstrana w(ServerWaits{std::chrono::milliseconds(200), std::chrono::milliseconds(200),
                                  std::chrono::milliseconds(50)});
    w.SetLogin(op.Login(), op.Password());
    w.Show();
    ASSERT_EQ(w.grdTerminalesZH->RowCount(), 1) << ::testing::PrintToString(ui_.MessageTexts());
    ui_.ChoosePage(*w.pgcPrincipal, 4);
    ui_.ClickCell(*w.grdTerminalesZH, 0, 0);
    ui_.AnswerMessages({ui::Answer::Yes});
    ui_.Click(*w.btnPropagarZH);
    auto s = db_.Open();
    int rows = -1;
    *s << "SELECT COUNT(*) FROM ZHADMSPropagar", soci::into(rows);
    EXPECT_EQ(rows, c.written ? 2 : 0);
    if (!c.written) { EXPECT_EQ(ui_.MessageTexts().back(), "No tiene permiso para asignar esta tarea"); }
  }
}

}  // namespace
}  // namespace marvek::push::manager

namespace marvek::push::manager {
namespace {

TEST_F(OstranaWindowTest, ThePushTerminalPageShowsTasksAsTheyChangeAndKeepsTheTicks) {
  // Replaces the fixture's window with one whose fourth wait, the interval of its watch on the
  // database, is 50 ms, so the change made below shows up soon.
  w_ = std::make_unique<TfrmMainOstrana>(ServerWaits{std::chrono::milliseconds(200), std::chrono::milliseconds(200),
                                                     std::chrono::milliseconds(50), std::chrono::milliseconds(50)});
  TfrmMainOstrana& w = *w_;
  w.SetLogin(db_.Params().user, db_.Params().password);
  w.Show();
  w.FormActivate();
  ui_.ChoosePage(*w.pgcPrincipal, 1);
  ui_.ClickCell(*w.grdTerminales, 1, 0);
  // A run shows its task at once.
  ui_.AnswerMessages({ui::Answer::Yes});
  ui_.Click(*w.btnChecadas);
  EXPECT_EQ(Column(*w.grdTerminales, "TareaADMS"), "Por ejecutar Propagar Usuarios|Por ejecutar Lectura de Registros|");
  // The push server takes the task: the page shows it without a refresh.
  ui_.ChoosePage(*w.pgcPrincipal, 1);
  {
    auto s = db_.Open();
    *s << "UPDATE Terminales SET TareaADMS = 2 WHERE Estacion = 3";
  }
  const std::string done = "Por ejecutar Propagar Usuarios|Se ejecutó: Lectura de Registros|";
  // Waits up to about five seconds (100 rounds of 50 ms). The messages must be processed in each
  // round, since sleeping alone would not let the window do its timed work.
  for (int i = 0; i < 100 && Column(*w.grdTerminales, "TareaADMS") != done; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ui_.ProcessMessages();
  }
  EXPECT_EQ(Column(*w.grdTerminales, "TareaADMS"), done);
  // The rows were reloaded with new texts, yet station 3 keeps its tick.
  EXPECT_EQ(TickedRows(*w.grdTerminales), std::vector<int>{1});
}

TEST_F(OstranaWindowTest, TheTerminalPickerHandsItsChoiceToThePageThatOpenedIt) {
  TfrmMainOstrana& w = *w_;
  ui_.ChoosePage(*w.pgcPrincipal, 2);
  // Set before the click, because the picker is modal and the click does not return until it is
  // closed.
  ui_.OnModal([this](ui::Form& picker) {
    auto& grid = picker.Get<ui::Grid>("grdEstaciones");
    // The push terminals alone: station 2 could never take the task.
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(ui::ValueToInt(grid.Cell(1, 0)), 3);
    EXPECT_EQ(grid.ColumnIndex("Password"), -1);  // the terminals' keys are not listed
    ui_.DoubleClickRow(grid, 1);
  });
  ui_.Click(*w.btnSeleccionarEstacion);
  EXPECT_EQ(w.lblEstacion->Caption(), "3");
  EXPECT_EQ(w.lblSerial->Caption(), "SA3");
  // The enrolment page has a terminal label of its own, which a choice made for this page leaves
  // empty.
  EXPECT_EQ(w.lblEstacionEnroll->Caption(), "");
  // With the chosen terminal, the id list is queued for it.
  ui_.Type(*w.memIDs, "5\nx\n0\n7\n");
  ui_.Click(*w.btnIniciarLectura);
  EXPECT_EQ(ui_.MessageTexts().back(), "¡Para aplicar la tarea active el servidor!");
  // Of the four lines typed, "x" is not a number and 0 is not accepted as an id, which leaves 5
  // and 7: two users.
  EXPECT_EQ(w.StatusBar1->PanelText(0), "Proceso concluido. Se asignaron una tarea para 2 usurios.");
}

}  // namespace
}  // namespace marvek::push::manager

// Access control on emulated terminals: a door opened by hand (the
// terminal's unlock log shows it, the audit trail records it), refused by a
// terminal whose key the registry does not hold, by a key that is not a
// number and by a terminal without access control; and the access profiles
// propagated to several terminals of which some refuse, push terminals
// getting the users queued instead.
#include <gtest/gtest.h>

#include "AccessFixture.h"
#include "MarvekManual.h"
#include "PropagarMarvek.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;
namespace emu = marvek::zkem::emulator;

namespace {

// Opens the door window with its waiting replaced by a recorder, so the tests can check how long
// it would have waited without spending the time.
class DoorTest : public AccessTest {
protected:
  std::unique_ptr<TfrmMarvekManual> Open() {
    auto w = Shown(std::make_unique<TfrmMarvekManual>(host));
    // Must be set before a door is clicked, or the window would really wait while it is open. The
    // recorder writes to the fixture, which outlives the window.
    w->Espera = [this](int seconds) { waited.push_back(seconds); };
    return w;
  }
  // The seconds of each wait asked for, in order; empty means that no opening got as far as
  // waiting.
  std::vector<int> waited;
};

TEST_F(DoorTest, AnOpeningReachesTheTerminalsUnlockLogAndTheAuditTrail) {
  auto& door = AddTerminal(1, Emulated("127.0.73.30", true), "2468");
  // The emulator compares a number while the registry holds the text "2468", so the opening works
  // only if the text is converted.
  door.With([](emu::TerminalState& s) { s.commKey = 2468; });
  AddZone(3, "Entrada", {1});
  auto w = Open();
  ASSERT_EQ(w->gcZonasMarvek->RowCount(), 1);
  EXPECT_EQ(ui::ValueText(w->gcZonasMarvek->Cell(0, TfrmMarvekManual::kPuerta)), "Abrir");
  // The corrected second must show up everywhere: in the unlock log, the edit box, the wait and
  // the audit text.
  ui.Type(*w->edDelay, 0);  // below one second opens for one
  ui.ClickCell(*w->gcZonasMarvek, 0, TfrmMarvekManual::kPuerta);

  const auto s = door.Snapshot();
  ASSERT_EQ(s.unlockLog.size(), 1u);
  EXPECT_EQ(s.unlockLog[0].delay, 1);
  EXPECT_EQ(w->edDelay->IntValue(), 1);
  EXPECT_EQ(waited, std::vector<int>{1});
  // An opening must leave the terminal enabled for its users.
  EXPECT_TRUE(s.deviceEnabled);
  EXPECT_EQ(w->pnlStatus->Caption(), "Se envió la señal de apertura a 127.0.73.30");
  EXPECT_EQ(statuses.back(), "Operación concluida");
  EXPECT_EQ(Count("from Bitacora where ClaveConcepto = 48 and Referencia = 'Abrió la puerta de la estación 1 por 1 "
                  "seg.'"),
            1);
}

// Three refusals at different points: the terminal rejects the key, the key is rejected before
// connecting, and the connected terminal turns out to have no access control.
TEST_F(DoorTest, RefusedOpeningsSendNothingAndAreLogged) {
  auto locked = Emulated("127.0.73.31", false);
  locked.commKey = 4321;
  auto& wrongKey = AddTerminal(1, locked, "1234");
  auto& letters = AddTerminal(2, Emulated("127.0.73.32", false), "12ab");
  auto noAccess = Emulated("127.0.73.33", false);
  noAccess.acFun = 0;
  auto& plain = AddTerminal(3, noAccess);
  // The cases below take the grid's rows 0, 1 and 2 to be stations 1, 2 and 3.
  AddZone(3, "Entrada", {1, 2, 3});
  auto w = Open();
  struct Case {
    int row;
    emu::TerminalEmulator* terminal;
    std::string status;
    // Tells where the refusal happened: 1 when the terminal was contacted first, 0 when the window
    // gave up before connecting, as with "12ab".
    int connections;
  } cases[] = {
      {0, &wrongKey, "Terminal protegida por password de seguridad", 1},
      {1, &letters, "La clave de comunicación de la terminal no es un número; no se envió la señal", 0},
      {2, &plain, "La terminal no soporta Apertura de Puertas", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Cleared for each case, so the check after the loop sees only what the last case left. The
    // terminal without access control must therefore stay last.
    statuses.clear();
    // The focus moves along with the click, so the focused row and the clicked row name the same
    // terminal.
    w->gcZonasMarvek->SetFocusedRow(c.row);
    ui.ClickCell(*w->gcZonasMarvek, c.row, TfrmMarvekManual::kPuerta);
    EXPECT_EQ(w->pnlStatus->Caption(), c.status);
    EXPECT_TRUE(c.terminal->Snapshot().unlockLog.empty());
    EXPECT_EQ(c.terminal->Snapshot().connectionCount, c.connections);
  }
  EXPECT_TRUE(statuses.empty());  // a terminal without access control leaves the main window's text alone
  // No door opened, so there was nothing to wait for.
  EXPECT_TRUE(waited.empty());
  EXPECT_NE(Bitacora().find("|Marvek Manual|Terminal protegida por password de seguridad|1|127.0.73.31"),
            std::string::npos);
  EXPECT_NE(Bitacora().find("|Marvek Manual|La clave de comunicación de la terminal no es un número"),
            std::string::npos);
  // Refusals go to the text log alone; the audit table records only doors that were opened.
  EXPECT_EQ(Count("from Bitacora where ClaveConcepto = 48"), 0);
}

// Four users and a terminal that holds three of them, so that one run can meet a written profile,
// a profile of the other kind, a user out of scope and a user missing from the terminal.
class PropagationTest : public AccessTest {
protected:
  // Users 601, 602 and 604 are in department 1 and 603 in department 2. 601 and 603 have zones of
  // their own, while 602 takes them from group 3.
  PropagationTest() {
    AddEmployee(601, 1);
    AddEmployee(602, 1);
    AddEmployee(603, 2);
    AddEmployee(604, 1);
    Exec("update UsuariosTerminal set ClaveZH1 = 5 where ID = 601");
    Exec("update UsuariosTerminal set MarvekPorGrupo = 1, ClaveGrupo = 3 where ID = 602");
    Exec("update UsuariosTerminal set ClaveZH1 = 2, ClaveZH2 = 4 where ID = 603");
    Exec("insert into Grupos (ClaveGrupo, DescripcionGrupo) values (3, 'Turno mixto')");
  }
  // A terminal that holds the users 601 to 603 (604 is not on it).
  emu::TerminalState WithUsers(const std::string& address) {
    auto s = Emulated(address, false);
    // The emulator's own users are dropped, so 601 to 603 are the only ones on it.
    s.users.clear();
    for (std::uint16_t uid = 1; uid <= 3; ++uid)
      s.users.push_back({{uid, std::to_string(600 + uid), "U", "", 0, true, 0, 1}, false, 0, 0, 0});
    return s;
  }
  // An unlisted station gives "?", which makes the comparison fail readably instead of reading a
  // row that does not exist.
  static std::string StatusOf(const TerminalBatch& batch, int estacion) {
    const int row = batch.gcTerminales->FindRow(TerminalBatch::kEstacion, static_cast<long long>(estacion));
    return row < 0 ? "?" : ui::ValueText(batch.gcTerminales->Cell(row, TerminalBatch::kStatus));
  }
  // The result points into the given state. A temporary snapshot can be passed only when the user
  // is read within the same expression.
  static const emu::EmulatedUser& User(const emu::TerminalState& s, const std::string& id) {
    for (const auto& u : s.users)
      if (u.enrollNumber == id) return u;
    // Throwing fails the test at once, so a missing user cannot pass for one without zones.
    throw std::runtime_error("sin usuario " + id);
  }
};

TEST_F(PropagationTest, EachTerminalGetsItsResultAndOnlyTheWindowsProfilesAreWritten) {
  auto& ok = AddTerminal(1, WithUsers("127.0.73.40"));
  auto locked = WithUsers("127.0.73.41");
  locked.commKey = 4321;
  auto& refusing = AddTerminal(2, locked, "1234");
  auto bare = WithUsers("127.0.73.42");
  bare.acFun = 0;
  AddTerminal(3, bare);
  // Registered but not listed: the window shows three of the four terminals.
  Register(4, "USB", 0);
  // Set before the window is built, because its list is loaded for this scope: four users less 603
  // leaves three rows.
  state.gClaveDepartamento = 1;  // user 603 is outside the operator's scope

  auto w = Shown(std::make_unique<TfrmPropagarMarvekPersonal>(host));
  EXPECT_EQ(w->gcUsuarios->RowCount(), 3);
  EXPECT_EQ(w->batch.gcTerminales->RowCount(), 3);
  ui.Toggle(*w->batch.cbSelTerminales);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizarTerminales);

  // One user's failure does not stop the others: 601 is written, and the missing 604 only adds the
  // note to the result.
  EXPECT_EQ(StatusOf(w->batch, 1), "Actualizada (hubo errores, consulte la bitácora)");  // 604 is not on it
  EXPECT_EQ(StatusOf(w->batch, 2), "Terminal protegida por password");
  EXPECT_EQ(StatusOf(w->batch, 3), "Esta terminal no soporta Zonas Horarias");
  const auto s = ok.Snapshot();
  EXPECT_TRUE(User(s, "601").ownZones);
  EXPECT_EQ(User(s, "601").tz1, 5);
  EXPECT_FALSE(User(s, "602").ownZones);  // a group profile is the other window's
  EXPECT_FALSE(User(s, "603").ownZones);  // outside the scope: never listed
  // The wrong key stopped this terminal before any profile was sent.
  EXPECT_FALSE(User(refusing.Snapshot(), "601").ownZones);
  EXPECT_EQ(w->batch.pnlStatus->Caption(), "Proceso concluido");
  // One audit row covers the run, although only one of three terminals was updated.
  EXPECT_EQ(Count("from Bitacora where ClaveConcepto = 62"), 1);
  EXPECT_NE(Bitacora().find("|Propagar Perfil de Marvek Personal|Error al aplicar la ZH|1|127.0.73.40"),
            std::string::npos);
}

TEST_F(PropagationTest, TheGroupWindowWritesGroupsAndQueuesPushTerminals) {
  auto& ok = AddTerminal(1, WithUsers("127.0.73.45"));
  // The last argument makes it a push terminal. Its serial is set separately because the queue's
  // rows carry it.
  Register(7, "127.0.73.47", 4370, "", 1);
  Exec("update Terminales set Serial = 'PUSH0007' where Estacion = 7");

  auto w = Shown(std::make_unique<TfrmPropagarMarvekGrupo>(host));
  // Without a scope all four users are listed, whatever kind of profile they have; the kind
  // matters only at writing.
  EXPECT_EQ(w->gcUsuarios->RowCount(), 4);
  ui.Toggle(*w->batch.cbSelTerminales);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizarTerminales);

  // No note of errors here: 602 is the only user with a group profile and is on the terminal, so
  // the missing 604 is never tried.
  EXPECT_EQ(StatusOf(w->batch, 1), "Actualizada");
  EXPECT_EQ(User(ok.Snapshot(), "602").group, 3);
  EXPECT_EQ(StatusOf(w->batch, 7), "En cola para ADMS: 1 usuarios");
  EXPECT_EQ(Count("from UsersADMSPropagar where Serial = 'PUSH0007' and ID = 602"), 1);
  // Together with the count before it, this proves that 602 is the only user queued.
  EXPECT_EQ(Count("from UsersADMSPropagar"), 1);
  EXPECT_EQ(Count("from Terminales where Estacion = 7 and TareaADMS = 7"), 1);
  EXPECT_EQ(Count("from Bitacora where ClaveConcepto = 63"), 1);
}

}  // namespace

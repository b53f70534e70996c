// The tasks that the access windows queue for push terminals, delivered by
// the real push server binary to an HTTP client on 127.0.0.1 that plays the
// terminal: the user put into a zone, then the user taken out, and the group
// profile propagated, each as the terminal's next poll hands it out.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include "AsignarEmpleadosZA.h"
#include "MainState.h"
#include "PropagarMarvek.h"
#include "PushTerminal.h"
#include "Tables.h"
#include "Text.h"
#include "ZkHost.h"
#include "support/Catalog.h"
#include "support/TempDir.h"
#include "ui/Headless.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;

namespace {

// Runs the access windows and the push server on one database and checks that what a window queues
// comes out in the terminal's reply to its next poll. NoBoxes serves MainState: an error fails the
// test and a question is answered No, while questions from the windows are answered through the
// headless backend. The fixture enrols terminal 21 and user 88, then connects the state with the
// suite's own connection parameters, so that windows and server see the same rows.
class NoBoxes : public MessageBoxes {
public:
  void Error(const std::string&, const std::string& text) override { ADD_FAILURE() << text; }
  void Information(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

// The order of the members matters: state_ is built on boxes_ and host_ on state_, and destruction
// runs the other way, so each outlives what refers to it.
class AccessPushTest : public ::testing::Test {
protected:
  AccessPushTest() {
    PrepareProgramFolder(folder_);
    // Names are compared in upper case, and only the tables not yet there are created, before the
    // inserts below need them.
    const auto tables = CatalogTables(*suite_.Db().Open());
    for (const char* t : {"ZonasMarvek", "ZonasTerminal", "ZAUsuario", "TareasADMS"})
      if (!tables.count(ToUpperAscii(t))) suite_.Exec(schema::CreateTableDdl(schema::Table(t)));
    suite_.AddPushTerminal(21, kSerial, "2.4.1");
    suite_.Exec("UPDATE Terminales SET ADMS = 1 WHERE Estacion = 21");
    suite_.Exec("INSERT INTO Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status) "
                "VALUES (88, 'Rosa', 'Gil', 'Sol', 0)");
    suite_.Exec("INSERT INTO UsuariosTerminal (ID, Nombre, Password, ClaveRol, RFID, ClaveGrupo, MarvekPorGrupo) "
                "VALUES (88, 'Rosa Gil', '', 0, '', 4, 1)");
    suite_.Exec("INSERT INTO Grupos (ClaveGrupo, DescripcionGrupo) VALUES (4, 'Planta')");
    suite_.Exec("INSERT INTO ZonasMarvek (ClaveZA, DescripcionZonaMarvek) VALUES (2, 'Planta')");
    // This row ties terminal 21 to zone 2, so putting user 88 into the zone concerns that
    // terminal.
    suite_.Exec("INSERT INTO ZonasTerminal (ClaveZA, Estacion) VALUES (2, 21)");
    const ConnectionParams& p = suite_.Db().Params();
    state_.gServer = p.server;
    state_.gDataBase = p.database;
    state_.gPort = p.port;
    state_.gLogin = p.user;
    state_.gPassword = p.password;
    state_.ConnectDB();
  }
  static constexpr const char* kSerial = "ACCPUSH021";
  // The exact command for the user inserted above, with tabs between the fields: PIN, Name and Grp
  // come from the ID, name and group 4 of the record. The newline belongs to the command, so it
  // can be appended straight to the reply's header.
  const std::string kUserLine = "C:188:DATA UPDATE USERINFO PIN=88\tName=Rosa Gil\tPri=0\tPasswd=\tCard=\tGrp=4\t"
                                "TZ=0001000000000000\n";

  TempDir folder_;
  PushTerminalSuite suite_;
  ui::HeadlessBackend ui_;
  NoBoxes boxes_;
  MainState state_{boxes_};
  ZkHost host_{state_, {}};
};

TEST_F(AccessPushTest, ZoneMembershipsReachThePushTerminalAtItsNextPoll) {
  auto w = std::make_unique<TfrmAsignarEmpleadosZA>(host_);
  w->Show();
  // The employee must be listed outside the zone before row 0 can be clicked.
  ASSERT_EQ(w->zona.gcOthers->RowCount(), 1);
  ui_.ClickCell(*w->zona.gcOthers, 0, 0);
  ui_.Click(*w->zona.btnPoner);
  EXPECT_EQ(suite_.Poll(kSerial), "OK\ntransaction=1\n" + kUserLine);
  EXPECT_EQ(suite_.Count("SELECT COUNT(*) FROM UsersADMSPropagar"), 0);
  EXPECT_EQ(suite_.Poll(kSerial), "OK\ntransaction=1\n");  // handed out once

  // Poner has moved the employee to the members' grid, so the mark is now set there.
  ui_.ClickCell(*w->zona.gcMembers, 0, 0);
  ui_.Click(*w->zona.btnQuitar);
  EXPECT_EQ(suite_.Poll(kSerial), "OK\ntransaction=1\nC:188:DATA DELETE USERINFO PIN=88\n");
  // One row for putting the user in and one for taking the user out: tasks stay in the table after
  // delivery, although each is handed out once.
  EXPECT_EQ(suite_.Count("SELECT COUNT(*) FROM TareasADMS WHERE ClaveEmpleado = 88"), 2);
}

TEST_F(AccessPushTest, AGroupProfilePropagatedToAPushTerminalIsSentWithTheUser) {
  auto w = std::make_unique<TfrmPropagarMarvekGrupo>(host_);
  w->Show();
  ui_.Toggle(*w->batch.cbSelTerminales);
  // Queued before the click that asks; without the Yes the propagation would not be confirmed.
  ui_.AnswerMessages({ui::Answer::Yes});
  ui_.Click(*w->btnActualizarTerminales);
  // The line equals the one sent for the zone membership, because the whole user record travels
  // with the group and not the group alone.
  EXPECT_EQ(suite_.Poll(kSerial), "OK\ntransaction=1\n" + kUserLine);
}

}  // namespace

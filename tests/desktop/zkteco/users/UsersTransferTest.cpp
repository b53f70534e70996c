// Users between the terminal user record and emulated terminals on
// 127.0.73.4x-6x: users read with cards, passwords, fingers and faces and
// stored for employees only, without touching what the terminal does not
// give; users written with cards, fingers of each algorithm and faces to
// both terminal kinds, a refusing terminal reported as an error; the users
// stored on a terminal enabled, disabled, given a role and deleted on the
// terminal the list was read from. Passwords never show in a grid.
#include <soci/soci.h>

#include "EnrolmentSide.h"
#include "EscribirUserInfo.h"
#include "LeerUserInfo.h"
#include "StoredUsersGrid.h"
#include "TCZKEM.h"
#include "TerminalUser.h"
#include "TerminalUserRecord.h"
#include "TickList.h"
#include "UsuariosTerminal.h"
#include "ZkProtocol.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;
namespace emu = marvek::zkem::emulator;

namespace {

// Runs the windows that read users from a terminal, write them to terminals and manage those
// stored on one, and compares grids, database columns and emulator snapshots after each click.
// Each test shapes the emulator states before AddTerminal and fills the employee and user tables
// before its window opens. The running emulators are then found in terminals by station number.
// User and Sample build the data on the terminal side, AddRecord and SetColumn the stored side,
// and Column reads the latter back.
emu::EmulatedUser User(std::uint16_t uid, const std::string& number, const std::string& name,
                       const std::string& password, int privilege, bool enabled = true, std::uint32_t card = 0) {
  return {{uid, number, name, password, privilege, enabled, card, 1}, false, 0, 0, 0};
}

// The same id and finger give the same text each time, so a test can compute the expected template
// again instead of keeping a copy.
std::string Sample(int id, int finger) { return zkem::TemplateText(emu::SampleTemplate(std::to_string(id), finger)); }

class UsersTransferTest : public ZktecoTest {
protected:
  UsersTransferTest() { AgregaColumnasDeActualizacion(Sql(), {"UsuariosTerminal"}); }
  // Status 0 is an employee in service; 2 marks one who has left and is not offered for writing.
  void AddEmployee(int clave, int status = 0) {
    Sql() << "insert into Empleados (ClaveEmpleado, Nombre, Status) values (:c, 'Empleado', :s)", soci::use(clave),
        soci::use(status);
    Sql().commit();
  }
  // Role 1, department 3 and time zone 2 are fixed and not 0, so a save that resets a field the
  // terminal does not give can be seen.
  void AddRecord(int id, const std::string& nombre, const std::string& password, const std::string& rfid) {
    Sql() << "insert into UsuariosTerminal (ID, Nombre, Password, ClaveRol, ClaveDepartamento, RFID, FotoActiva, "
             "ClaveZH1) values (:id, :n, :p, 1, 3, :r, 1, 2)",
        soci::use(id), soci::use(nombre), soci::use(password), soci::use(rfid);
    Sql().commit();
  }
  // The column name is joined into the statement because SQL cannot bind a name; the value is
  // bound. Finger columns are named by algorithm and finger: Template93 is finger 3 of algorithm
  // 9, Template105 finger 5 of algorithm 10.
  void SetColumn(int id, const std::string& column, const std::string& value) {
    Sql() << "update UsuariosTerminal set " + column + " = :v where ID = :id", soci::use(value), soci::use(id);
    Sql().commit();
  }
  // Takes any SQL expression, not just a name, so several columns can be joined with || and
  // compared at once; a single null among them makes the whole result null.
  std::string Column(int id, const std::string& column) {
    return Text("select " + column + " from UsuariosTerminal where ID = " + std::to_string(id));
  }
  // Looks at each cell, whatever its column. The password given must not be empty, or blank cells
  // would match it.
  static void ExpectNoPasswordShown(const ui::Grid& grid, const std::string& password) {
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int column = 0; column < grid.ColumnCount(); ++column)
        EXPECT_NE(ui::ValueText(grid.Cell(row, column)), password) << grid.Name() << " " << row << "," << column;
  }
  // Looks the row up by user id, so a check does not depend on the order of the list.
  static std::string StatusOf(const TerminalUserList& list, int id) {
    for (int row = 0; row < list.Rows(); ++row)
      if (list.Id(row) == id) return list.Text(row, list.kStatusProceso);
    return "(no está)";
  }
};

TEST_F(UsersTransferTest, ReadUsersAreStoredForEmployeesAndWhatTheTerminalLacksIsKept) {
  auto s = Emulated("127.0.73.40", true);
  // The four cover the cases: 1 and 26 are no employees, 25 is an employee without a record and 27
  // one whose record exists. User 27 also has no fingers and no face on the terminal.
  s.users = {User(1, "1", "Administrador", "", 3), User(2, "25", "Ana Torres", "9911", 0, true, 12345),
             User(3, "26", "Sin Empleado", "", 0), User(4, "27", "Rol Raro", "4321", 2, false)};
  s.templates.push_back({"25", 0, 1, emu::SampleTemplate("25", 0)});
  s.templates.push_back({"25", 1, 1, emu::SampleTemplate("25", 1)});
  emu::EnrolFace(s, "25");
  AddTerminal(1, s);
  auto other = Emulated("127.0.73.41", false);
  AddTerminal(2, other);
  for (int id : {25, 27}) AddEmployee(id);
  AddRecord(27, "Antes", "", "");
  // One column of each algorithm is filled for a user without fingers on the terminal, to show
  // which of them a finger save may clear.
  SetColumn(27, "Template90", "M\r\nF\r\nS\r\nV\r\nDEDO0");
  SetColumn(27, "Template105", "M\r\nF\r\nS\r\nV\r\nDEDO5");
  SetColumn(27, "TemplateFace", "cara guardada");

  auto w = Shown(std::make_unique<TfrmLeerUserInfo>(host));
  w->TraeEstacion(1);
  ui.Click(*w->btnLeerTerminal);
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "Lectura de registros concluida");
  ASSERT_EQ(w->lista->Rows(), 4);
  EXPECT_EQ(w->lista->Id(1), 25);
  EXPECT_EQ(w->lista->Text(1, w->lista->kRFID), "12345");
  // Privilege 2 reads as Supervisor and a disabled user as Baja.
  EXPECT_EQ(w->lista->Text(3, w->lista->kRol), "Supervisor");
  EXPECT_EQ(w->lista->Text(3, w->lista->kStatusUsuario), "Baja");
  ExpectNoPasswordShown(*w->gcUsuariosTerminal, "9911");
  EXPECT_TRUE(terminals[1]->Snapshot().deviceEnabled);

  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizarDatos);
  // Users 25 and 27 count; the two without an employee are marked in the list and left out of the
  // number.
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "Datos actualizados. 2 registros Procesados");
  EXPECT_EQ(StatusOf(*w->lista, 1), "Error: El empleado no ha sido dado de alta");
  EXPECT_EQ(StatusOf(*w->lista, 25), "Actualizado");
  // A new record gets department 0, as the terminal knows nothing of departments.
  EXPECT_EQ(Column(25, "Nombre || '|' || Password || '|' || ClaveRol || '|' || RFID || '|' || ClaveDepartamento"),
            "Ana Torres|9911|0|12345|0");
  // An existing record keeps its department and access profile.
  EXPECT_EQ(Column(27, "Nombre || '|' || Password || '|' || ClaveRol || '|' || ClaveDepartamento || '|' || ClaveZH1"),
            "Rol Raro|4321|2|3|2");
  EXPECT_EQ(Cuenta("from UsuariosTerminal where ID in (1, 26)"), 0);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 57 and Referencia = 'Leyó Datos  IP: 127.0.73.40 Serial: "
                   "EMUTFT0001'"),
            1);
  ExpectNoPasswordShown(*w->gcUsuarios, "9911");
  ExpectNoPasswordShown(*w->gcUsuarios, "4321");

  // Fingers mirror the terminal in the columns of its algorithm (10).
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizaHuellas);
  // User 27 counts too: having no finger on the terminal is a result to store, and it empties
  // Template105.
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "Huellas actualizadas. 2 registros Procesados");
  const std::string header = "EMU-TFT\r\n";
  EXPECT_EQ(Column(25, "Template100").rfind(header, 0), 0u);
  EXPECT_NE(Column(25, "Template100").find(Sample(25, 0)), std::string::npos);
  EXPECT_NE(Column(25, "Template101").find(Sample(25, 1)), std::string::npos);
  EXPECT_EQ(Column(25, "Template102"), "");
  EXPECT_EQ(Column(27, "Template105"), "");
  EXPECT_EQ(Column(27, "Template90"), "M\r\nF\r\nS\r\nV\r\nDEDO0");
  EXPECT_TRUE(terminals[1]->Snapshot().deviceEnabled);

  // A face comes only for the user who has one on the terminal.
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizaRostros);
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "Rostros actualizados. 1 registros Procesados");
  EXPECT_NE(Column(25, "TemplateFace").find(zkem::TemplateText(emu::SampleFace("25")).substr(0, 200)),
            std::string::npos);
  // Unlike a missing finger, a missing face clears nothing: the row is marked and the stored face
  // stays.
  EXPECT_EQ(StatusOf(*w->lista, 27), "Sin rostro en la terminal");
  EXPECT_EQ(Column(27, "TemplateFace"), "cara guardada");

  // Another terminal chosen: nothing of the first terminal's list is left to store.
  ui.OnModal([this](ui::Form& picker) {
    auto& grid = picker.Get<ui::Grid>("gcTerminales");
    ui.DoubleClickRow(grid, grid.FindRow(0, ui::Value(2LL)));
  });
  ui.Click(*w->terminal.btnSeleccionaEstaciones);
  EXPECT_EQ(w->lista->Rows(), 0);
  // The flag that the data was saved belongs to the old list and must go with it, or faces could
  // be stored for users read from another terminal.
  EXPECT_FALSE(w->bActualizoDatos);
  ui.Click(*w->btnActualizaRostros);
  EXPECT_EQ(ui.MessageTexts().back(), "No hay registros por procesar");
}

TEST_F(UsersTransferTest, UsersReachBothTerminalKindsAndARefusingTerminalIsAnError) {
  for (int id : {30, 32}) AddEmployee(id);
  AddEmployee(31, 2);
  AddRecord(30, "Carlos Ruiz", "123", "777");
  AddRecord(31, "De Baja", "", "");
  AddRecord(32, "Nombre Demasiado Largo Para La Terminal", "", "");
  const StoredTemplate device{{"EMU", "Ver 6.60", "S1", "6.2"}, ""};
  auto stored = [&](int id, int finger) {
    // Works on a copy, so device stays free of template text and can serve each finger and the
    // face.
    StoredTemplate t = device;
    t.templateText = Sample(id, finger);
    return StoredTemplateText(t);
  };
  SetColumn(30, "Template100", stored(30, 0));
  SetColumn(30, "Template93", stored(30, 3));
  SetColumn(32, "Template101", Sample(32, 1));  // stored without the device lines: not written
  StoredTemplate face = device;
  face.templateText = zkem::TemplateText(emu::SampleFace("30"));
  WriteFace(Sql(), 30, StoredTemplateText(face));
  Sql().commit();

  auto colour = Emulated("127.0.73.50", true);
  // The example users are removed, so the two found later are those the batch wrote.
  colour.users.clear();
  AddTerminal(1, colour);
  auto mono = Emulated("127.0.73.51", false);
  mono.algorithm = 9;
  mono.users.clear();
  AddTerminal(2, mono);
  auto refusing = Emulated("127.0.73.52", true);
  // Refuses the user write alone; the terminal still connects and answers, so the error has to
  // come from the single users.
  refusing.faults.refusedCommands.insert(zkem::cmd::kUserWrq);
  AddTerminal(3, refusing);

  auto w = Shown(std::make_unique<TfrmEscribirUserInfo>(host));
  ASSERT_EQ(w->gcUsuarios->RowCount(), 2);  // the employee in "Baja" is left out
  ExpectNoPasswordShown(*w->gcUsuarios, "123");
  SetAllTicks(*w->batch.gcTerminales, true);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnActualizarTerminales);
  auto status = [&](int estacion) {
    const int row = w->batch.gcTerminales->FindRow(TerminalBatch::kEstacion, static_cast<long long>(estacion));
    return ui::ValueText(w->batch.gcTerminales->Cell(row, TerminalBatch::kStatus));
  };
  EXPECT_EQ(status(1), "Actualizada");
  EXPECT_EQ(status(2), "Actualizada");
  // Each refused user is named with its own code, so the second is tried although the first
  // failed.
  EXPECT_EQ(status(3), "Error: la terminal rechazó Usuario 30 (Código de Error: -1), Usuario 32 (Código de Error: -1)");
  // One event covers the whole batch of three terminals, the failing one included.
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 56"), 1);

  const auto c = terminals[1]->Snapshot();
  // Asserted, because the checks below index both users.
  ASSERT_EQ(c.users.size(), 2u);
  EXPECT_EQ(c.users[0].name, "Carlos Ruiz");
  EXPECT_EQ(c.users[0].password, "123");
  EXPECT_EQ(c.users[0].privilege, 1);
  EXPECT_EQ(c.users[0].card, 777u);
  EXPECT_EQ(c.users[1].name, std::string("Nombre Demasiado Largo Para La Terminal").substr(0, 23));
  // Tells whether a template for this user and finger is there, not whether its data is right.
  auto holds = [](const emu::TerminalState& st, const std::string& id, int finger) {
    for (const auto& t : st.templates)
      if (t.enrollNumber == id && t.finger == finger) return true;
    return false;
  };
  EXPECT_TRUE(holds(c, "30", 0));   // algorithm 10: Template100
  EXPECT_FALSE(holds(c, "30", 3));  // Template93 is for algorithm 9
  EXPECT_FALSE(holds(c, "32", 1));
  EXPECT_TRUE(holds(c, "30", 50));  // the face
  const auto m = terminals[2]->Snapshot();
  EXPECT_TRUE(holds(m, "30", 3));
  EXPECT_FALSE(holds(m, "30", 0));
  EXPECT_FALSE(holds(m, "30", 50));
  // Terminal 3 as well: a refusal must not leave a terminal disabled for its users.
  for (int e : {1, 2, 3}) EXPECT_TRUE(terminals[e]->Snapshot().deviceEnabled) << e;
}

TEST_F(UsersTransferTest, StoredUsersChangeOnlyOnTheTerminalTheListWasReadFrom) {
  auto s = Emulated("127.0.73.60", true);
  s.users = {User(1, "10", "Activa", "55", 0), User(2, "11", "Deshabilitada", "", 2, false),
             User(3, "12", "Para Borrar", "", 0)};
  AddTerminal(1, s);
  auto second = Emulated("127.0.73.61", true);
  // Numbers 10 and 12 exist on both terminals under other names, so an old list used against the
  // wrong terminal would find users to change there.
  second.users = {User(1, "10", "Otra Terminal", "", 0), User(2, "12", "Se Queda", "", 0)};
  AddTerminal(2, second);

  auto w = Shown(std::make_unique<TfrmUsuariosTerminal>(host));
  w->TraeEstacion(1);
  ui.Click(*w->btnLeerTerminal);
  ASSERT_EQ(w->lista->Rows(), 3);
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "Proceso concluido");
  ExpectNoPasswordShown(*w->gcUsuariosTerminal, "55");
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(IsTicked(*w->gcUsuariosTerminal, row));

  // A role change keeps a disabled user disabled; the password written back is the terminal's.
  SetAllTicks(*w->gcUsuariosTerminal, true);
  // With the third row unticked the role goes to users 10 and 11, hence 2 registros.
  w->gcUsuariosTerminal->SetCell(2, 0, false);
  ui.Choose(*w->cbRol, 3);
  ui.Click(*w->btnCambiarRol);
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "2 registros Procesados");
  auto users = terminals[1]->Snapshot().users;
  EXPECT_EQ(users[0].privilege, 3);
  // The grid shows a mask in place of the password; writing that back would change the key of user
  // 10 from 55 to asterisks.
  EXPECT_EQ(users[0].password, "55");
  EXPECT_TRUE(users[0].enabled);
  EXPECT_EQ(users[1].privilege, 3);
  EXPECT_FALSE(users[1].enabled);
  EXPECT_EQ(w->lista->Text(1, w->lista->kRol), "Administrador");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 55 and Referencia = '2 registros Procesados IP: "
                   "127.0.73.60 Serial: EMUTFT0001'"),
            1);

  // Leaves user 11 as the one ticked row, for the unblocking and for the blocking after it.
  w->gcUsuariosTerminal->SetCell(0, 0, false);
  ui.Click(*w->btnDesbloquear);
  EXPECT_TRUE(terminals[1]->Snapshot().users[1].enabled);
  EXPECT_EQ(w->lista->Text(1, w->lista->kStatusUsuario), "Activo");
  ui.Click(*w->btnBloquear);
  EXPECT_FALSE(terminals[1]->Snapshot().users[1].enabled);

  SetAllTicks(*w->gcUsuariosTerminal, false);
  // The third row is user 12, the only one to be deleted.
  w->gcUsuariosTerminal->SetCell(2, 0, true);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnBorrar);
  EXPECT_EQ(w->terminal.pnlStatus->Caption(), "1 registros Suprimidos");
  // The deleted user leaves the list as well, so list and terminal agree without another read.
  EXPECT_EQ(w->lista->Rows(), 2);
  EXPECT_EQ(terminals[1]->Snapshot().users.size(), 2u);
  EXPECT_TRUE(terminals[1]->Snapshot().deviceEnabled);

  // Another terminal chosen: the old list is gone, so no operation reaches the new terminal with it.
  ui.OnModal([this](ui::Form& picker) {
    auto& grid = picker.Get<ui::Grid>("gcTerminales");
    ui.DoubleClickRow(grid, grid.FindRow(0, ui::Value(2LL)));
  });
  ui.Click(*w->terminal.btnSeleccionaEstaciones);
  EXPECT_EQ(w->lista->Rows(), 0);
  // The Yes is queued so that a question, if one came, would not be what stops the deletion; the
  // empty list has to do that.
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnBorrar);
  EXPECT_EQ(terminals[2]->Snapshot().users.size(), 2u);
  EXPECT_EQ(terminals[2]->Snapshot().users[0].name, "Otra Terminal");
}

TEST(TerminalRoles, FourRolesAndAnythingElse) {
  // Values on either side of 0 to 3 show as "?", and "?" turns back into 0, the plain user, so an
  // unknown privilege never becomes a higher role when stored.
  const struct {
    int privilege;
    std::string text;
    int storedAs;
  } cases[] = {{0, "Usuario", 0}, {1, "Enrolador", 1}, {2, "Supervisor", 2}, {3, "Administrador", 3}, {4, "?", 0},
               {-1, "?", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoleText(c.privilege), c.text) << c.privilege;
    EXPECT_EQ(RoleNumber(c.text), c.storedAs) << c.text;
  }
  EXPECT_EQ(MaskedPassword(""), "");
  // Six asterisks for a password of four characters: the mask tells that there is one but not how
  // long it is, and the empty one above stays empty.
  EXPECT_EQ(MaskedPassword("1234"), "******");
}

}  // namespace

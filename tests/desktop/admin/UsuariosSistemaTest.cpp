// The system users: an operator created on the server with the suite's
// role, signing in with the rights given, unable to write the rights table,
// edited and removed; the checks before a save; failed server statements
// reported as failures with nothing left behind.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include "AdminFixture.h"
#include "Installation.h"
#include "RightsBoxes.h"
#include "ServerLogins.h"
#include "TextCipher.h"
#include "UsuariosSistema.h"

using namespace marvek;
using namespace marvek::admin;
using namespace marvek::test;

namespace {

// Exercises the system users form and checks both places a user lives: the row in UsuariosSistema
// and the login on the database server. A test fills the form with FillNewUser, saves, and
// compares the result through StoredRights, Count and real sign-ins with OpenAs. Rights are a
// string of 100 characters, '1' or '0', where right n sits at index n - 1; it is stored
// enciphered. Failure tests run the form against a server that refuses a statement and then look
// for traces left behind.
class UsuariosSistemaTest : public AdminTest {
protected:
  // Clicks btnNuevo first, so anything specific to the new user, such as a toggled right or a
  // chosen puesto, has to be set after this call.
  void FillNewUser(TfrmUsuariosSistema& w, const std::string& login, const std::string& password) {
    ui.Click(*w.btnNuevo);
    ui.Type(*w.edLogin, login);
    ui.Type(*w.edNombre, "Ana");
    ui.Type(*w.edApellidoPaterno, "Pérez");
    ui.Type(*w.edPasswordA, password);
    ui.Type(*w.edPasswordB, password);
  }
  // Returns the deciphered flags, so tests can compare and index them directly.
  std::string StoredRights(const std::string& login) {
    return DescifraTexto(Text("Select Marveks From UsuariosSistema Where Login = '" + login + "'"),
                         CurrentInstallation().rightsPassphrase);
  }
};

TEST_F(UsuariosSistemaTest, OperatorIsCreatedSignsInWithItsRightsCannotRaiseThemAndIsRemoved) {
  TfrmUsuariosSistema w(state_);
  w.Show();
  FillNewUser(w, login_, password_);
  ui.Toggle(w.RightBox(55));  // "Usuarios" off: level 0, no scope group
  ui.Toggle(w.RightBox(20));
  // Box 55 is coupled to these two controls: unticking it clears the level box and hides the scope
  // group.
  EXPECT_FALSE(w.cbGestionaUsuarios->Checked());
  EXPECT_FALSE(w.gbRestringirMarvek->Visible());
  ui.Click(*w.btnGuardar);
  // An ASSERT, because nothing below means anything without the saved user; the messages shown are
  // printed to explain a refusal.
  ASSERT_EQ(w.pnlMensaje->Caption(), "Se actualizarón los datos") << ::testing::PrintToString(ui.MessageTexts());

  // 83 rights on and 17 off make up the 100 positions a new user starts with.
  std::string expected = std::string(83, '1') + std::string(17, '0');
  // Index 54 is right 55 and index 19 is right 20, the two boxes toggled above.
  expected[54] = expected[19] = '0';
  EXPECT_EQ(StoredRights(login_), expected);
  EXPECT_EQ(Text("Select Password From UsuariosSistema Where Login = '" + login_ + "'"), "");  // no copy kept
  EXPECT_EQ(Count("Select Nivel From UsuariosSistema Where Login = '" + login_ + "'"), 0);
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 72 And Referencia = '" + login_ + "'"), 1);
  // The typed password must not reach the log in readable form.
  EXPECT_EQ(Log().find(password_), std::string::npos);

  // The operator signs in with the password as typed (a quote in it), and gets the rights given.
  {
    std::unique_ptr<soci::session> op = OpenAs(login_, password_);
    // A separate MainState signs in as the operator, so state_ keeps its own user for the rest of
    // the test.
    ToolkitBoxes boxes;
    MainState opState(boxes);
    opState.gServer = db_->Params().server;
    opState.gDataBase = db_->Params().database;
    opState.gPort = db_->Params().port;
    opState.gLogin = login_;
    opState.gPassword = password_;
    ASSERT_TRUE(opState.ConnectDB());
    opState.TraeUsuario(login_);
    EXPECT_TRUE(opState.TraeMarvek(1));
    // Rights 20 and 55 are the ones taken away and right 1 was left on, so both answers of
    // TraeMarvek are covered.
    EXPECT_FALSE(opState.TraeMarvek(20));
    EXPECT_FALSE(opState.TraeMarvek(55));
    opState.Disconnect();

    // Nor can it write the rights table: not its own row, not a new one.
    const std::string all = CifraTexto(std::string(100, '1'), CurrentInstallation().rightsPassphrase);
    // The inner parentheses keep the commas between the soci::use calls from splitting the macro's
    // argument.
    EXPECT_ANY_THROW((*op << "Update UsuariosSistema Set Marveks = :M, Nivel = 1 Where Login = :L",
                      soci::use(all, "M"), soci::use(login_, "L")));
    // Ends the failed transaction, so the next statement is refused on its own account and not
    // because of this one.
    op->rollback();
    EXPECT_ANY_THROW((*op << "Insert Into UsuariosSistema (Login, Password, Nivel, Marveks) Values ('otro', '', 1, :M)",
                      soci::use(all, "M")));
    op->rollback();
    EXPECT_ANY_THROW((*op << "Delete From UsuariosSistema"));
    op->rollback();
    // Granting itself more is refused too.
    EXPECT_ANY_THROW((*op << "GRANT ALL ON UsuariosSistema TO USER " + login_));
  }
  // Read back through the fixture's connection, to show that the refused statements really changed
  // nothing.
  EXPECT_EQ(StoredRights(login_), expected);

  // Loaded again: the fields show the stored values, the password fields stay empty.
  TfrmUsuariosSistema again(state_);
  again.Show();
  ASSERT_TRUE(again.TraeUsuario(login_));
  EXPECT_EQ(again.lblLogin->Caption(), login_);
  EXPECT_EQ(again.edNombre->Text(), "Ana");
  EXPECT_EQ(again.edPasswordA->Text(), "");
  // Right 20 is off and its neighbour 21 is on, so a shift by one position when loading would
  // show.
  EXPECT_FALSE(again.RightBox(20).Checked());
  EXPECT_TRUE(again.RightBox(21).Checked());
  // Saved without a password: the rights change, the password stays.
  ui.Toggle(again.RightBox(20));
  // An existing user may be saved with empty password fields, while a new one with blank passwords
  // is refused.
  ui.Click(*again.btnGuardar);
  EXPECT_EQ(again.pnlMensaje->Caption(), "Se actualizarón los datos") << ::testing::PrintToString(ui.MessageTexts());
  EXPECT_EQ(StoredRights(login_)[19], '1');
  EXPECT_NO_THROW(OpenAs(login_, password_));
  // Edits are recorded under concept 73 and creation under 72, so the earlier save is not counted
  // here.
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 73"), 1);

  // A new password replaces the old one on the server.
  const std::string newPassword = RandomLetters(12);
  ui.Type(*again.edPasswordA, newPassword);
  ui.Type(*again.edPasswordB, newPassword);
  ui.Click(*again.btnGuardar);
  EXPECT_NO_THROW(OpenAs(login_, newPassword));
  // Together with the line above this proves a replacement: the new password works and the old one
  // no longer does.
  EXPECT_ANY_THROW(OpenAs(login_, password_));

  // Removed: the row and the server login go; "No" first keeps both.
  ui.ClearMessages();
  // Answers are set before the click, because the confirmation is asked while the click is being
  // handled.
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*again.btnSuprimir);
  EXPECT_TRUE(ServerHasLogin(login_));
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*again.btnSuprimir);
  EXPECT_EQ(ui.MessageTexts().back(), "Usuario suprimido");
  EXPECT_EQ(Count("Select count(*) From UsuariosSistema Where Login = '" + login_ + "'"), 0);
  EXPECT_FALSE(ServerHasLogin(login_));
  // Removing the user also clears the form's login, which is why the next click finds nobody
  // selected.
  EXPECT_EQ(again.lblLogin->Caption(), "");
  ui.Click(*again.btnSuprimir);
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione el Usuario que desea suprimir");
}

TEST_F(UsuariosSistemaTest, SaveChecksComeInOrderAndWriteNothing) {
  // Each row has one thing wrong. The long login has 21 characters, and the reserved names vary in
  // upper and lower case and include a longer name beginning with marvek_lector.
  const struct {
    std::string login, nombre, a, b, message;
  } cases[] = {
      {"", "Ana", "x", "x", "Para registrar un nuevo Usuario defina un Login"},
      {"1ana", "Ana", "x", "x", "El Login no puede iniciar con un número, login inválido"},
      {"ana perez", "Ana", "x", "x", "Login inválido"},
      {"ana-perez", "Ana", "x", "x", "Login inválido"},
      {"ana'x", "Ana", "x", "x", "Login inválido"},
      {"a23456789012345678901", "Ana", "x", "x", "Login inválido"},
      {"ana", " ", "x", "x", "Falta el Nombre del Usuario"},
      {"ana", "Ana", "  ", "  ", "Falta el Password del Usuario"},
      {"ana", "Ana", "x", "y", "El primer password no es igual al segundo"},
      {"SysDba", "Ana", "x", "x", "Este Login esta reservado"},
      {"Supervisor", "Ana", "x", "x", "Este Login esta reservado"},
      {"Marvek_Lector", "Ana", "x", "x", "Este Login esta reservado"},
      {"marvek_lector_1a", "Ana", "x", "x", "Este Login esta reservado"},
  };
  TfrmUsuariosSistema w(state_);
  w.Show();
  const long long before = Count("Select count(*) From UsuariosSistema");
  for (const auto& c : cases) {
    ui.ClearMessages();
    // Starts each case from a new user, so nothing typed for the previous row carries over.
    ui.Click(*w.btnNuevo);
    ui.Type(*w.edLogin, c.login);
    ui.Type(*w.edNombre, c.nombre);
    ui.Type(*w.edPasswordA, c.a);
    ui.Type(*w.edPasswordB, c.b);
    ui.Click(*w.btnGuardar);
    // Exactly one message: the first check that fails must end the save. The login is printed to
    // tell the rows apart.
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.message}) << c.login;
  }
  EXPECT_EQ(Count("Select count(*) From UsuariosSistema"), before);
  // "ana" is the valid login used by the rows with a blank name or bad passwords, so it is the one
  // that could have been created by mistake.
  EXPECT_FALSE(ServerHasLogin("ana"));
}

TEST_F(UsuariosSistemaTest, AServerThatRefusesTheLoginIsReportedAndLeavesNoRow) {
  // Signed in as an operator, who may not create server logins.
  const std::string operatorLogin = "op_" + RandomLetters(10);
  // Created through the fixture's connection, before state_ is switched to the operator, who could
  // not do this.
  ServerLogins(Db()).Create(operatorLogin, password_);
  ServerLogins(Db()).GrantSuiteRole(operatorLogin);
  state_.gLogin = operatorLogin;
  state_.gPassword = password_;
  {
    TfrmUsuariosSistema w(state_);
  w.Show();
    // The password contains a quote; the log is later searched for "secreto" alone, so a match
    // does not depend on how the quote is written.
    FillNewUser(w, login_, "secreto'1");
    ui.Click(*w.btnGuardar);
    EXPECT_EQ(ui.MessageTexts().back(), "Error al añadir (Create) el usuario, consulte la bitácora");
    EXPECT_NE(w.pnlMensaje->Caption(), "Se actualizarón los datos");
  }
  // Closes the operator's connection before the checks and before its login is dropped at the end.
  state_.Disconnect();
  EXPECT_EQ(Count("Select count(*) From UsuariosSistema Where Login = '" + login_ + "'"), 0);
  EXPECT_FALSE(ServerHasLogin(login_));
  // Two entries are expected, one for the create and one for the alter statement, so both failures
  // have to be logged.
  EXPECT_NE(Log().find("|DBError, Usuarios del Sistema|Error al crear al usuario|Error: |"), std::string::npos);
  EXPECT_NE(Log().find("|Usuarios del Sistema|Error al crear al usuario (Alter)|Error: |"), std::string::npos);
  EXPECT_EQ(Log().find("secreto"), std::string::npos);
  // The operator login lives on the server, not in the test's folder, so the test that made it
  // removes it.
  ServerLogins(Db()).Drop(operatorLogin);
}

TEST_F(UsuariosSistemaTest, AFailedPasswordChangeLeavesTheStoredRightsAsTheyWere) {
  {
    TfrmUsuariosSistema w(state_);
    w.Show();
    FillNewUser(w, login_, password_);
    ui.Click(*w.btnGuardar);
    // The user must exist with a working password first, or the later comparison would prove
    // nothing.
    ASSERT_EQ(w.pnlMensaje->Caption(), "Se actualizarón los datos") << ::testing::PrintToString(ui.MessageTexts());
  }
  const std::string before = StoredRights(login_);
  TfrmUsuariosSistema w(state_);
  w.Show();
  ASSERT_TRUE(w.TraeUsuario(login_));
  // A right is changed along with the password, so a save that kept the rights but lost the
  // password would show up in StoredRights.
  ui.Toggle(w.RightBox(20));
  // Bytes that are no text: the server refuses the new password.
  const std::string refused = "\xff\xfe" + RandomLetters(6);
  // The bytes 0xFF and 0xFE never occur in UTF-8. Both fields get the same value, so the form's
  // own comparison passes and the refusal comes from the server.
  ui.Type(*w.edPasswordA, refused);
  ui.Type(*w.edPasswordB, refused);
  ui.ClearMessages();
  ui.Click(*w.btnGuardar);
  ASSERT_FALSE(ui.MessageTexts().empty());
  EXPECT_NE(w.pnlMensaje->Caption(), "Se actualizarón los datos");
  // The form's connection is closed first, so the checks see what was committed rather than work
  // still pending in it.
  state_.Disconnect();
  EXPECT_EQ(StoredRights(login_), before);
  // No audit entry either: concept 73 stands for an edit that succeeded.
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 73"), 0);
  EXPECT_NO_THROW(OpenAs(login_, password_));
}

TEST_F(UsuariosSistemaTest, BoxesGroupsAndCoupledLevel) {
  TfrmUsuariosSistema w(state_);
  w.Show();
  EXPECT_EQ(w.EncodeMarveks(), std::string(83, '1') + std::string(17, '0'));
  EXPECT_TRUE(w.cbGestionaUsuarios->Checked());
  EXPECT_TRUE(w.gbRestringirMarvek->Visible());
  // Find returns a general control, hence the cast to a button before clicking.
  ui.Click(*dynamic_cast<ui::Button*>(w.Find("btnReportesAsistencia")));
  // One click on the group's button turns off rights 10 to 17 together; right 9, just before the
  // group, must stay on.
  for (int p = 10; p <= 17; ++p) EXPECT_FALSE(w.RightBox(p).Checked()) << p;
  EXPECT_TRUE(w.RightBox(9).Checked());
  ui.Click(*dynamic_cast<ui::Button*>(w.Find("imgEmpleados")));
  EXPECT_FALSE(w.RightBox(1).Checked());
  // Find answers null for a name the form does not have.
  EXPECT_EQ(w.Find("imgBitacora"), nullptr);
  ui.Toggle(w.RightBox(55));
  EXPECT_FALSE(w.cbGestionaUsuarios->Checked());
  EXPECT_FALSE(w.gbRestringirMarvek->Visible());

  w.DecodeMarveks("0101");
  // A short string is read from the left and the missing positions count as off: 4 flags plus 96
  // zeros give 100. Boxes ticked before are cleared.
  EXPECT_EQ(w.EncodeMarveks(), "0101" + std::string(96, '0'));

  // A stored rights string too short to be one: a message and no boxes.
  Db() << "Insert Into UsuariosSistema (Login, Password, Nivel, Marveks, ClaveDepartamento) Values ('corto', '', 0, "
          "'abc', 0)";
  // Committed so that the form's connection can see the row.
  Db().commit();
  ui.ClearMessages();
  // Stored as 'corto' and asked for as "CORTO": the lookup ignores case. It still succeeds when
  // the rights cannot be read.
  ASSERT_TRUE(w.TraeUsuario("CORTO"));
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error al recuperar los marveks"});
  // All boxes end up off, so rights shown earlier do not stay on screen for this user.
  EXPECT_EQ(w.EncodeMarveks(), std::string(100, '0'));
}

TEST_F(UsuariosSistemaTest, ScopeKeysAreSavedFromTheirLabels) {
  TfrmUsuariosSistema w(state_);
  w.Show();
  ui.ClearMessages();
  // Key 0 means nothing chosen and gets the request to select, while an unknown key such as 999 is
  // named in its message.
  ui.Type(*w.departamento.edClave, 0);
  ui.PressEnter(*w.departamento.edClave);
  ui.Type(*w.puesto.edClave, 999);
  ui.PressEnter(*w.puesto.edClave);
  EXPECT_EQ(ui.MessageTexts(),
            (std::vector<std::string>{"Seleccione un Departamento", "La clave de puesto 999 no ha sido registrada"}));
  // The failed lookup leaves the key at 0, so 999 would not be saved.
  EXPECT_EQ(w.puesto.Key(), 0);
  // Takes whichever key the database has, so the test does not depend on a particular one; the
  // next line rejects 0, which stands for no puesto.
  const long long puesto = Count("Select min(ClavePuesto) From Puestos");
  ASSERT_GT(puesto, 0);
  EXPECT_TRUE(w.TraePuesto(static_cast<int>(puesto)));
  EXPECT_EQ(w.puesto.Key(), puesto);

  FillNewUser(w, login_, password_);
  // Chosen again because FillNewUser has clicked btnNuevo since the first choice.
  EXPECT_TRUE(w.TraePuesto(static_cast<int>(puesto)));
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(Count("Select ClavePuesto From UsuariosSistema Where Login = '" + login_ + "'"), puesto);
  // No departamento was ever chosen, so 0 is stored for it.
  EXPECT_EQ(Count("Select ClaveDepartamento From UsuariosSistema Where Login = '" + login_ + "'"), 0);
}

}  // namespace

// The propagation of users: the ticked employees with their faces and
// templates, under their terminal numbers, to the ticked terminals; the
// list inside the filters; refusals; no password in the list.
#include "HVPropagar.h"

#include "HikvisionFixture.h"

using namespace marvek;
using namespace marvek::hikvision;
using namespace marvek::test;

namespace {

// Seeds three employees who are also terminal users, and two terminals. The rows differ on
// purpose: 15 has a zero-filled mask, a face and a template, 16 has a plain number and no
// pictures, and 17 is kept out of the list by the employee status.
class HVPropagarTest : public HikvisionTest {
protected:
  HVPropagarTest() {
    AddEmployee(15, "Ana", "Ruiz", "Paz");
    AddEmployee(16, "Luis", "Gil", "Sol");
    AddEmployee(17, "Baja", "De", "Hace");
    Sql() << "update Empleados set Status = 2 where ClaveEmpleado = 17";
    Sql().commit();
    AddUser(15, "ANA R", "00000015");
    AddUser(16, "LUIS");
    AddUser(17, "BAJA");
    // A start before 2000 is not sent as stored: the line for 16 in users.dat is expected to begin
    // at 2018-01-01.
    Sql() << "update HVUsuariosTerminal set FechaINI = timestamp '1999-05-05 10:00:00' where ID = 16";
    Sql().commit();
    SetBlob(15, "Rostro", "FACE15");
    // Huella6 is finger 7 in the exchange, because columns count from 0 and file names from 1;
    // hence fp_00000015_7.dat below.
    SetBlob(15, "Huella6", "FP15-7");
    AddTerminal(1, "127.0.0.61");
    AddTerminal(2, "127.0.0.62");
  }
};

}  // namespace

TEST_F(HVPropagarTest, TheTickedUsersTravelWithTheirFacesAndTemplatesToTheTickedTerminals) {
  TfrmHVPropagar w(state);
  w.Show();
  ASSERT_EQ(w.gcUsuarios->RowCount(), 2);  // the employee on leave is not listed
  EXPECT_EQ(w.gcUsuarios->ColumnIndex("Password"), -1);
  EXPECT_EQ(ui::ValueText(w.gcUsuarios->Cell(0, w.gcUsuarios->ColumnIndex("Huella6"))), "Si");
  EXPECT_EQ(w.gcUsuarios->ColumnAt(w.gcUsuarios->ColumnIndex("Huella6")).caption, "Indice Derecho");
  ui.Toggle(*w.cbNombreCompleto);
  // Terminals start unticked, so this click selects just the second row, 127.0.0.62. The users
  // need no click because they start ticked.
  ui.ClickCell(*w.gcTerminales, 1, kSel);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnActualizarTerminales);

  EXPECT_EQ(Seen(1, "argv"), "setUsers\n");
  EXPECT_EQ(Seen(1, "devices.dat"), "127.0.0.62\tadmin\tclave-admin\t8000\tyes\tyes\tyes\tyes\r\n");
  const std::string users = Seen(1, "users.dat");
  // Names come from the employee record here, "Ana Ruiz Paz" and not the stored "ANA R". The
  // passwords travel in this file although the grid has no column for them, and each user goes
  // under the stored mask: 00000015 but plain 16.
  EXPECT_EQ(users,
            "00000015\tAna Ruiz Paz\tnormal\tfalse\ttrue\t2018-01-01T00:00:00\t2037-12-31T23:59:59\tlocal\t\tpw15\t1\t1\t1"
            "\t0\t0\t0\t0\tfalse\tfalse\tfalse\tface\t15\tnormalCard\r\n"
            "16\tLuis Gil Sol\tnormal\tfalse\ttrue\t2018-01-01T00:00:00\t2037-12-31T23:59:59\tlocal\t\tpw16\t1\t1\t1"
            "\t0\t0\t0\t0\tfalse\tfalse\tfalse\tface\t16\tnormalCard\r\n");
  EXPECT_EQ(Seen(1, "face_00000015.jpg"), "FACE15");
  EXPECT_EQ(Seen(1, "fp_00000015_7.dat"), "FP15-7");
  // User 16 has no stored face, so no face file is made for that number.
  EXPECT_FALSE(SeenHas(1, "face_16.jpg"));
  EXPECT_EQ(TerminalFile("fp_00000015_7.dat"), "FP15-7");
  EXPECT_EQ(w.pnlStatus->Caption(), "Se actualizaron 2 usuarios");
  EXPECT_TRUE(ExchangeFiles().empty());
}

TEST_F(HVPropagarTest, NamesStoredForTheTerminalsUnlessFullNamesAreAskedAndRefusalsWriteNothing) {
  TfrmHVPropagar w(state);
  w.Show();
  // The rows begin ticked, so a click on the selection cell of row 1 takes Luis out.
  ui.ClickCell(*w.gcUsuarios, 1, kSel);  // only Ana stays ticked
  ui.Toggle(*w.cbSelTerminales);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnActualizarTerminales);
  // The 15 characters are the 8 digits of the mask, a tab, the 5 characters of the stored name and
  // a second tab.
  EXPECT_EQ(Seen(1, "users.dat").substr(0, 15), "00000015\tANA R\t");
  EXPECT_NE(Seen(1, "devices.dat").find("127.0.0.61"), std::string::npos);
  EXPECT_NE(Seen(1, "devices.dat").find("127.0.0.62"), std::string::npos);

  ui.Toggle(*w.cbSelZH);  // unticks every user
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnActualizarTerminales);
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w.btnActualizarTerminales);
  // The last message is the question just answered with No, so the refusal from the click before
  // it is the second from the end.
  EXPECT_EQ(ui.MessageTexts().at(ui.MessageTexts().size() - 2), "No hay empleados seleccionados");
  // The one start is the successful propagation above; neither refusal reached the helper.
  EXPECT_EQ(Starts(), 1);
  EXPECT_TRUE(ExchangeFiles().empty());
}

// The reading of users from one terminal: the terminal chosen in the
// picker, the list of numbers built with the mask, every user read stored
// (the missing employee created), and the faces, templates and cards that
// came with them; a reading that gets no answer stores nothing.
#include "HVLeerUserInfo.h"

#include "HVFiles.h"
#include "HikvisionFixture.h"

using namespace marvek;
using namespace marvek::hikvision;
using namespace marvek::test;

namespace {

// Seeds one terminal and user 5, who is also an employee, then gives the fake terminal files for
// users 5 and 6. Because 6 has neither an employee nor a user row, a single reading exercises both
// the update and the creation. The base constructor must run first, since it makes the folder that
// Terminal() writes into.
class HVLeerUserInfoTest : public HikvisionTest {
protected:
  HVLeerUserInfoTest() {
    AddEmployee(5, "Ana", "Ruiz", "Paz");
    AddUser(5, "ANA");
    AddTerminal(1, "127.0.0.71");
    UserLine five{"00000005", " Ana R ", DateTime::FromParts(1990, 1, 1), DateTime::FromParts(2030, 6, 30, 18),
                  "p5", false, 8, ""};
    // The apostrophe in the name would end a quoted SQL literal if the name were pasted into a
    // statement, so this user also checks that names reach the database intact.
    UserLine six{"00000006", "O'Neil", DateTime::FromParts(2022, 2, 2), DateTime::FromParts(2032, 2, 2), "p6", false,
                 0, ""};
    Terminal("user_00000005.line", UserLineText(five));
    Terminal("user_00000006.line", UserLineText(six));
    Terminal("face_00000005.jpg", "FACE5");
    // Finger numbers in file names start at 1 and the columns at 0, so finger 3 is expected in
    // Huella2.
    Terminal("fp_00000005_3.dat", "FP5-3");
    Terminal("card_00000005.dat", "00000005\t424242");
  }
  // The picker runs modally inside the click, so its handler has to be registered beforehand. The
  // cast to a reference throws if some other form opens.
  void Choose(TfrmHVLeerUserInfo& w) {
    ui.OnModal([this](ui::Form& f) {
      auto& picker = dynamic_cast<TfrmHVSeleccionarEstaciones&>(f);
      ui.DoubleClickRow(*picker.gcEstaciones, 0);
    });
    ui.Click(*w.header->btnSeleccionaEstaciones);
  }
};

}  // namespace

TEST_F(HVLeerUserInfoTest, UsersOfTheMaskedRangeAreStoredWithWhatCameWithThem) {
  TfrmHVLeerUserInfo w(state);
  w.Show();
  Choose(w);
  ASSERT_EQ(w.header->lblIP->Caption(), "127.0.0.71");
  ui.Type(*w.edIDINI, 5);
  // The range 5 to 7 asks for three numbers, but the fake terminal holds nothing for 7, so the
  // grid ends with two rows.
  ui.Type(*w.edIDFIN, 7);
  ui.Click(*w.btnRango);
  EXPECT_EQ(w.mmRango->Text(), "00000005\n00000006\n00000007");
  // The question appears while the click is still running, so its answer is queued first.
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnIniciar);

  EXPECT_EQ(Seen(1, "argv"), "getUsers\n");
  EXPECT_EQ(Seen(1, "rango.dat"), "00000005\r\n00000006\r\n00000007\r\n");
  ASSERT_EQ(w.gcUsuarios->RowCount(), 2);
  // The grid shows the number as the integer 5 and the name without its outer blanks, while IDMask
  // keeps the zeros of 00000005.
  EXPECT_EQ(w.gcUsuarios->Row(0), (std::vector<ui::Value>{5LL, std::string("Ana R"), std::string("Actualizado")}));
  EXPECT_EQ(w.gcUsuarios->Row(1), (std::vector<ui::Value>{6LL, std::string("O'Neil"), std::string("Nuevo")}));
  EXPECT_EQ(Text("select Nombre from Empleados where ClaveEmpleado = 6"), "O'Neil");
  EXPECT_EQ(Text("select IDMask || '|' || Nombre || '|' || VerifyMode from HVUsuariosTerminal where ID = 6"),
            "00000006|O'Neil|0");
  EXPECT_EQ(Text("select IDMask || '|' || Password || '|' || VerifyMode from HVUsuariosTerminal where ID = 5"),
            "00000005|p5|8");
  EXPECT_EQ(Text("select cast(FechaINI as varchar(30)) from HVUsuariosTerminal where ID = 5").substr(0, 10),
            "2018-01-01");  // a start before 2000 is taken as the default
  EXPECT_EQ(Blob(5, "Rostro"), "FACE5");
  EXPECT_EQ(Blob(5, "Huella2"), "FP5-3");
  EXPECT_EQ(Text("select Card from HVUsuariosTerminal where ID = 5"), "424242");
  EXPECT_TRUE(ExchangeFiles().empty());
  EXPECT_EQ(LeeDefaultDeviceEnroll(), 0);  // no settings file here: nothing is remembered
}

TEST_F(HVLeerUserInfoTest, AReadingWithoutAnswerStoresNothing) {
  Mode("never");
  TfrmHVLeerUserInfo w(state);
  w.Show();
  ui.Click(*w.btnIniciar);
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione una Terminal");
  Choose(w);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnIniciar);
  // The refused first click ran no round, so all 200 belong to the reading that waited in vain.
  EXPECT_EQ(rounds, 200);
  EXPECT_EQ(Seen(1, "rango.dat").substr(0, 9), "1\r\n2\r\n3\r\n");  // the plain key range
  EXPECT_EQ(w.gcUsuarios->RowCount(), 0);
  // The fake terminal does hold user 6, so an employee 6 here would mean that data was stored
  // without an answer.
  EXPECT_EQ(Count("select count(*) from Empleados where ClaveEmpleado = 6"), 0);
  EXPECT_EQ(w.pnlStatus->Caption(), "Error al leer los registros, consulte la bitacora");
  EXPECT_TRUE(w.btnIniciar->Enabled());
}

TEST_F(HVLeerUserInfoTest, ABrokenAnswerStoresNoUserAndNoMisnamedFile) {
  Mode("broken");
  TfrmHVLeerUserInfo w(state);
  w.Show();
  Choose(w);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnIniciar);
  EXPECT_EQ(w.gcUsuarios->RowCount(), 0);
  EXPECT_EQ(Count("select count(*) from Empleados where ClaveEmpleado = 0"), 0);
  EXPECT_EQ(Blob(5, "Huella0"), "<null>");
  // AddUser seeds the card with the user's own number, so "5" shows that the stored card was not
  // overwritten.
  EXPECT_EQ(Text("select Card from HVUsuariosTerminal where ID = 5"), "5");
  EXPECT_TRUE(ExchangeFiles().empty());  // the refused files went with the job
}

// The HIKVISION terminal registry: a new terminal stored only after its
// serial number was read, the serial-number answers, the address change
// with the stored port, the deletion, and the password that no grid shows.
#include "HVTerminales.h"

#include "HikvisionFixture.h"
#include "TextCipher.h"

using namespace marvek;
using namespace marvek::hikvision;
using namespace marvek::test;

namespace {

// Adds the typing of a new terminal to the shared fixture. FillNew leaves the serial number empty,
// because the window takes it from the terminal, and does not touch the station number or the
// port, so the tests see what the window itself proposes.
class HVTerminalesTest : public HikvisionTest {
protected:
  void FillNew(TfrmHVTerminales& w) {
    ui.Click(*w.btnNuevo);
    ui.Type(*w.edDescripcion, "Acceso norte");
    ui.Type(*w.edIP, "127.0.0.9");
    ui.Type(*w.edUserName, "admin");
    ui.Type(*w.edPassword, "Clave#1");
  }
};

}  // namespace

TEST_F(HVTerminalesTest, ANewTerminalIsStoredAfterItsSerialWasRead) {
  // The blanks and the line end around the serial must be trimmed: the field is expected to hold
  // exactly DS-K1T.
  Terminal("serial", "  DS-K1T\r\n");
  TfrmHVTerminales w(state);
  w.Show();
  EXPECT_EQ(w.edEstacion->IntValue(), 1);  // the first of an empty table
  FillNew(w);

  // Saving before the serial has been read is refused, and the count below confirms that no row
  // was written.
  ui.Click(*w.btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Oprima el botón \"Leer datos de la Terminal\"");
  EXPECT_EQ(Count("select count(*) from HVTerminales"), 0);

  ui.Click(*w.btnLeerDatosTerminal);
  EXPECT_EQ(w.edSerial->Text(), "DS-K1T");
  EXPECT_EQ(w.pnlStatus->Caption(), "Se leyó el número de Serie de la Terminal");
  EXPECT_EQ(Seen(1, "argv"), "getSN\n");
  // No row exists yet, so this line is made from the typed fields with port 8000. The three values
  // that read yes for a stored terminal are blank here.
  EXPECT_EQ(Seen(1, "devices.dat"), "127.0.0.9\tadmin\tClave#1\t8000\t\t\t\tyes\r\n");

  ui.Click(*w.btnGuardar);
  EXPECT_EQ(w.pnlStatus->Caption(), "Se actualizarón los datos");
  EXPECT_EQ(Text("select Serial from HVTerminales where Estacion = 1"), "DS-K1T");
  const std::string stored = Text("select Password from HVTerminales where Estacion = 1");
  EXPECT_NE(stored, "Clave#1");
  // The stored text has to differ from the typed password and still decipher to it, since the
  // helper is given the password in clear.
  EXPECT_EQ(DescifraPassword(stored), "Clave#1");
  EXPECT_EQ(Text("select PasswordB from HVTerminales where Estacion = 1"), "");
  ASSERT_EQ(w.gcTerminales->RowCount(), 1);
  EXPECT_EQ(w.gcTerminales->ColumnIndex("Password"), -1);
  EXPECT_EQ(w.lblEstacion->Caption(), "1");
}

// Covers an answer that reports an error and a wait that ends without one. ERROR arrives with
// blanks and a line end, so it must be trimmed before it is compared; otherwise it would land in
// the field as a serial number. A null result means that no result file is written for that case.
TEST_F(HVTerminalesTest, SerialAnswersOtherThanASerialLeaveThePanel) {
  struct Case {
    const char* mode;
    const char* result;
    const char* status;
  } cases[] = {
      {"now", " ERROR \r\n", "Error al leer el número de Serie de la Terminal"},
      {"never", nullptr, "Error al leer los datos de la terminal, consulte la bitacora"},
  };
  for (const Case& c : cases) {
    Mode(c.mode);
    if (c.result) Write(Fake("result"), c.result);
    TfrmHVTerminales w(state);
    w.Show();
    FillNew(w);
    w.edSegundos->SetValue(60);
    ui.Click(*w.btnLeerDatosTerminal);
    EXPECT_EQ(w.edSerial->Text(), "") << c.mode;
    EXPECT_EQ(w.pnlStatus->Caption(), c.status) << c.mode;
    // Both failures must give the button back, so that the reading can be repeated.
    EXPECT_TRUE(w.btnLeerDatosTerminal->Enabled());
  }
}

TEST_F(HVTerminalesTest, TheAddressChangeSendsThePanelsPortAndStoresTheNewAddress) {
  AddTerminal(3, "127.0.0.20", 8100);
  TfrmHVTerminales w(state);
  w.Show();
  ASSERT_EQ(w.lblEstacion->Caption(), "3");
  EXPECT_EQ(w.edPassword->Text(), "clave-admin");
  ui.Type(*w.edPort, 9000);  // typed, not saved: the command carries it, devices.dat the stored port

  // The last part, 300, is above 255, the highest value of an IPv4 part. The refusal comes before
  // any question, so no answer is queued.
  ui.Type(*w.edNuevaIP, "10.0.0.300");
  ui.Click(*w.btnCambiarIP);
  EXPECT_EQ(ui.MessageTexts().back(), "La Nueva IP no es válida");
  EXPECT_EQ(Starts(), 0);

  ui.Type(*w.edNuevaIP, "127.0.0.21");
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w.btnCambiarIP);
  EXPECT_EQ(Starts(), 0);

  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnCambiarIP);
  // The command carries the new address and the typed port 9000, while devices.dat keeps the
  // stored address and port 8100, where the terminal still listens.
  EXPECT_EQ(Seen(1, "argv"), "setIP\n127.0.0.21\n9000\n");
  EXPECT_EQ(Seen(1, "devices.dat"), "127.0.0.20\tadmin\tclave-admin\t8100\tyes\tyes\tyes\tyes\r\n");
  EXPECT_EQ(w.pnlStatus->Caption(), "¡ La IP ha sido cambiada !");
  EXPECT_EQ(Text("select IP from HVTerminales where Estacion = 3"), "127.0.0.21");
  EXPECT_EQ(w.edIP->Text(), "127.0.0.21");
  // The successful change leaves exactly one audit row; the refused and declined attempts before
  // it leave none.
  EXPECT_EQ(AuditRows(Sql()), std::vector<std::string>{"48|Cambio de IP"});

  Write(Fake("result"), "ERROR");
  ui.Type(*w.edNuevaIP, "127.0.0.22");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnCambiarIP);
  EXPECT_EQ(w.pnlStatus->Caption(), "¡ Error al cambiar la IP !, consulte la bitácora.");
  EXPECT_EQ(Text("select IP from HVTerminales where Estacion = 3"), "127.0.0.21");
}

// Password() is true while the field hides its text, so it must turn false on mouse down and true
// again on mouse up. The deletion then acts on the terminal selected by the grid click.
TEST_F(HVTerminalesTest, DeletionAsksAndTheEyeShowsThePasswordOnlyWhileHeld) {
  AddTerminal(1, "127.0.0.30");
  AddTerminal(2, "127.0.0.31");
  TfrmHVTerminales w(state);
  w.Show();
  EXPECT_TRUE(w.edPassword->Password());
  ui.MouseDown(*w.imgVePassword);
  EXPECT_FALSE(w.edPassword->Password());
  ui.MouseUp(*w.imgVePassword);
  EXPECT_TRUE(w.edPassword->Password());

  ui.ClickCell(*w.gcTerminales, 1, 0);
  ASSERT_EQ(w.lblEstacion->Caption(), "2");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(w.pnlStatus->Caption(), "¡Se suprimió la Terminal de la DB!");
  EXPECT_EQ(Count("select count(*) from HVTerminales"), 1);
  EXPECT_EQ(w.gcTerminales->RowCount(), 1);
  // Station 1 is the one left, so the form proposes 2 again, the number just freed.
  EXPECT_EQ(w.edEstacion->IntValue(), 2);  // a new record follows
}

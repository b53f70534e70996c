// The enrolment of one employee: a finger captured at the terminal, stored
// and written back with every template under one user number; the face
// captured; a capture cancelled or failed; the face refused by a terminal
// without faces; the reading back, the deletions and the save.
#include "HVEnroll.h"

#include "HVFiles.h"
#include "HikvisionFixture.h"

using namespace marvek;
using namespace marvek::hikvision;
using namespace marvek::test;

namespace {

class HVEnrollTest : public HikvisionTest {
protected:
  HVEnrollTest() {
    AddEmployee(15, "Ana", "Ruiz", "Paz");
    AddUser(15, "Ana Ruiz Paz");
    AddTerminal(1, "127.0.0.81");
    AddTerminal(2, "127.0.0.82", 8000, false, true, true);  // no faces
  }
  std::unique_ptr<TfrmHVEnroll> Open(int estacion = 1) {
    auto w = std::make_unique<TfrmHVEnroll>(state);
    w->ClaveEmpleado = 15;
    w->Show();
    w->Carga();
    w->TraeEstacion(estacion);
    return w;
  }
};

}  // namespace

TEST_F(HVEnrollTest, ACapturedFingerIsStoredAndWrittenBackUnderOneUserNumber) {
  SetBlob(15, "Huella0", "FP-OLD-1");
  auto w = Open();
  EXPECT_EQ(w->edNombre->Text(), "Ana Ruiz Paz");
  EXPECT_TRUE(w->Template[0]);
  EXPECT_EQ(w->cbDedo->Text(), "Indice Derecho");
  ui.Click(*w->btnRango);
  EXPECT_EQ(w->lblIDMask->Caption(), "00000015");
  ui.Click(*w->btnIniciaEnroll);

  EXPECT_EQ(Seen(1, "argv"), "fpCapture\n15\n7\n");
  EXPECT_EQ(Blob(15, "Huella6"), "FP-15-7");
  EXPECT_TRUE(w->Template[6]);
  EXPECT_EQ(Seen(2, "argv"), "setUsers\n");
  EXPECT_EQ(Seen(2, "users.dat").substr(0, 22), "00000015\tAna Ruiz Paz\t");
  EXPECT_EQ(Seen(2, "fp_00000015_7.dat"), "FP-15-7");
  EXPECT_EQ(Seen(2, "fp_00000015_1.dat"), "FP-OLD-1");
  EXPECT_FALSE(w->btnCancelarFP->Visible());
  EXPECT_TRUE(ExchangeFiles().empty());
}

TEST_F(HVEnrollTest, CapturesThatBringNoFileOrAreCancelledStoreNothing) {
  auto w = Open();
  Terminal("nocapture", "");
  ui.Click(*w->btnIniciaEnroll);
  EXPECT_EQ(Blob(15, "Huella6"), "<null>");
  EXPECT_EQ(Starts(), 1);  // the terminal is not written

  Mode("late", 1000);
  fs::remove(Fake("terminal/nocapture"));
  rounds = 0;
  onRound = [&](int round) {
    if (round == 2) ui.Click(*w->btnCancelar);
  };
  ui.Click(*w->btnIniciaEnrollFace);
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(w->pnlStatus->Caption(), "Error al enrolar el Rostro, consulte la bitacora");
  EXPECT_EQ(Blob(15, "Rostro"), "<null>");
  EXPECT_FALSE(w->btnCancelar->Visible());
}

TEST_F(HVEnrollTest, ACapturedFaceIsStoredAndWrittenAfterTheQuestion) {
  auto w = Open();
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnIniciaEnrollFace);
  EXPECT_EQ(Seen(1, "argv"), "faceCapture\n15\n");
  EXPECT_EQ(Blob(15, "Rostro"), std::string("\xFF\xD8\xFF\xE0", 4) + "FACE-15");
  EXPECT_TRUE(w->TmpRostro);
  EXPECT_EQ(Seen(2, "argv"), "setUsers\n");
  EXPECT_EQ(Seen(2, "face_15.jpg"), Blob(15, "Rostro"));
  EXPECT_EQ(TerminalFile("face_15.jpg"), Blob(15, "Rostro"));
}

TEST_F(HVEnrollTest, AFaceModeIsRefusedByATerminalWithoutFacesBeforeAnyFile) {
  auto w = Open(2);
  ui.Choose(*w->cbVerifyMode, 3);  // "Rostro y Password"
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnEscribeDatosTerminal);
  EXPECT_EQ(ui.MessageTexts().back(), "La terminal no soporta Rostro, cambie Tipo Verificación");
  EXPECT_EQ(Starts(), 0);
  ui.Click(*w->btnIniciaEnrollFace);
  EXPECT_EQ(ui.MessageTexts().back(), "La Terminal no Soporta Rostro");

  ui.Choose(*w->cbVerifyMode, 8);  // "Huella"
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnEscribeDatosTerminal);
  EXPECT_NE(Seen(1, "users.dat").find("\tfp\t15\tnormalCard"), std::string::npos);
}

TEST_F(HVEnrollTest, ReadingBackTakesTheTerminalsDataAndDeletionsTouchOneSideOnly) {
  SetBlob(15, "Huella6", "FP-DB");
  UserLine fromTerminal{"15", "Ana T", DateTime::FromParts(2020, 1, 1), DateTime::FromParts(2031, 1, 1), "9999", true,
                        10, ""};
  Terminal("user_15.line", UserLineText(fromTerminal));
  Terminal("fp_15_2.dat", "FP-T-2");
  auto w = Open();
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnLeeDatosTerminal);
  EXPECT_EQ(Seen(1, "rango.dat"), "15\r\n");
  EXPECT_EQ(Text("select Nombre || '|' || Password || '|' || VerifyMode || '|' || LocalUIRight "
                 "from HVUsuariosTerminal where ID = 15"),
            "Ana T|9999|10|1");
  EXPECT_EQ(w->cbVerifyMode->Text(), "Huella y Password");
  EXPECT_EQ(Blob(15, "Huella1"), "FP-T-2");
  EXPECT_TRUE(w->Template[1]);

  ui.Choose(*w->cbDedo, 6);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnSuprimirHuellaDB);
  EXPECT_EQ(Blob(15, "Huella6"), "<null>");
  EXPECT_EQ(w->pnlStatus->Caption(), "Se suprimió la huella del dedo Indice Derecho de la DB.");
  EXPECT_EQ(Starts(), 1);

  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnSuprimirHuellaTerminal);
  EXPECT_EQ(Seen(2, "argv"), "delFP\n15\n7\n");
  EXPECT_EQ(Blob(15, "Huella1"), "FP-T-2");

  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnBorraDatosTerminal);
  EXPECT_EQ(Seen(3, "argv"), "delUsers\n");
  EXPECT_EQ(Seen(3, "users.dat"), "15\r\n");
  EXPECT_FALSE(TerminalHas("user_15.line"));
  EXPECT_EQ(Count("select count(*) from HVUsuariosTerminal where ID = 15"), 1);
}

TEST_F(HVEnrollTest, TheSaveStoresTheWindowsDataAndAFaceFileMustBeSmall) {
  auto w = Open();
  ui.Type(*w->edCard, "777");
  ui.Type(*w->edPassword, "4321");
  ui.Choose(*w->cbLocalUIRight, 1);
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(w->pnlStatus->Caption(), "¡Se actualizaron los datos!");
  EXPECT_EQ(Text("select Card || '|' || Password || '|' || LocalUIRight from HVUsuariosTerminal where ID = 15"),
            "777|4321|1");

  struct Case {
    std::size_t size;
    bool taken;
  } cases[] = {{199999, true}, {200000, false}};
  for (const Case& c : cases) {
    const std::string file = Carpeta().File("rostro.jpg");
    Write(file, std::string(c.size, c.taken ? 'a' : 'b'));
    ui.AnswerFileDialog(file);
    ui.AnswerMessages({ui::Answer::Yes});
    ui.Click(*w->btnGetFileFace);
    EXPECT_EQ(Blob(15, "Rostro").size(), 199999u) << c.size;
  }
  EXPECT_EQ(ui.MessageTexts().back(), "La foto debe medir menos de 200Kb");
  EXPECT_EQ(Starts(), 0);
}

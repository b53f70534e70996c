// The quick registration and the terminal picker: a new station proposed,
// model and serial read from the terminal with the typed key, the row saved,
// changed and deleted, and the picker's hand-back by the opener's name.
#include <gtest/gtest.h>

#include <memory>

#include "EstacionesFree.h"
#include "SeleccionarEstaciones.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using zkteco::TfrmEstacionesFree;
using zkteco::TfrmSeleccionarEstaciones;

namespace {

class EstacionesFreeTest : public ZktecoTest {};

TEST_F(EstacionesFreeTest, RegistersChangesAndDeletesATerminalReadFromTheNetwork) {
  Register(4, "127.0.0.9", 4370);
  auto locked = Emulated("127.0.0.2", true);
  locked.commKey = 31;
  auto emu = std::make_unique<zkem::emulator::TerminalEmulator>(locked);
  emu->Start();

  TfrmEstacionesFree frm(host);
  frm.Show();
  EXPECT_EQ(frm.edEstacion->IntValue(), 5);
  ui.Type(*frm.edDescripcion, "Almacén");
  ui.Type(*frm.edIP, emu->Address());
  ui.Type(*frm.edPort, emu->Port());
  ui.Click(*frm.btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Oprima el botón \"Leer datos de la Terminal\"");

  ui.Click(*frm.btnLeerDatosTerminal);
  EXPECT_EQ(frm.pnlStatus->Caption(), "Terminal protegida por password de seguridad");
  ui.Type(*frm.edPassword, "31");
  ui.Click(*frm.btnLeerDatosTerminal);
  EXPECT_EQ(frm.edSerial->Text(), "EMUTFT0001");
  EXPECT_EQ(frm.edModelo->Text(), "EMU-TFT");

  ui.Click(*frm.btnGuardar);
  EXPECT_EQ(frm.pnlStatus->Caption(), "Se actualizarón los datos");
  EXPECT_EQ(Text("select Serial || '|' || Descripcion || '|' || Stamp || '|' || OpStamp from Terminales "
                 "where Estacion = 5"),
            "EMUTFT0001|Almacén|1514808000|1514808000");
  EXPECT_EQ(zkteco::PlainKeyText(Text("select Password from Terminales where Estacion = 5")), "31");

  // A registered push terminal keeps its registration through a plain re-save, and registers again
  // when its push settings change.
  Sql() << "update Terminales set RegistryCode = 'REG-5' where Estacion = 5";
  Sql().commit();
  ui.Type(*frm.edDescripcion, "Almacén 2");
  ui.Click(*frm.btnGuardar);
  EXPECT_EQ(Text("select Descripcion || '|' || RegistryCode from Terminales where Estacion = 5"), "Almacén 2|REG-5");
  ui.Toggle(*frm.cbADMS);
  ui.Click(*frm.btnGuardar);
  EXPECT_EQ(Text("select ADMS || '|' || RegistryCode from Terminales where Estacion = 5"), "1|");
  EXPECT_EQ(Cuenta("from Terminales"), 2);

  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*frm.btnSuprimir);
  EXPECT_EQ(frm.pnlStatus->Caption(), "¡Se suprimió la Terminal de la DB!");
  EXPECT_EQ(Cuenta("from Terminales where Estacion = 5"), 0);
  EXPECT_EQ(frm.edEstacion->IntValue(), 5);
  ui.Click(*frm.btnSuprimir);
  EXPECT_EQ(ui.MessageTexts().back(), "La estación ya ha sido suprimida o no existe");
}

TEST_F(EstacionesFreeTest, ThePickerHandsTheStationBackByTheOpenersName) {
  Register(3, "127.0.0.3", 4370);
  Register(7, "127.0.0.7", 4377);
  TfrmEstacionesFree frm(host);
  frm.Show();
  ui.OnModal([&](ui::Form& form) {
    auto& picker = dynamic_cast<TfrmSeleccionarEstaciones&>(form);
    EXPECT_EQ(picker.gcTerminales->RowCount(), 2);
    EXPECT_EQ(picker.gcTerminales->ColumnIndex("Password"), -1);
    ui.DoubleClickRow(*picker.gcTerminales, 1);
  });
  ui.Click(*frm.btnSeleccionaEstaciones);
  EXPECT_EQ(frm.lblEstacion->Caption(), "7");
  EXPECT_EQ(frm.edIP->Text(), "127.0.0.7");
  EXPECT_EQ(frm.edPort->IntValue(), 4377);

  // Every result of the contract: a name the picker does not know closes it
  // without a hand-back, a refused station is told apart from a taken one,
  // and closing the picker without a choice hands nothing back.
  struct Recorder : zkteco::EstacionOpener {
    bool TraeEstacion(int e) override { return (got = e), take; }
    bool take = true;
    int got = 0;
  };
  struct Case {
    const char* opcion;
    bool take;
    bool choose;
    employees::PickerResult result;
    int got;
  };
  const Case cases[] = {
      {"Otro", true, true, employees::PickerResult::UnknownOpcion, 0},
      {"Enroll", true, true, employees::PickerResult::Accepted, 3},
      {"LeerGrupos", false, true, employees::PickerResult::Refused, 3},
      {"TeclasDeFuncion", true, false, employees::PickerResult::Cancelled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcion);
    Recorder recorder;
    recorder.take = c.take;
    ui.OnModal([&](ui::Form& form) {
      auto& picker = dynamic_cast<TfrmSeleccionarEstaciones&>(form);
      if (c.choose)
        ui.DoubleClickRow(*picker.gcTerminales, 0);
      else
        picker.Close();
    });
    EXPECT_EQ(employees::OpenPicker(std::make_unique<TfrmSeleccionarEstaciones>(host), c.opcion, recorder),
              c.result);
    EXPECT_EQ(recorder.got, c.got);
  }
}

}  // namespace

// The canteen terminal window: numbering, the checks before a save in their
// order, insert and update (the loaded station wins, the key kept
// enciphered), the model and serial read from an emulated terminal, the
// delete that leaves the punches, and its picker's hand-back.
#include <gtest/gtest.h>

#include "EstacionesComedor.h"
#include "TerminalKey.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;

namespace {

class EstacionesComedorTest : public ZktecoTest {
protected:
  // Writes straight to the table, past the window's checks and numbering. Password is left unset.
  void Row(int estacion, const std::string& ip) {
    Sql() << "insert into TerminalesComedor (Estacion, Descripcion, IP, Port, Serial) values (:e, 'C', :ip, 4370, 'S')",
        soci::use(estacion), soci::use(ip);
    Sql().commit();
  }
  // Leaves the station number, port and password alone, so a test that depends on them types them
  // itself.
  void Fill(TfrmEstacionesComedor& frm, const std::string& descripcion, const std::string& ip,
            const std::string& serial) {
    ui.Type(*frm.edDescripcion, descripcion);
    ui.Type(*frm.edIP, ip);
    ui.Type(*frm.edSerial, serial);
  }
};

TEST_F(EstacionesComedorTest, NewStationsAreNumberedAfterTheHighest) {
  EXPECT_EQ(Shown(std::make_unique<TfrmEstacionesComedor>(host))->edEstacion->IntValue(), 1);
  // The gap between 2 and 7 is deliberate: the next number is 7 + 1 = 8, so free numbers in
  // between are not reused.
  for (int e : {1, 2, 7}) Row(e, "127.0.61.1");
  state.ConnectDB();  // the main window's fresh view of the rows
  auto frm = Shown(std::make_unique<TfrmEstacionesComedor>(host));
  EXPECT_EQ(frm->edEstacion->IntValue(), 8);
  EXPECT_EQ(frm->edPort->IntValue(), 4370);
}

TEST_F(EstacionesComedorTest, SaveChecksInOrderThenInsertsAndUpdates) {
  auto frm = Shown(std::make_unique<TfrmEstacionesComedor>(host));
  // Each row has exactly one field wrong and the others valid, which ties its message to that one
  // check. Text made only of blanks counts as missing.
  const struct {
    double estacion;
    const char *descripcion, *ip, *serial, *message;
  } refusals[] = {
      {0, "Comedor", "127.0.61.5", "S1", "Para registrar una nueva estación oprima el botón Nuevo"},
      {3, "  ", "127.0.61.5", "S1", "Falta la descripción"},
      {3, "Comedor", " ", "S1", "Falta la IP"},
      {3, "Comedor", "127.0.61.5", "", "Oprima el botón \"Leer datos de la Terminal\""},
  };
  for (const auto& c : refusals) {
    ui.Type(*frm->edEstacion, c.estacion);
    Fill(*frm, c.descripcion, c.ip, c.serial);
    ui.ClearMessages();
    ui.Click(*frm->btnGuardar);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.message});
  }
  EXPECT_EQ(Cuenta("from TerminalesComedor"), 0);

  ui.Type(*frm->edEstacion, 3);
  Fill(*frm, "Comedor norte", "127.0.61.5", "S1");
  ui.Type(*frm->edPassword, "2468");
  ui.Click(*frm->btnGuardar);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Se actualizarón los datos");
  EXPECT_EQ(frm->lblEstacion->Caption(), "");  // an insert does not load the station
  // The stored text only has to differ from the typed one here. That it can be turned back into
  // 2468 is shown further down, when the station is loaded.
  EXPECT_NE(Text("select Password from TerminalesComedor where Estacion = 3"), "2468");
  // No station is loaded, yet the second save changes the row instead of adding one, because
  // number 3 now exists.
  ui.Type(*frm->edDescripcion, "Comedor sur");
  ui.Click(*frm->btnGuardar);
  EXPECT_EQ(Cuenta("from TerminalesComedor"), 1);
  EXPECT_EQ(Text("select Descripcion from TerminalesComedor where Estacion = 3"), "Comedor sur");

  // Loaded station 3, then another number typed: station 3 is still the one saved.
  frm->TraeEstacion(3);
  EXPECT_EQ(frm->edPassword->Text(), "2468");
  ui.Type(*frm->edEstacion, 9);
  ui.Type(*frm->edIP, "127.0.61.6");
  ui.Click(*frm->btnGuardar);
  EXPECT_EQ(Text("select IP from TerminalesComedor where Estacion = 3"), "127.0.61.6");
  EXPECT_EQ(Cuenta("from TerminalesComedor where Estacion = 9"), 0);

  ui.ClearMessages();
  ui.Type(*frm->edEstacion, 5);
  // Asking for an unregistered station drops the loaded one and empties its fields, but keeps the
  // typed number so that it can be registered.
  ui.PressEnter(*frm->edEstacion);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"La Estación 5 no ha sido registrada"});
  EXPECT_EQ(frm->lblEstacion->Caption(), "");
  EXPECT_EQ(frm->edIP->Text(), "");
  EXPECT_EQ(frm->edEstacion->IntValue(), 5);
}

TEST_F(EstacionesComedorTest, ModelAndSerialComeFromTheDevice) {
  auto s = Emulated("127.0.61.7", true);
  zkem::emulator::TerminalEmulator emu(s);
  emu.Start();
  auto frm = Shown(std::make_unique<TfrmEstacionesComedor>(host));
  ui.Click(*frm->btnLeerDatosTerminal);
  // The missing address is reported before any terminal is contacted.
  EXPECT_EQ(ui.MessageTexts().back(), "Falta la IP");
  ui.Type(*frm->edIP, emu.Address());
  ui.Type(*frm->edPort, emu.Port());
  ui.Type(*frm->edPassword, "abc");  // not a number: key 0, which an open terminal takes
  ui.Click(*frm->btnLeerDatosTerminal);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Se leyó Modelo y Serial de la Terminal");
  EXPECT_EQ(frm->edSerial->Text(), "EMUTFT0001");
  EXPECT_EQ(frm->edModelo->Text(), "EMU-TFT");
  EXPECT_EQ(Cuenta("from TerminalesComedor"), 0);  // nothing saved by reading
  // The key changes on the running emulator while the window still sends 0, so the next read is
  // refused.
  emu.With([](auto& st) { st.commKey = 55; });
  ui.Click(*frm->btnLeerDatosTerminal);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Terminal protegida por password de seguridad");
  // A read must not leave the terminal disabled, and that includes one that was refused.
  EXPECT_TRUE(emu.Snapshot().deviceEnabled);
}

TEST_F(EstacionesComedorTest, DeleteAsksAndLeavesThePunchesThePickerHandsBack) {
  Row(4, "127.0.61.8");
  Row(6, "127.0.61.9");
  Sql() << "insert into ChecadasComedor (NumChecadaComedor, ID, Estacion) values (1, 10, 4)";
  Sql().commit();
  auto frm = Shown(std::make_unique<TfrmEstacionesComedor>(host));
  // The handler is set before the click, because the picker is modal and has to be operated while
  // the click is still in progress. The cast to a reference throws if some other window opens.
  ui.OnModal([&](ui::Form& form) {
    auto& picker = dynamic_cast<TfrmSeleccionarEstacionesComedor&>(form);
    EXPECT_EQ(picker.Caption(), "Seleccionar Estaciones en el Comedor");
    EXPECT_EQ(picker.gcTerminales->RowCount(), 2);
    // An index of -1 means the grid has no such column, so the picker does not show the keys.
    EXPECT_EQ(picker.gcTerminales->ColumnIndex("Password"), -1);
    ui.DoubleClickRow(*picker.gcTerminales, 0);
  });
  ui.Click(*frm->btnSeleccionaEstaciones);
  EXPECT_EQ(frm->lblEstacion->Caption(), "4");
  EXPECT_EQ(frm->edIP->Text(), "127.0.61.8");

  ui.Click(*frm->btnSuprimir);  // answered No
  EXPECT_EQ(Cuenta("from TerminalesComedor where Estacion = 4"), 1);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*frm->btnSuprimir);
  EXPECT_EQ(frm->pnlStatus->Caption(), "¡Se suprimió la Terminal de la DB!");
  EXPECT_EQ(Cuenta("from TerminalesComedor where Estacion = 4"), 0);
  EXPECT_EQ(Cuenta("from ChecadasComedor where Estacion = 4"), 1);
  // Station 6 is now the highest, so the window proposes 7 and no longer has station 4 loaded.
  EXPECT_EQ(frm->edEstacion->IntValue(), 7);
  ui.ClearMessages();
  // With no station loaded, the typed number decides. The row is looked up before the question is
  // asked, so the only message is that it does not exist.
  ui.Type(*frm->edEstacion, 4);
  ui.Click(*frm->btnSuprimir);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"La estación ya ha sido suprimida o no existe"});
}

}  // namespace

TEST_F(EstacionesComedorTest, AFailedReadIsLoggedAndLeavesTheWindowAsItWas) {
  // The station does exist, so the failure below comes from the lost connection and not from a
  // missing row. The row and the window both have to be ready before Disconnect.
  Row(3, "127.0.61.3");
  auto frm = Shown(std::make_unique<TfrmEstacionesComedor>(host));
  state.Disconnect();
  ui.Type(*frm->edEstacion, 3);
  // The error has to be handled inside the window: it ends in the log, and no exception reaches
  // the caller.
  EXPECT_NO_THROW(ui.PressEnter(*frm->edEstacion));
  EXPECT_EQ(frm->lblEstacion->Caption(), "");
  EXPECT_EQ(frm->edIP->Text(), "");
  EXPECT_NE(Bitacora().find("Error al leer la tabla Terminales Comedor"), std::string::npos);
}

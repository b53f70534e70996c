// The function keys against emulated terminals: the descriptions the window
// opens with, a write that sets all eight keys and stores the descriptions,
// a read that brings the terminal's legends back, and the refusals: no
// address, a terminal without function keys, one refusing a key half way,
// and a key the terminal does not take.
#include <gtest/gtest.h>

#include "ShortKeys.h"
#include "TeclasDeFuncion.h"
#include "ZktecoFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;

namespace {

// A legend lives in three places: the window's edit, the terminal's option and the TipoChecada
// row. Open gives the first, Legend reads the second and Descripcion the third. Key n sits at
// edF[n - 1] and has code n - 1, so F8 is edF[7] and code 7.
class TeclasTest : public ZktecoTest {
protected:
  std::unique_ptr<TfrmTeclasDeFuncion> Open(int estacion) {
    auto frm = Shown(std::make_unique<TfrmTeclasDeFuncion>(host));
    ui.Type(*frm->edEstacion, estacion);
    ui.PressEnter(*frm->edEstacion);
    return frm;
  }
  std::string Descripcion(int code) {
    return Text("select DescripcionTipoChecada from TipoChecada where TipoChecada = " + std::to_string(code));
  }
  // Reads a snapshot of the emulator, whose station must have been added with AddTerminal. An
  // option never written and one that cannot be decoded give different texts, so a failed
  // comparison tells which it was.
  std::string Legend(int estacion, int key) {
    const auto s = terminals[estacion]->Snapshot();
    const auto found = s.options.find(zkem::ShortKeyOptionName(key));
    if (found == s.options.end()) return "(sin escribir)";
    return zkem::DecodeShortKey(found->second).value_or(zkem::ShortKey{-1, -1, "?", 0, ""}).stateName;
  }
};

TEST_F(TeclasTest, AWriteSetsEveryKeyAndStoresTheDescriptionsAReadBringsThemBack) {
  AddTerminal(1, Emulated("127.0.61.50", true));
  auto frm = Open(1);
  // The last three are empty because codes 5 to 7 have no row yet, as the count below confirms.
  const char* fresh[] = {"No Válida", "Entrada", "Comida (Inicio)", "Salida", "Comida (Fin)", "", "", ""};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(frm->edF[n]->Text(), fresh[n]) << "F" << n + 1;
  EXPECT_EQ(frm->lblIP->Caption(), "127.0.61.50");
  EXPECT_EQ(Cuenta("from TipoChecada where TipoChecada between 5 and 7"), 0);

  ui.Type(*frm->edF[5], "Permiso");
  // The comma is deliberate input: the option's fields are themselves separated by commas, and the
  // legend must still come back whole.
  ui.Type(*frm->edF[7], "Salida, turno 2");
  ui.Click(*frm->btnEscribeDatosTerminal);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Proceso concluido");
  EXPECT_EQ(frm->lblModelo->Caption(), "EMU-TFT");
  for (int n = 0; n < 8; ++n) EXPECT_EQ(Legend(1, n + 1), frm->edF[n]->Text()) << "F" << n + 1;
  const auto key8 = zkem::DecodeShortKey(terminals[1]->Snapshot().options.at(zkem::ShortKeyOptionName(8)));
  ASSERT_TRUE(key8);
  EXPECT_EQ(key8->function, 1);
  // The state code is the key number less one: 8 gives 7.
  EXPECT_EQ(key8->stateCode, 7);
  EXPECT_EQ(key8->autoChangeTime, "00:00;00:00;00:00;00:00;00:00;00:00;00:00;");
  EXPECT_GT(terminals[1]->Snapshot().refreshCount, 0);
  EXPECT_TRUE(terminals[1]->Snapshot().deviceEnabled);
  EXPECT_EQ(Descripcion(5), "Permiso");
  EXPECT_EQ(Descripcion(6), "");
  // F7 was left empty, yet its row must be created; the count tells an empty description from an
  // absent row.
  EXPECT_EQ(Cuenta("from TipoChecada where TipoChecada = 6"), 1);
  EXPECT_EQ(Descripcion(7), "Salida, turno 2");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 54 and Referencia starting with 'Estación: 1 Terminal 1 IP: "
                   "127.0.61.50 Serial: EMUTFT0001'"),
            1);

  // Legends changed on the terminal come back into the edits; the database is left alone.
  terminals[1]->With([](auto& s) { s.options[zkem::ShortKeyOptionName(2)] = "1,1,0,,Llegada"; });
  // Makes the edit differ from both the terminal and the database, so "Llegada" can only come from
  // the read.
  ui.Type(*frm->edF[1], "otra cosa");
  ui.Click(*frm->btnLeeDatosTerminal);
  EXPECT_EQ(frm->edF[1]->Text(), "Llegada");
  EXPECT_EQ(frm->edF[5]->Text(), "Permiso");
  // Still the description stored by the write above, since reading changes the edits only.
  EXPECT_EQ(Descripcion(1), "Entrada");
  EXPECT_EQ(frm->pnlStatus->Caption(), "Proceso concluido");
}

TEST_F(TeclasTest, OnlyTheKeysTheTerminalTookReachTheDatabase) {
  AddTerminal(1, Emulated("127.0.61.51", false));  // black-and-white: no function keys
  auto half = Emulated("127.0.61.52", true);
  // Only key 4 is refused; the emulator would accept keys 5 to 8.
  half.faults.refusedOptions.insert(zkem::ShortKeyOptionName(4));
  AddTerminal(2, half);

  auto frm = Open(1);
  // Eight distinct texts, none of them a stored description, so one that reached the wrong place
  // would show.
  for (int n = 0; n < 8; ++n) ui.Type(*frm->edF[n], "Tecla " + std::to_string(n + 1));
  ui.Click(*frm->btnEscribeDatosTerminal);
  EXPECT_EQ(ui.MessageTexts().back(), "Error: Verifique que la terminal soporte teclas de función");
  EXPECT_EQ(frm->pnlStatus->Caption(), "Proceso concluido. Teclas escritas en la terminal: 0 de 8; en la DB: 0");
  EXPECT_EQ(Descripcion(0), "No Válida");
  EXPECT_EQ(Cuenta("from TipoChecada where TipoChecada between 5 and 7"), 0);
  EXPECT_EQ(terminals[1]->Snapshot().refreshCount, 0);

  // Changes station in the same window; the legends typed above stay in the edits and are what
  // gets written next.
  frm->TraeEstacion(2);
  ui.Click(*frm->btnEscribeDatosTerminal);
  // Keys 1 to 3 are taken, key 4 is refused and the write stops there, so key 5 stays unwritten
  // although nothing refuses it.
  EXPECT_EQ(frm->pnlStatus->Caption(), "Proceso concluido. Teclas escritas en la terminal: 3 de 8; en la DB: 3");
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Legend(2, n), "Tecla " + std::to_string(n));
  EXPECT_EQ(Legend(2, 4), "(sin escribir)");
  EXPECT_EQ(Legend(2, 5), "(sin escribir)");
  EXPECT_EQ(Descripcion(2), "Tecla 3");
  // Code 3 belongs to F4, the refused key, so its old description remains.
  EXPECT_EQ(Descripcion(3), "Salida");
  EXPECT_GT(terminals[2]->Snapshot().refreshCount, 0);
}

TEST_F(TeclasTest, NothingIsWrittenWithoutATerminalToWriteTo) {
  auto locked = Emulated("127.0.61.53", true);
  locked.commKey = 99;
  // The registry holds 98 while the terminal expects 99, so the connection will be refused.
  AddTerminal(1, locked, "98");
  // Shown without Open, so no station is chosen and there is no address yet.
  auto frm = Shown(std::make_unique<TfrmTeclasDeFuncion>(host));
  ui.Type(*frm->edF[0], "Cambiada");
  ui.Click(*frm->btnEscribeDatosTerminal);
  EXPECT_EQ(ui.MessageTexts().back(), "Falta la IP");
  ui.Type(*frm->edEstacion, 7);
  ui.PressEnter(*frm->edEstacion);
  EXPECT_EQ(ui.MessageTexts().back(), "La Estación 7 no ha sido registrada");
  EXPECT_EQ(frm->lblIP->Caption(), "");
  frm->TraeEstacion(1);
  ui.Click(*frm->btnEscribeDatosTerminal);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Terminal protegida por password de seguridad");
  // "Cambiada" stayed in the F1 edit through all three refusals, so the old text under code 0
  // shows that none of them stored anything.
  EXPECT_EQ(Descripcion(0), "No Válida");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 54"), 0);
}

}  // namespace

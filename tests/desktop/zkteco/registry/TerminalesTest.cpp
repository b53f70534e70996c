// The terminal registry against emulated terminals: details of the focused
// row, the saves with their audit events, the key written into the terminal
// before it is stored enciphered, the key refused when it is no number, the
// push settings that keep the stamps, the information, the new address, and
// the failures of a terminal that cannot be reached or refuses the key.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Terminales.h"
#include "ZktecoFixture.h"
#include "support/TempDir.h"

using namespace marvek;
using namespace marvek::test;
using zkteco::TfraTerminales;

namespace {

// Drives the registry frame with simulated typing, clicks and menu choices, and checks each result
// where it lands: in the controls, in the Terminales and Bitacora tables, or in the snapshot of an
// emulated terminal. Rows and emulators are set up, and direct SQL is committed, before Open
// creates the frame, which then shows the first row. Answers to a question or a file dialog are
// queued before the action that raises it. AddTerminal supplies an emulator to connect to, while
// Register serves the tests that need just the row.
class TerminalesTest : public ZktecoTest {
protected:
  std::unique_ptr<TfraTerminales> Open() { return Shown(std::make_unique<TfraTerminales>(host)); }
};

TEST_F(TerminalesTest, ShowsTheFirstTerminalAndSavesDescriptionAddressAndPortWithTheirEvents) {
  Register(1, "127.0.0.2", 4370);
  Register(2, "127.0.0.3", 4371);
  // Stamp counts seconds from 1 January 1970, so 1 shows as that day at 00:00:01. The key stands
  // here unenciphered and must still appear as 777.
  Sql() << "update Terminales set Password = '777', Stamp = '1' where Estacion = 1";  // a plain key of old
  // Text that is no number counts as no stamp, so this row falls back to the default date.
  Sql() << "update Terminales set Stamp = 'abc' where Estacion = 2";
  Sql().commit();
  auto frm = Open();
  EXPECT_EQ(frm->gcTerminales->RowCount(), 2);
  EXPECT_EQ(frm->lblEstacion->Caption(), "1");
  EXPECT_EQ(frm->edIP->Text(), "127.0.0.2");
  EXPECT_EQ(frm->edPassword->Text(), "777");
  EXPECT_EQ(frm->dtStamp->Date(), (ui::Date{1970, 1, 1}));
  EXPECT_EQ(frm->tmStamp->Time(), (ui::Time{0, 0, 1}));

  // Moving the focus loads the second row into the details, and the saves from here on go to
  // Estacion 2.
  frm->gcTerminales->SetFocusedRow(1);
  EXPECT_EQ(frm->lblEstacion->Caption(), "2");
  EXPECT_EQ(frm->dtStamp->Date(), (ui::Date{2018, 1, 1}));  // no stamp: 1 January 2018, 12:00
  ui.Type(*frm->edDescripcion, "Entrada norte");
  ui.Click(*frm->btnGuardarDescripcion);
  EXPECT_EQ(Text("select Descripcion from Terminales where Estacion = 2"), "Entrada norte");
  EXPECT_EQ(ui::ValueText(frm->gcTerminales->Cell(1, 1)), "Entrada norte");

  ui.Type(*frm->edIP, "127.0.0.9");
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*frm->btnGuardarIP);
  EXPECT_EQ(Text("select IP from Terminales where Estacion = 2"), "127.0.0.3");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*frm->btnGuardarIP);
  EXPECT_EQ(Text("select IP from Terminales where Estacion = 2"), "127.0.0.9");

  // A blank address stops the port save too, so a valid one goes back into the edit before the
  // port is tried again.
  ui.Type(*frm->edIP, "  ");
  ui.Click(*frm->btnGuardarPort);
  EXPECT_EQ(ui.MessageTexts().back(), "La IP no es válida");
  ui.Type(*frm->edIP, "127.0.0.9");
  ui.Type(*frm->edPort, 4380);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*frm->btnGuardarPort);
  EXPECT_EQ(Text("select cast(Port as varchar(10)) from Terminales where Estacion = 2"), "4380");
  // Description, address and port make three events; the declined address and the refused port add
  // none.
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 48"), 3);
}

TEST_F(TerminalesTest, APhotoOpenedIsStoredShownAgainAndRemoved) {
  Register(1, "127.0.0.2", 4370);
  TempDir dir;
  static const char kPhoto[] = "\xFF\xD8\xFF\xE0 a photo \0 with a zero byte";
  // The length is given because the photo holds a zero byte at which a plain C string would end.
  // sizeof counts 32 with the closing zero of the literal, so 31 bytes are kept and Octet_Length
  // must say 31.
  const std::string jpeg(kPhoto, sizeof kPhoto - 1);
  const std::string file = dir.File("caseta.jpg");
  { std::ofstream(file, std::ios::binary) << jpeg; }
  {
    // Each frame lives in its own block, so the next Open has to fetch the photo from the database
    // and not from a control still alive.
    auto frm = Open();
    EXPECT_TRUE(frm->imgFoto->Data().empty());
    ui.AnswerFileDialog(file);
    frm->mnuAbrirClick();
  }
  EXPECT_EQ(Text("select cast(Octet_Length(FotoTerminal) as varchar(10)) from Terminales where Estacion = 1"),
            std::to_string(jpeg.size()));
  {
    auto frm = Open();
    EXPECT_EQ(std::string(frm->imgFoto->Data().begin(), frm->imgFoto->Data().end()), jpeg);
    frm->mnuBorrarFotoClick();
  }
  // Removing the photo stores null, not an empty value.
  EXPECT_EQ(Cuenta("from Terminales where Estacion = 1 and FotoTerminal is null"), 1);
  auto frm = Open();
  EXPECT_TRUE(frm->imgFoto->Data().empty());
}

// The photo's pop-up menu: the display modes start as the registry shows
// them and each item flips its own; "Copiar" and Ctrl+C copy the photo shown,
// and nothing while none is shown.
TEST_F(TerminalesTest, ThePhotoMenuSetsTheDisplayModesAndCopiesThePhoto) {
  Register(1, "127.0.0.2", 4370);
  auto frm = Open();
  ui::Menu& menu = *frm->imgFoto->ContextMenu();
  const std::vector<std::string> expected = {"Estirar", "Centrar", "Proporcional", "Tamaño automático", "Copiar",
                                             "Abrir", "Guardar como...", "Borrar Foto"};
  std::vector<std::string> captions;
  for (const auto& item : menu.Children()) captions.push_back(item->Caption());
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(frm->imgFoto->Modes(), (ui::PictureModes{.centre = true, .proportional = true, .autoSize = true}));
  EXPECT_EQ(menu.Get<ui::MenuItem>("mnuCopiar").Hint(), "Copia la imagen al portapapeles de Windows");

  ui.ChooseMenu(menu.Get<ui::MenuItem>("mnuEstirar"));
  ui.ChooseMenu(menu.Get<ui::MenuItem>("mnuTamanoAutomatico"));
  // One choice turned stretch on and the other turned autoSize off; the two modes left alone keep
  // their state.
  EXPECT_EQ(frm->imgFoto->Modes(), (ui::PictureModes{.stretch = true, .centre = true, .proportional = true}));
  EXPECT_TRUE(menu.Get<ui::MenuItem>("mnuEstirar").Checked());
  EXPECT_FALSE(menu.Get<ui::MenuItem>("mnuTamanoAutomatico").Checked());

  // With no photo loaded the copy must leave no entry, or the count of two further down would be
  // off.
  ui.ChooseMenu(menu.Get<ui::MenuItem>("mnuCopiar"));
  EXPECT_TRUE(ui.ClipboardHistory().empty());
  TempDir dir;
  const std::string file = dir.File("caseta.jpg");
  { std::ofstream(file, std::ios::binary) << "\xFF\xD8\xFF\xE0 caseta"; }
  ui.AnswerFileDialog(file);
  ui.ChooseMenu(menu.Get<ui::MenuItem>("mnuAbrir"));
  ui.ChooseMenu(menu.Get<ui::MenuItem>("mnuCopiar"));
  EXPECT_TRUE(ui.PressKeys(*frm->imgFoto, "Ctrl+C"));
  // One entry comes from the menu and one from Ctrl+C. The count is asserted because an empty
  // history would let the loop below pass without checking a thing.
  ASSERT_EQ(ui.ClipboardHistory().size(), 2u);
  for (const auto& copy : ui.ClipboardHistory()) {
    EXPECT_EQ(copy.control, "imgFoto");
    EXPECT_EQ(std::string(copy.picture.begin(), copy.picture.end()), "\xFF\xD8\xFF\xE0 caseta");
  }
}

TEST_F(TerminalesTest, TheKeyGoesIntoTheTerminalFirstAndIsStoredEnciphered) {
  auto& emu = AddTerminal(1, Emulated("127.0.0.2", false));
  auto frm = Open();
  // The text is checked before the terminal is touched: after 12x its key is still 0.
  ui.Type(*frm->edPassword, "12x");
  ui.Click(*frm->btnGuardarPassword);
  EXPECT_EQ(ui.MessageTexts().back(), "La clave debe ser un número");
  EXPECT_EQ(emu.Snapshot().commKey, 0u);

  ui.Type(*frm->edPassword, "5678");
  ui.Click(*frm->btnGuardarPassword);
  EXPECT_EQ(emu.Snapshot().commKey, 5678u);
  EXPECT_EQ(statuses.back(), "DB y Terminal actualizadas");
  const std::string stored = Text("select Password from Terminales where Estacion = 1");
  EXPECT_NE(stored, "5678");
  // The cipher has to be reversible, since a later connection needs the number itself and not a
  // digest of it.
  EXPECT_EQ(zkteco::PlainKeyText(stored), "5678");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 48 and Referencia = 'Modificó Password'"), 1);

  // The eye shows the key while it is held.
  EXPECT_TRUE(frm->edPassword->Password());
  ui.MouseDown(*frm->imgVePassword);
  EXPECT_FALSE(frm->edPassword->Password());
  ui.MouseUp(*frm->imgVePassword);
  EXPECT_TRUE(frm->edPassword->Password());

  // The next connection uses the stored key; removing it frees the terminal.
  ui.Click(*frm->btnSuprimirPassword);
  // The terminal now asks for 5678, so this click succeeds only if the stored text is deciphered
  // first. No key is 0 on the terminal and an empty text in the row and the edit.
  EXPECT_EQ(emu.Snapshot().commKey, 0u);
  EXPECT_EQ(Text("select Password from Terminales where Estacion = 1"), "");
  EXPECT_EQ(frm->edPassword->Text(), "");
}

TEST_F(TerminalesTest, AKeyTheTerminalTookButTheDatabaseDidNotIsSaidPlainlyAndLogged) {
  auto& emu = AddTerminal(1, Emulated("127.0.0.2", false));
  Sql() << "create exception e_sin_clave 'sin clave'";
  // The trigger fails just the updates that change the key. "is distinct from" also holds when the
  // old key is null, where a plain <> would yield null and let the update through.
  Sql() << "create trigger t_sin_clave for Terminales before update as begin "
           "if (new.Password is distinct from old.Password) then exception e_sin_clave; end";
  Sql().commit();
  auto frm = Open();
  ui.Type(*frm->edPassword, "808");
  ui.Click(*frm->btnGuardarPassword);
  // The terminal is written first, so it already holds 808 when the database refuses, and the
  // operator must be told that the two differ.
  EXPECT_EQ(emu.Snapshot().commKey, 808u);
  EXPECT_EQ(Text("select Password from Terminales where Estacion = 1"), "");
  const std::string text = "La terminal aceptó la clave pero no se pudo guardar en la DB: la terminal 1 y la DB no coinciden";
  EXPECT_EQ(statuses.back(), text);
  EXPECT_EQ(ui.MessageTexts().back(), text);
  // Bitacora() returns the log text, which gets the failure; the Bitacora table counted below gets
  // no event, as nothing was saved.
  EXPECT_NE(Bitacora().find(text), std::string::npos);
  EXPECT_NE(Bitacora().find("Error al actualizar el password"), std::string::npos);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 48"), 0);
}

TEST_F(TerminalesTest, ARefusedKeyOrAnAbsentTerminalChangesNothing) {
  auto locked = Emulated("127.0.0.2", false);
  // The terminal wants 99 and the row holds 11, so the connection is refused with -6 and the new
  // key 22 never reaches it.
  locked.commKey = 99;
  auto& emu = AddTerminal(1, locked, "11");
  // Nothing answers at this address and port, which gives -2 below.
  Register(2, "127.0.0.5", 1);
  auto frm = Open();
  ui.Type(*frm->edPassword, "22");
  ui.Click(*frm->btnGuardarPassword);
  EXPECT_EQ(statuses.back(), "Terminal protegida con código o clave de marvek. Código de Error = -6");
  EXPECT_EQ(emu.Snapshot().commKey, 99u);
  EXPECT_EQ(zkteco::PlainKeyText(Text("select Password from Terminales where Estacion = 1")), "11");

  frm->gcTerminales->SetFocusedRow(1);
  ui.Click(*frm->btnLeerInfo);
  EXPECT_EQ(frm->mmInfo->Text(), "No se pudo establecer la conexión con la terminal Código de Error = -2");
  // The failure is told in the memo; the status line still ends the operation and the button must
  // come back for another try.
  EXPECT_EQ(statuses.back(), "Operación concluida");
  EXPECT_TRUE(frm->btnLeerInfo->Enabled());
}

TEST_F(TerminalesTest, ThePushSaveKeepsTheStampsAndTheRegistrationCode) {
  Register(1, "127.0.0.2", 4370);
  Sql() << "update Terminales set Stamp = '1700000123', OpStamp = '1700000200', RegistryCode = 'RC1' "
           "where Estacion = 1";
  Sql().commit();
  auto frm = Open();
  ui.Toggle(*frm->cbADMS);
  ui.Click(*frm->btnGuardarADMS);
  // The expected text is ADMS 1, then 1700000123, 1700000200 and RC1 run together. A column lost
  // to null would turn the whole concatenation into null, so one comparison covers all four.
  EXPECT_EQ(Text("select cast(ADMS as varchar(5)) || Stamp || OpStamp || RegistryCode from Terminales"),
            "117000001231700000200RC1");
  EXPECT_EQ(ui::ValueText(frm->gcTerminales->Cell(0, frm->gcTerminales->ColumnIndex("ADMS"))), "Si");
}

TEST_F(TerminalesTest, InformationAndANewAddressComeFromTheTerminal) {
  auto& emu = AddTerminal(1, Emulated("127.0.0.2", true));
  auto frm = Open();
  ui.Click(*frm->btnLeerInfo);
  const std::string info = frm->mmInfo->Text();
  EXPECT_NE(info.find("Modelo: . . . . . . . . . . . . . . . . . . EMU-TFT"), std::string::npos);
  EXPECT_NE(info.find("¿Es TFT? . . . . . . . . . . . . .  . . . . Si"), std::string::npos);
  EXPECT_NE(info.find("Versión Algoritmo (ZKFPVersion):  . . . . . 10"), std::string::npos);
  EXPECT_NE(info.find("El dispositivo soporta tarjeta RF y Huella"), std::string::npos);
  EXPECT_NE(info.find("Otra información técnica: \nMáximo número de administradores: . . . . . . . "), std::string::npos);
  EXPECT_NE(info.find("Idioma: . . . . . . . . . . . . . . . . . . . . Español"), std::string::npos);
  // Reading the information must not leave the terminal disabled for its users.
  EXPECT_TRUE(emu.Snapshot().deviceEnabled);

  ui.Type(*frm->edNuevaIP, "10.1.2.3");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*frm->btnCambiarIP);
  EXPECT_EQ(emu.Snapshot().ipAddress, "10.1.2.3");
  EXPECT_EQ(Text("select IP from Terminales where Estacion = 1"), "10.1.2.3");
  EXPECT_EQ(frm->edIP->Text(), "10.1.2.3");

  frm->edIP->SetText(emu.Address());
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*frm->btnReiniciar);
  // The restart is sent without waiting for an answer: give the terminal its moment, bounded.
  for (int i = 0; i < 1500 && emu.Snapshot().restartCount == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The wait ends at the first restart seen or after 1500 turns of 20 ms, about 30 seconds; a
  // restart that never came fails here instead of hanging the test.
  EXPECT_EQ(emu.Snapshot().restartCount, 1);
  EXPECT_EQ(statuses.back(), "Operación concluida");
}

}  // namespace

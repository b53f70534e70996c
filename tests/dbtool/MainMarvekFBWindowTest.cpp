// The database tool's window driven as an operator does, headless: the
// controls show the settings, the buttons reach the tool's logic, its boxes
// and status line go through the toolkit.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <filesystem>

#include "AppPath.h"
#include "Installation.h"
#include "MainMarvekFBWindow.h"
#include "Settings.h"
#include "TextCipher.h"
#include "support/Catalog.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "ui/Headless.h"

namespace marvek {
namespace {

namespace fs = std::filesystem;
using ui::MessageKind;

// Every test gets its own program folder and headless back end as fixture members, while the
// windows are locals of the test bodies. C++ therefore destroys each window before the back end
// and the folder it works with, and SetUp has prepared the folder before a window is built.
class MainMarvekFBWindowTest : public ::testing::Test {
protected:
  void SetUp() override { test::PrepareProgramFolder(folder_); }

  // The text lands directly after the [Firebird] header, so callers pass plain "Key=value\n"
  // lines; an empty string leaves that section with no keys.
  void WriteSettings(const std::string& firebird) {
    folder_.Write("Marvek.ini", "[Marvek]\nSkin=Silver\n[Firebird]\n" + firebird);
  }
  // A new Settings object is built on each call, so the checks do not go through whatever the
  // window holds in memory.
  std::string Ini(const std::string& section, const std::string& key) {
    return Settings(folder_.File("Marvek.ini")).Get(section, key);
  }
  void TypeConnection(TfrmMainMarvekFB& w, const ConnectionParams& p) {
    ui_.Type(*w.edtServidor, p.server);
    ui_.Type(*w.edtBaseDeDatos, p.database);
    ui_.Type(*w.edtUsuario, p.user);
    ui_.Type(*w.edtPassword, p.password);
    ui_.Type(*w.edtPuerto, p.port);
  }
  // The count covers all boxes since the last ClearMessages, so a test that expects a second box
  // must clear the first. A failed ASSERT here leaves only this helper, before the [0] reads, and
  // the calling test goes on.
  void ExpectOneBox(MessageKind kind, const std::string& text) {
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(ui_.Messages()[0].request.kind, kind);
    EXPECT_EQ(ui_.Messages()[0].request.title, "MarvekDB");
    EXPECT_EQ(ui_.Messages()[0].request.text, text);
  }

  test::TempDir folder_;
  ui::HeadlessBackend ui_;
};

TEST_F(MainMarvekFBWindowTest, StartShowsTheSettingsAndTheEyeUnmasksOnlyWhileHeld) {
  // These lines exercise the fallbacks: the absent DataBase key gives the path under AppPath(),
  // the empty password gives the installation's default, and the non-numeric port "abc" gives
  // 3050.
  WriteSettings("Server=db1\nUserName=ana\nPassword=\nPort=abc\n");
  TfrmMainMarvekFB w;
  // rfind with start position 0 can match only at the beginning, so this is a prefix test that
  // leaves the version number open.
  EXPECT_EQ(w.Caption().rfind("MarvekDB Ver ", 0), 0u);
  EXPECT_EQ(ui_.AppliedSkin(), "Silver");
  EXPECT_EQ(w.edtServidor->Text(), "db1");
  EXPECT_EQ(w.edtBaseDeDatos->Text(), AppPath() + "DB/MarvekDB.fdb");
  EXPECT_EQ(w.edtUsuario->Text(), "ana");
  EXPECT_EQ(w.edtPassword->Text(), CurrentInstallation().defaultDbPassword);
  EXPECT_EQ(w.edtPuerto->IntValue(), 3050);
  EXPECT_EQ(w.rgIncidencias->Text(), "Marvek ®");
  EXPECT_EQ(w.pgcPrincipal->ActivePage(), w.tsBaseDeDatos);
  EXPECT_EQ(w.StatusBar1->PanelText(0), "");
  EXPECT_TRUE(fs::is_directory(folder_.File("DB")));
  EXPECT_TRUE(fs::is_directory(folder_.File("Bitacora")));

  w.Show();
  EXPECT_TRUE(w.edtPassword->Password());
  ui_.MouseDown(*w.imgVerPassword);
  EXPECT_FALSE(w.edtPassword->Password());
  ui_.MouseUp(*w.imgVerPassword);
  EXPECT_TRUE(w.edtPassword->Password());
}

TEST_F(MainMarvekFBWindowTest, CreateRefusesAnEmptyNameAndAnExistingFile) {
  WriteSettings("Server=antes\n");
  folder_.Write("existe.fdb", "contenido");
  // A name made only of spaces counts as no name at all.
  struct Case {
    std::string file, box;
  } cases[] = {{"  ", "Defina una archivo válido"}, {folder_.File("existe.fdb"), "El archivo seleccionado ya existe"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    // The back end outlives the window of each round, so without this the second case would count
    // two boxes.
    ui_.ClearMessages();
    TfrmMainMarvekFB w;
    w.Show();
    // The typed server differs from the stored one, so finding "antes" in the file afterwards
    // shows that a refused creation saves none of it.
    ui_.Type(*w.edtServidor, "despues");
    ui_.Type(*w.edtBaseDeDatos, c.file);
    ui_.Click(*w.btnCrearBaseDeDatos);
    ExpectOneBox(MessageKind::Error, c.box);
    EXPECT_EQ(w.StatusBar1->PanelText(0), "");
    EXPECT_EQ(Ini("Firebird", "Server"), "antes");
  }
  EXPECT_EQ(folder_.Read("existe.fdb"), "contenido");
}

TEST_F(MainMarvekFBWindowTest, CreateBuildsTheChosenCatalogueAndSavesTheTypedFields) {
  // The section starts without keys, so the values read back from the file below must have been
  // written during the test.
  WriteSettings("");
  ConnectionParams p = test::ServerAdmin();
  p.database = folder_.File("DB/nueva.fdb");
  TfrmMainMarvekFB w;
  w.Show();
  TypeConnection(w, p);
  ui_.ChoosePage(*w.pgcPrincipal, 1);
  // A new window starts on "Marvek ®", so this picks something other than the default before
  // returning to the first page.
  ui_.Choose(*w.rgIncidencias, 0);  // NOI
  ui_.ChoosePage(*w.pgcPrincipal, 0);
  ui_.Click(*w.btnCrearBaseDeDatos);

  ExpectOneBox(MessageKind::Information, "¡La base de datos se ha creado con exito!\n\nIngrese a Marvek 3");
  EXPECT_EQ(w.StatusBar1->PanelText(0), "");
  // Creation has to pump the toolkit's events at least once while it works.
  EXPECT_GT(ui_.ProcessMessagesCount(), 0);
  EXPECT_FALSE(w.Logica().Connected());
  EXPECT_EQ(Ini("Firebird", "DataBase"), p.database);
  EXPECT_EQ(Ini("Firebird", "Port"), std::to_string(p.port));
  // The stored password is enciphered, so it is deciphered with the installation's passphrase
  // before the comparison.
  EXPECT_EQ(DescifraTexto(Ini("Firebird", "Password"), CurrentInstallation().passwordPassphrase), p.password);
  {
    // The inner block closes this session before the drop below, because Firebird refuses to drop
    // a database that is still in use.
    auto s = OpenSession(p);
    EXPECT_EQ(test::CountRows(*s, "from CatalogoIncidencias"), 21);
  }
  test::DropTestDatabase(p);
}

TEST_F(MainMarvekFBWindowTest, TestConnectionSuggestsCreatingAMissingFileThenConnects) {
  test::TestDatabase db;
  WriteSettings("Server=antes\n");
  TfrmMainMarvekFB w;
  w.Show();
  // Only the file field changes here; the other fields keep what the window loaded from the
  // settings.
  ui_.Type(*w.edtBaseDeDatos, folder_.File("falta.fdb"));
  ui_.Click(*w.btnProbarConexion);
  ExpectOneBox(MessageKind::Information,
               "El archivo seleccionado no existe\nOprima el botón \"Crear Base de Datos\"");
  EXPECT_FALSE(w.Logica().Connected());

  ui_.ClearMessages();
  TypeConnection(w, db.Params());
  ui_.Click(*w.btnProbarConexion);
  ExpectOneBox(MessageKind::Information, "La conexión con la base de datos es correcta");
  EXPECT_TRUE(w.Logica().Connected());
  // A successful connection test also saves the typed fields, replacing "antes".
  EXPECT_EQ(Ini("Firebird", "Server"), db.Params().server);
}

TEST_F(MainMarvekFBWindowTest, BrowseFillsTheFileFieldAndSalirEndsTheProgram) {
  TfrmMainMarvekFB w;
  w.Show();
  // One answer is queued for two clicks on the browse button, so the second dialog finds none and
  // ends as cancelled.
  ui_.AnswerFileDialog(folder_.File("DB/otra.fdb"));
  ui_.Click(*w.btnBuscarBaseDeDatos);
  ASSERT_EQ(ui_.FileDialogs().size(), 1u);
  ASSERT_EQ(ui_.FileDialogs()[0].filters.size(), 2u);
  EXPECT_EQ(ui_.FileDialogs()[0].filters[0].description, "Firebird DataBase (*.fdb)");
  EXPECT_EQ(ui_.FileDialogs()[0].filters[0].patterns, std::vector<std::string>{"*.fdb"});
  EXPECT_EQ(w.edtBaseDeDatos->Text(), folder_.File("DB/otra.fdb"));
  ui_.Click(*w.btnBuscarBaseDeDatos);  // cancelled: the field stays
  EXPECT_EQ(w.edtBaseDeDatos->Text(), folder_.File("DB/otra.fdb"));

  ui_.ChooseMenu(*w.mnuSalir);
  EXPECT_FALSE(w.IsShown());
  EXPECT_TRUE(ui_.QuitRequested());
}

}  // namespace
}  // namespace marvek

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <filesystem>
#include <random>

#include "AppPath.h"
#include "FolderDatabase.h"
#include "Installation.h"
#include "Settings.h"
#include "Tables.h"
#include "TextCipher.h"
#include "TfrmMainMarvekFB.h"
#include "schema/Recorder.h"
#include "support/Catalog.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

using namespace marvek;
using namespace marvek::dbtool;
using namespace marvek::test;
using Box = schema::SchemaFeedback::Box;

namespace {

namespace fs = std::filesystem;

class DbToolTest : public ::testing::Test {
protected:
  void SetUp() override { PrepareProgramFolder(folder_); }

  void WriteSettings(const std::string& firebird) {
    folder_.Write("Marvek.ini", "[Marvek]\nSkin=\n[Firebird]\n" + firebird);
  }
  std::string Ini(const std::string& section, const std::string& key) {
    return Settings(folder_.File("Marvek.ini")).Get(section, key);
  }
  // Points the window's fields at the test server.
  void AtTestServer(TfrmMainMarvekFB& w, const ConnectionParams& p) {
    w.Campos().servidor = p.server;
    w.Campos().puerto = std::to_string(p.port);
    w.Campos().usuario = p.user;
    w.Campos().password = p.password;
    w.Campos().baseDeDatos = p.database;
  }

  TempDir folder_;
  Recorder view_;
};

// A server login whose name and password hold a single quote, allowed to create databases.
class QuotedLogin {
public:
  explicit QuotedLogin(const TestDatabase& any) : admin_(any.Open()) {
    name_ = "O'B" + std::to_string(std::random_device{}() % 100000);
    password_ = "p'w" + std::to_string(std::random_device{}() % 100000);
    // User statements take no parameters; both values are made here, quotes doubled.
    *admin_ << "create user \"" + name_ + "\" password '" + QuoteLiteral(password_) + "'";
    *admin_ << "grant create database to user \"" + name_ + "\"";
    admin_->commit();
  }
  ~QuotedLogin() {
    try {
      *admin_ << "drop user \"" + name_ + "\"";
      admin_->commit();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  const std::string& Name() const { return name_; }
  const std::string& Password() const { return password_; }

private:
  std::unique_ptr<soci::session> admin_;
  std::string name_, password_;
};

}  // namespace

TEST_F(DbToolTest, WithoutSettingsTheFieldsKeepTheirInitialValues) {
  TfrmMainMarvekFB w(view_);
  w.FormCreate();
  EXPECT_EQ(w.Campos().servidor, "localhost");
  EXPECT_EQ(w.Campos().baseDeDatos, "");
  EXPECT_EQ(w.Campos().usuario, "sysdba");
  EXPECT_EQ(w.Campos().password, CurrentInstallation().defaultDbPassword);
  EXPECT_FALSE(w.Campos().password.empty());
  EXPECT_EQ(w.Campos().puerto, "");
  EXPECT_EQ(w.FieldParams().port, 3050);
  EXPECT_EQ(w.Campos().incidencias, schema::IncidenceVariant::Marvek);
  EXPECT_EQ(w.Skin(), "SevenClassic");
  EXPECT_EQ(w.Caption().rfind("MarvekDB Ver ", 0), 0u);
  EXPECT_TRUE(fs::is_directory(folder_.File("DB")));
  EXPECT_TRUE(fs::is_directory(folder_.File("Bitacora")));
  EXPECT_EQ(view_.statuses, std::vector<std::string>{""});
  EXPECT_FALSE(fs::exists(folder_.File("Marvek.ini")));  // the tool never creates it
}

TEST_F(DbToolTest, SettingsFillTheFieldsWithTheirDefaults) {
  const std::string pass = CurrentInstallation().passwordPassphrase;
  struct Case {
    std::string firebird;
    std::string database, password, port;
  } cases[] = {
      {"Server=db1\nDataBase=/data/x.fdb\nUserName=ana\nPassword=" + CifraTexto("s3cr'to", pass) + "\nPort=3051\n",
       "/data/x.fdb", "s3cr'to", "3051"},
      {"Port=abc\nPassword=\n", "", CurrentInstallation().defaultDbPassword, "3050"},
      {"Password=no-es-cifrado\n", "", CurrentInstallation().defaultDbPassword, "3050"},
  };
  for (const Case& c : cases) {
    WriteSettings(c.firebird);
    TfrmMainMarvekFB w(view_);
    w.FormCreate();
    EXPECT_EQ(w.Skin(), "Blue");
    EXPECT_EQ(w.Campos().baseDeDatos, c.database.empty() ? AppPath() + "DB/MarvekDB.fdb" : c.database);
    EXPECT_EQ(w.Campos().password, c.password);
    EXPECT_EQ(w.Campos().puerto, c.port);
  }
}

TEST_F(DbToolTest, CreateRefusesAnEmptyNameAndAnExistingFileWithoutSavingTheSettings) {
  WriteSettings("Server=antes\n");
  folder_.Write("existe.fdb", "contenido");
  struct Case {
    std::string file;
    std::string box;
  } cases[] = {{"   ", "Defina una archivo válido"}, {folder_.File("existe.fdb"), "El archivo seleccionado ya existe"}};
  for (const Case& c : cases) {
    view_ = Recorder();
    TfrmMainMarvekFB w(view_);
    w.FormCreate();
    w.Campos().servidor = "despues";
    w.Campos().baseDeDatos = c.file;
    w.btnCrearBaseDeDatosClick();
    ASSERT_EQ(view_.boxes.size(), 1u);
    EXPECT_EQ(view_.boxes[0].kind, Box::Error);
    EXPECT_EQ(view_.boxes[0].title, "MarvekDB");
    EXPECT_EQ(view_.boxes[0].text, c.box);
    EXPECT_EQ(view_.statuses.back(), "");
    EXPECT_EQ(Ini("Firebird", "Server"), "antes");
  }
  EXPECT_EQ(folder_.Read("existe.fdb"), "contenido");
}

TEST_F(DbToolTest, CreateWithQuotesInFileUserAndPasswordBuildsTheChosenCatalogueAndSavesEnciphered) {
  TestDatabase any;
  QuotedLogin login(any);
  WriteSettings("");
  ConnectionParams p = ServerAdmin();
  p.user = login.Name();
  p.password = login.Password();
  p.database = folder_.File("o'brien.fdb");

  TfrmMainMarvekFB w(view_);
  w.FormCreate();
  AtTestServer(w, p);
  w.Campos().incidencias = schema::IncidenceVariant::Noi;
  w.btnCrearBaseDeDatosClick();

  ASSERT_EQ(view_.boxes.size(), 1u) << view_.boxes[0].text;
  EXPECT_EQ(view_.boxes[0].kind, Box::Information);
  EXPECT_EQ(view_.boxes[0].text, "¡La base de datos se ha creado con exito!\n\nIngrese a Marvek 3");
  EXPECT_NE(std::find(view_.statuses.begin(), view_.statuses.end(), "Creando DB..."), view_.statuses.end());
  EXPECT_EQ(view_.statuses.back(), "");
  EXPECT_FALSE(w.Connected());

  EXPECT_EQ(Ini("Firebird", "Server"), p.server);
  EXPECT_EQ(Ini("Firebird", "DataBase"), p.database);
  EXPECT_EQ(Ini("Firebird", "UserName"), login.Name());
  EXPECT_EQ(Ini("Firebird", "Port"), std::to_string(p.port));
  EXPECT_EQ(Ini("DB", "DataBase"), "Firebird");
  const std::string stored = Ini("Firebird", "Password");
  EXPECT_EQ(folder_.Read("Marvek.ini").find(login.Password()), std::string::npos);
  EXPECT_EQ(DescifraTexto(stored, CurrentInstallation().passwordPassphrase), login.Password());

  {
    auto s = OpenSession(p);
    EXPECT_EQ(CatalogTables(*s).size(), schema::ToolTables().size() + schema::UpgradeOnlyTables().size());
    EXPECT_EQ(CountRows(*s, "from CatalogoIncidencias"), 21);
    EXPECT_EQ(CountRows(*s, "from CatalogoIncidencias where ClaveIncidencia = 19 and Tipo = 3"), 1);
  }
  DropTestDatabase(p);
}

TEST_F(DbToolTest, FailedCreationOfTheFileIsReportedAndSavesNothing) {
  WriteSettings("Server=antes\n");
  ConnectionParams p = ServerAdmin();
  p.database = folder_.File("no-existe/x.fdb");
  TfrmMainMarvekFB w(view_);
  w.FormCreate();
  AtTestServer(w, p);
  w.btnCrearBaseDeDatosClick();
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].text.rfind("Error al crear la DB: ", 0), 0u);
  EXPECT_NE(folder_.Read("Bitacora/Bitacora.txt").find("|MarvekDB|Error al crear la DB|Error: |"), std::string::npos);
  EXPECT_EQ(Ini("Firebird", "Server"), "antes");
}

TEST_F(DbToolTest, TestConnectionChecksTheFileThenConnectsAndSaves) {
  TestDatabase db;
  WriteSettings("Server=antes\n");
  TfrmMainMarvekFB w(view_);
  w.FormCreate();

  w.Campos().baseDeDatos = "";
  w.btnProbarConexionClick();
  w.Campos().baseDeDatos = folder_.File("falta.fdb");
  w.btnProbarConexionClick();
  ASSERT_EQ(view_.boxes.size(), 2u);
  EXPECT_EQ(view_.boxes[0].text, "Defina una archivo válido");
  EXPECT_EQ(view_.boxes[1].kind, Box::Information);
  EXPECT_EQ(view_.boxes[1].text, "El archivo seleccionado no existe\nOprima el botón \"Crear Base de Datos\"");
  EXPECT_FALSE(w.Connected());

  AtTestServer(w, db.Params());
  w.Campos().password += "x";
  w.btnProbarConexionClick();
  ASSERT_EQ(view_.boxes.size(), 3u);
  EXPECT_EQ(view_.boxes[2].text.rfind("Error al conectarse a la DB: ", 0), 0u);
  EXPECT_EQ(Ini("Firebird", "Server"), "antes");

  w.Campos().password = db.Params().password;
  w.btnProbarConexionClick();
  ASSERT_EQ(view_.boxes.size(), 4u);
  EXPECT_EQ(view_.boxes[3].text, "La conexión con la base de datos es correcta");
  EXPECT_TRUE(w.Connected());
  EXPECT_EQ(Ini("Firebird", "Server"), db.Params().server);
  EXPECT_EQ(DescifraTexto(Ini("Firebird", "Password"), CurrentInstallation().passwordPassphrase),
            db.Params().password);
}

TEST_F(DbToolTest, SavingWithoutASettingsFileWritesNothing) {
  TfrmMainMarvekFB w(view_);
  w.GuardarConfig();
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].text, "Error al guardar la configuración de la DB. El archivo Marvek.ini no se encuentra");
  EXPECT_FALSE(fs::exists(folder_.File("Marvek.ini")));
}

TEST_F(DbToolTest, FolderDatabaseIsMadeOnceWithTheSchemaAndUpgradedWhenItExists) {
  ConnectionParams p = ServerAdmin();
  p.database = folder_.File("DB/MarvekDB.fdb");
  fs::create_directories(folder_.File("DB"));
  EXPECT_EQ(EnsureFolderDatabase(p, view_), FolderDatabase::Created);
  EXPECT_EQ(EnsureFolderDatabase(p, view_), FolderDatabase::Existing);
  EXPECT_TRUE(view_.boxes.empty());
  {
    auto s = OpenSession(p);
    EXPECT_EQ(CountRows(*s, "from Empresa where ID = 1"), 1);
    // A folder of an older version: what the upgrade adds comes back.
    *s << "DROP SEQUENCE NumLogADMS";
    s->commit();
  }
  EXPECT_EQ(EnsureFolderDatabase(p, view_), FolderDatabase::Existing);
  EXPECT_TRUE(view_.boxes.empty());
  {
    auto s = OpenSession(p);
    EXPECT_EQ(CatalogGenerators(*s).count("NUMLOGADMS"), 1u);
  }
  DropTestDatabase(p);
}

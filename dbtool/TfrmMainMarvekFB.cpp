#include "TfrmMainMarvekFB.h"

#include <filesystem>

#include "AppPath.h"
#include "Bitacora.h"
#include "Installation.h"
#include "Settings.h"
#include "Text.h"
#include "TextCipher.h"
#include "Tools.h"

namespace marvek::dbtool {
namespace {

namespace fs = std::filesystem;
using schema::SchemaFeedback;

constexpr const char* kModule = "MarvekDB";
constexpr size_t kMaxFileName = 255;

std::string SettingsPath() { return AppPath() + "Marvek.ini"; }

}  // namespace

TfrmMainMarvekFB::TfrmMainMarvekFB(SchemaFeedback& view) : view_(view), creator_(view) {
  fields_.password = CurrentInstallation().defaultDbPassword;
}

void TfrmMainMarvekFB::Box(SchemaFeedback::Box kind, const std::string& text) { view_.Message(kind, kTitle, text); }

void TfrmMainMarvekFB::FormCreate() {
  EnsureAppFolder("DB");
  EnsureAppFolder("Bitacora");
  if (fs::exists(SettingsPath())) ReadSettings();
  caption_ = std::string(kTitle) + TraeVersion();
  view_.Status("");
}

void TfrmMainMarvekFB::ReadSettings() {
  const Settings s(SettingsPath());
  skin_ = s.Get("Marvek", "Skin", "Blue");
  fields_.servidor = s.Get("Firebird", "Server", "localhost");
  fields_.baseDeDatos = s.Get("Firebird", "DataBase", AppPath() + "DB/MarvekDB.fdb").substr(0, kMaxFileName);
  fields_.usuario = s.Get("Firebird", "UserName", "sysdba");
  const std::string stored = s.Get("Firebird", "Password");
  fields_.password = CurrentInstallation().defaultDbPassword;
  if (!stored.empty()) {
    try {
      fields_.password = DescifraTexto(stored, CurrentInstallation().passwordPassphrase);
    } catch (const CipherError& e) {
      // A value this installation cannot read keeps the default rather than ending the program.
      RegistraError(kModule, "Error al leer el Password de Marvek.ini", e.what());
    }
  }
  fields_.puerto = std::to_string(s.GetInt("Firebird", "Port", ConnectionParams::kDefaultPort));
}

ConnectionParams TfrmMainMarvekFB::FieldParams() const {
  ConnectionParams p;
  p.server = fields_.servidor;
  p.database = Trim(fields_.baseDeDatos);
  p.user = fields_.usuario;
  p.password = fields_.password;
  const int port = ToIntDef(Trim(fields_.puerto), 0);
  p.port = port > 0 ? port : ConnectionParams::kDefaultPort;
  return p;
}

bool TfrmMainMarvekFB::CreateDatabaseFile() {
  view_.ProcessMessages();
  const std::string file = Trim(fields_.baseDeDatos);
  if (file.empty()) {
    Box(SchemaFeedback::Box::Error, "Defina una archivo válido");
    return false;
  }
  if (fs::exists(file)) {
    Box(SchemaFeedback::Box::Error, "El archivo seleccionado ya existe");
    return false;
  }
  view_.Status("Creando DB...");
  view_.ProcessMessages();
  try {
    // The statement doubles the single quotes of file name, user and password.
    marvek::CreateDatabaseFile(FieldParams());
    return true;
  } catch (const DatabaseError& e) {
    RegistraError(kModule, "Error al crear la DB", e.what());
    Box(SchemaFeedback::Box::Error, std::string("Error al crear la DB: ") + e.what());
  } catch (const std::exception& e) {
    RegistraError(kModule, "al crear la DB", e.what());
    Box(SchemaFeedback::Box::Error, std::string("Error al crear la DB: ") + e.what());
  }
  return false;
}

bool TfrmMainMarvekFB::EnsureConnected() {
  creator_.SetConnection(FieldParams());
  return creator_.EnsureConnected();
}

bool TfrmMainMarvekFB::CreateSchema() {
  creator_.SetConnection(FieldParams());
  creator_.SetIncidenceVariant(fields_.incidencias);
  return creator_.CreateCompleteSchema();
}

void TfrmMainMarvekFB::btnCrearBaseDeDatosClick() {
  view_.Status("");
  if (CreateDatabaseFile()) {
    if (CreateSchema())
      Box(SchemaFeedback::Box::Information, "¡La base de datos se ha creado con exito!\n\nIngrese a Marvek 3");
    else
      Box(SchemaFeedback::Box::Error, "¡Hubo errores al crear base de datos!, consulte la bitacora.");
    GuardarConfig();
  }
  creator_.Disconnect();
  view_.Status("");
}

void TfrmMainMarvekFB::btnProbarConexionClick() {
  const std::string file = Trim(fields_.baseDeDatos);
  if (file.empty()) {
    Box(SchemaFeedback::Box::Error, "Defina una archivo válido");
    return;
  }
  if (!fs::exists(file)) {
    Box(SchemaFeedback::Box::Information,
        "El archivo seleccionado no existe\nOprima el botón \"Crear Base de Datos\"");
    return;
  }
  if (!EnsureConnected()) return;
  GuardarConfig();
  Box(SchemaFeedback::Box::Information, "La conexión con la base de datos es correcta");
}

void TfrmMainMarvekFB::GuardarConfig() {
  if (!fs::exists(SettingsPath())) {
    Box(SchemaFeedback::Box::Error,
        "Error al guardar la configuración de la DB. El archivo Marvek.ini no se encuentra");
    return;
  }
  const Settings s(SettingsPath());
  s.Set("Firebird", "Server", fields_.servidor);
  s.Set("Firebird", "DataBase", fields_.baseDeDatos);
  s.Set("Firebird", "UserName", fields_.usuario);
  s.Set("Firebird", "Password", CifraTexto(fields_.password, CurrentInstallation().passwordPassphrase));
  s.Set("Firebird", "Port", fields_.puerto);
  s.Set("DB", "DataBase", "Firebird");
}

}  // namespace marvek::dbtool

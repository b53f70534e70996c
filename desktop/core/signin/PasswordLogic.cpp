#include "PasswordLogic.h"

#include <filesystem>

#include "AppPath.h"
#include "Bitacora.h"
#include "CreateSchema.h"
#include "Database.h"
#include "Installation.h"
#include "LoginMaintenance.h"
#include "MainState.h"
#include "Settings.h"
#include "Text.h"
#include "TextCipher.h"
#include "Tools.h"
#include "ui/Process.h"

namespace marvek {
namespace {

constexpr const char* kTitle = "Marvek";
constexpr int kAuditLogin = 100;
constexpr int kAuditExit = 101;

const std::string& PasswordPassphrase() { return CurrentInstallation().passwordPassphrase; }

}  // namespace

void RegistraSalida(MainState& state) { state.RegBitacora(kAuditExit, TraeVersion()); }

PasswordLogic::PasswordLogic(MainState& state, SignInHost& host) : state_(state), host_(host) {}

std::string PasswordLogic::DecipherOrEmpty(const std::string& cipherText) const {
  if (Trim(cipherText).empty()) return {};
  try {
    return DescifraTexto(cipherText, PasswordPassphrase());
  } catch (const std::exception&) {
    // A value stored by another installation: the dialog opens with the field empty.
    return {};
  }
}

void PasswordLogic::FormCreate() {
  Width = kNarrowWidth;
  const std::string store = AppPath() + "Empresas.db";
  if (std::filesystem::exists(store)) {
    if (store_.Open(store)) profiles_ = store_.OpenData();
  } else {
    host_.Error(kTitle, "La aplicación no ha sido correctamente instalada fala: sqlite3.dll");
  }
  EnsureAppFolder("DB");
  EnsureAppFolder("Bitacora");

  const Settings settings;
  if (settings.Exists()) {
    state_.gServer = settings.Get("Firebird", "Server", "localhost");
    state_.gDataBase = settings.Get("Firebird", "DataBase", DefaultDatabasePath());
    edUserName = settings.Get("Firebird", "UserName", "sysdba");
    cbGuardarPassword = settings.GetInt("Firebird", "GP", 0) > 0;
    if (cbGuardarPassword) {
      const std::string stored = settings.Get("Firebird", "Password");
      edPassword = stored.empty() ? CurrentInstallation().defaultDbPassword : DecipherOrEmpty(stored);
    } else {
      edPassword.clear();
    }
    state_.gPort = settings.GetInt("Firebird", "Port", ConnectionParams::kDefaultPort);
    edServer = state_.gServer;
    edDataBase = state_.gDataBase;
  } else {
    edPassword = CurrentInstallation().defaultDbPassword;
  }
  Intentos = 0;
  ConexionValida = false;
  bEditing = false;
}

PasswordLogic::Outcome PasswordLogic::btnAceptarClick() {
  host_.ProcessMessages();
  const struct {
    const std::string& field;
    const char* message;
  } checks[] = {{edUserName, "¡Falta el Usuario!"},
                {edPassword, "¡Falta el Password!"},
                {edServer, "¡Falta definir el Server!"},
                {edDataBase, "¡Falta definir la Base de Datos!"}};
  for (const auto& c : checks) {
    if (Trim(c.field).empty()) {
      host_.Error(kTitle, c.message);
      return Outcome::FieldMissing;
    }
  }
  state_.gLogin = edUserName;
  state_.gPassword = edPassword;
  state_.gServer = edServer;
  state_.gDataBase = edDataBase;
  host_.ProcessMessages();
  if (!state_.ConnectDB()) {
    ++Intentos;
    if (Intentos >= kMaxAttempts) {
      host_.Error(kTitle, "¡Solicite una clave válida a su administrador!");
      host_.EndProgram();
      return Outcome::Ended;
    }
    return Outcome::Refused;
  }
  RunSignInChain();
  return ConexionValida ? Outcome::SignedIn : Outcome::Ended;
}

void PasswordLogic::RunSignInChain() {
  ConexionValida = true;
  host_.SetStatusPanel(4, state_.gDataBase);
  host_.SetStatusPanel(1, state_.gLogin);
  state_.TraeUsuario(state_.gLogin);
  state_.TraeEmpresa();
  host_.ApplyVisibility(InitMarveks(state_));
  if (state_.ConnectDB()) {
    LoginUpgrade upgrade(state_, host_);
    auto result = schema::SchemaUpgrade::Result::Done;
    try {
      result = upgrade.ActualizaDB();
    } catch (const std::exception& e) {
      // A failure no step handles ends the upgrade there; the sign-in goes on.
      const std::string text = schema::ErrorText(e);
      RegistraError("Marvek", "Error al actualizar la DB", text);
      host_.Error(kTitle, "Error al actualizar la DB: " + text);
    }
    if (result == schema::SchemaUpgrade::Result::Refused) {
      // Nothing was written to the refused database; the program ends.
      ConexionValida = false;
      host_.EndProgram();
      return;
    }
    if (upgrade.EndRequested()) host_.EndProgram();
  }
  if (state_.ConnectDB()) state_.RegBitacora(kAuditLogin, TraeVersion());
  InitMarcas();
  GuardaINI();
}

void PasswordLogic::FormClose() {
  if (!ConexionValida && !SegundoLogin) host_.EndProgram();
}

void PasswordLogic::InitMarcas() {
  const Settings settings;
  if (settings.Exists() && settings.GetInt("Marvek", "Marca", -1) == -1) host_.ShowBrandDialog();
}

void PasswordLogic::GuardaINI() {
  const Settings settings;
  if (!settings.Exists()) return;
  settings.Set("Firebird", "Server", state_.gServer);
  settings.Set("Firebird", "DataBase", state_.gDataBase);
  settings.Set("Firebird", "UserName", state_.gLogin);
  settings.Set("Firebird", "Password", CifraTexto(state_.gPassword, PasswordPassphrase()));
  settings.Set("Firebird", "SP", OfuscaTexto(state_.gPassword));
  settings.Set("Firebird", "GP", cbGuardarPassword ? "1" : "0");
  settings.SetInt("Firebird", "Port", state_.gPort);
  host_.ShowBrandTab(settings.GetInt("Marvek", "Marca", 2));
}

Profile PasswordLogic::ProfileFromFields(int id) const {
  Profile p;
  p.ID = id;
  // The company's name once known; the database's file name before the first login.
  p.Empresa = Trim(state_.gRazonSocial).empty() ? std::filesystem::path(edDataBase).stem().string()
                                                : state_.gRazonSocial;
  p.Server = edServer;
  p.DB = edDataBase;
  p.UserName = edUserName;
  p.Password = CifraTexto(Trim(edPassword), PasswordPassphrase());
  return p;
}

void PasswordLogic::FillFields(const Profile& p, bool withPassword) {
  edUserName = p.UserName;
  if (withPassword) edPassword = cbGuardarPassword ? DecipherOrEmpty(p.Password) : std::string();
  edServer = p.Server;
  edDataBase = p.DB;
}

void PasswordLogic::gcEmpresasFocusedRecordChanged(int row) {
  if (bEditing || profiles_.empty() || row < 0 || row >= static_cast<int>(profiles_.size())) return;
  focused_ = row;
  FillFields(profiles_[row], true);
}

void PasswordLogic::btnSeleccionarEmpresaClick() { Width = Width == kNarrowWidth ? kWideWidth : kNarrowWidth; }

void PasswordLogic::btnAnadirClick() {
  if (!store_.IsOpen()) return;
  int id = 0;
  try {
    id = store_.MaxID();
  } catch (const std::exception& e) {
    RegistraError("Password", "Error al insertar la Empresa en la SQLite", e.what());
    return;
  }
  const Profile p = ProfileFromFields(id);
  if (!store_.InsertEmpresa(p)) return;
  bEditing = true;
  profiles_.push_back(p);
  focused_ = static_cast<int>(profiles_.size()) - 1;
  FillFields(p, true);
  bEditing = false;
}

void PasswordLogic::btnGuardarClick() {
  if (profiles_.empty() || focused_ < 0) return;
  const Profile p = ProfileFromFields(profiles_[focused_].ID);
  if (!store_.UpdateEmpresa(p)) return;
  bEditing = true;
  profiles_[focused_] = p;
  FillFields(p, cbGuardarPassword);
  bEditing = false;
}

void PasswordLogic::btnSuprimirClick() {
  if (profiles_.empty() || focused_ < 0) return;
  if (!host_.AskYesNo(kTitle, "¿Desea suprimir este registro?")) return;
  if (!store_.DeleteEmpresa(profiles_[focused_].ID)) return;
  bEditing = true;
  profiles_.erase(profiles_.begin() + focused_);
  if (focused_ >= static_cast<int>(profiles_.size())) focused_ = static_cast<int>(profiles_.size()) - 1;
  bEditing = false;
}

void PasswordLogic::btnProbarConexionClick() {
  if (Trim(edDataBase).empty()) {
    host_.Error("MarvekDB", "Defina una archivo válido");
    return;
  }
  state_.gServer = edServer;
  state_.gDataBase = edDataBase;
  state_.gLogin = edUserName;
  state_.gPassword = edPassword;
  if (state_.ConnectDB()) host_.Information(kTitle, "La conexión con la base de datos es correcta");
}

void PasswordLogic::btnMarvekDBFBClick() {
  const std::string tool = AppPath() + "MarvekDBFB";
  if (!std::filesystem::exists(tool) || !ui::SpawnDetached(tool, {}))
    host_.Error(kTitle, "La aplicación MarvekDBFB.exe no ha sido instalada");
}

}  // namespace marvek

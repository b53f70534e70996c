/*
 * Backs up the database in use to a ZIP archive in a chosen folder, and keeps the folder and
 * password in Marvek.ini. FormCreate fills the fields from the program state and the settings.
 * btnRespaldosManualClick checks both paths and then calls Respalda, which copies the file under a
 * lock, compresses the copy and deletes it. Everything runs in the window's own thread, so the
 * progress callback pumps the messages, and the outcome is listed in the memo.
 */
#include "RespaldoManual.h"

#include <soci/soci.h>

#include <cstdio>
#include <filesystem>

#include "AppPath.h"
#include "Bitacora.h"
#include "Clock.h"
#include "DatabaseCopy.h"
#include "Installation.h"
#include "MainState.h"
#include "ProgramImages.h"
#include "Settings.h"
#include "Text.h"
#include "TextCipher.h"
#include "ZipArchive.h"

namespace marvek::admin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSection = "Respaldo";
constexpr const char* kModule = "Respaldo Manual";
constexpr const char* kNoIni = "Error abrir el archivo Marvek.ini";
constexpr const char* kZipFailed = "Error al crear el archivo ZIP";

// Opened anew at each use; callers check Exists first, since without the file there is nothing to
// read or update.
Settings ProgramSettings() { return Settings(AppPath() + "Marvek.ini"); }

// A value written in plain text by an earlier version is taken as it stands.
std::string StoredPassword(const std::string& stored) {
  try {
    // Must use the same passphrase as btnGuardarConfiguracionClick. An exception here is the only
    // sign that the value was not encrypted.
    return DescifraTexto(stored, CurrentInstallation().passwordPassphrase);
  } catch (const std::exception&) {
    return stored;
  }
}

void Refuse(const std::string& text) { ui::MessageError(text, "Marvek Server"); }

}  // namespace

std::string BackupArchiveName() {
  const DateTime now = Now();
  // Fourteen digits and the terminating null fill the buffer exactly: four for the year and two
  // for each of the other five parts.
  char digits[15];
  std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  // The zero padding (month 3 becomes 03) makes the names sort by time. Two backups within the
  // same second would get the same name.
  return std::string("KV_") + digits + ".zip";
}

TfrmRespaldoManual::TfrmRespaldoManual(MainState& state) : ui::Form("TfrmRespaldoManual"), state_(state) {
  SetCaption("Respaldo Manual de la Base de Datos");
  SetDefaultCloseAction(ui::CloseAction::Free);
  // Builds one captioned line and returns its panel, to which the caller adds the controls.
  auto row = [this](const char* name, const char* caption) {
    ui::Panel* p = Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
    p->Add<ui::Label>(std::string("lbl") + name, caption)->SetWidth(180);
    return p;
  };
  ui::Panel* fuente = row("feArchivoFuente", "Archivo FDB de Marvek 3:");
  feArchivoFuente = fuente->Add<ui::Edit>("feArchivoFuente");
  feArchivoFuente->SetStretch(true);
  btnArchivoFuente = fuente->Add<ui::Button>("btnArchivoFuente");
  btnArchivoFuente->SetHint("Archivo FDB de Marvek 3");
  btnArchivoFuente->SetImageIndex(imagen::kAbrirArchivo);
  ui::Panel* carpeta = row("deCarpetaRespaldo", "Carpeta de respaldo:");
  deCarpetaRespaldo = carpeta->Add<ui::Edit>("deCarpetaRespaldo");
  deCarpetaRespaldo->SetStretch(true);
  btnCarpetaRespaldo = carpeta->Add<ui::Button>("btnCarpetaRespaldo");
  btnCarpetaRespaldo->SetHint("Carpeta de respaldo");
  btnCarpetaRespaldo->SetImageIndex(imagen::kAbrirArchivo);
  ui::Panel* password = row("edPassword", "Password:");
  edPassword = password->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  edPassword->SetWidth(220);
  cbMostrarPassword = password->Add<ui::CheckBox>("cbMostrarPassword", "Mostrar");
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnGuardarConfiguracion = buttons->Add<ui::Button>("btnGuardarConfiguracion", "Guardar configuración");
  btnGuardarConfiguracion->SetImageIndex(imagen::kGuardar);
  btnRespaldosManual = buttons->Add<ui::Button>("btnRespaldosManual", "Respaldar");
  btnRespaldosManual->SetHint("Respaldar la Base de Datos");
  btnRespaldosManual->SetImageIndex(imagen::kBaseDeDatos);
  // With this and the initial focus on the same button, Enter starts the backup.
  btnRespaldosManual->SetDefault(true);
  pbRespaldo = Add<ui::ProgressBar>("pbRespaldo");
  pbRespaldo->SetRange(0, 100);
  pbRespaldo->SetVisible(false);
  mmInfo = Add<ui::Memo>("mmInfo");
  mmInfo->SetReadOnly(true);
  mmInfo->SetStretch(true);
  SetWidth(620);
  SetHeight(420);

  cbMostrarPassword->OnChange = [this] { cbMostrarPasswordClick(); };
  btnGuardarConfiguracion->OnClick = [this] { btnGuardarConfiguracionClick(); };
  btnRespaldosManual->OnClick = [this] { btnRespaldosManualClick(); };
  btnArchivoFuente->OnClick = [this] { btnArchivoFuenteClick(); };
  btnCarpetaRespaldo->OnClick = [this] { btnCarpetaRespaldoClick(); };
  SetActiveControl(btnRespaldosManual);
  FormCreate();
}

void TfrmRespaldoManual::FormCreate() {
  const Settings settings = ProgramSettings();
  if (!settings.Exists()) {
    EscribeBitacora(BitacoraEvento({kModule, kNoIni}));
    return;
  }
  // The source is the database the program works with, not the DB value of the settings, since
  // EsLaBaseEnUso accepts no other file.
  feArchivoFuente->SetText(state_.gDataBase);
  deCarpetaRespaldo->SetText(settings.Get(kSection, "Carpeta"));
  edPassword->SetText(StoredPassword(settings.Get(kSection, "Password")));
  // Without a stored folder the program's own Respaldos folder is offered. If that fails too the
  // field stays blank, and the backup is refused until a folder is given.
  if (Trim(deCarpetaRespaldo->Text()).empty()) {
    try {
      deCarpetaRespaldo->SetText(EnsureAppFolder("Respaldos"));
    } catch (const std::exception&) {
      deCarpetaRespaldo->SetText("");
    }
  }
}

void TfrmRespaldoManual::cbMostrarPasswordClick() { edPassword->SetPassword(!cbMostrarPassword->Checked()); }

void TfrmRespaldoManual::AddInfo(const std::string& line) {
  // The line break goes only between entries, so the memo does not start with a blank line.
  mmInfo->SetText(mmInfo->Text().empty() ? line : mmInfo->Text() + "\n" + line);
}

void TfrmRespaldoManual::btnGuardarConfiguracionClick() {
  const Settings settings = ProgramSettings();
  if (!settings.Exists()) {
    EscribeBitacora(BitacoraEvento({kModule, kNoIni}));
    return;
  }
  // The chain stops at the first value that cannot be written; those before it have already been
  // stored.
  const bool saved =
      settings.Set(kSection, "DB", feArchivoFuente->Text()) &&
      settings.Set(kSection, "Carpeta", deCarpetaRespaldo->Text()) &&
      settings.Set(kSection, "Password", CifraTexto(edPassword->Text(), CurrentInstallation().passwordPassphrase));
  if (!saved) {
    RegistraError(kModule, "Error al guardar la configuración", settings.Path());
    ui::MessageError("Error al guardar la configuración, consulte la bitácora", "Marvek");
    return;
  }
  AddInfo("Se guardo el Password y la carpeta de respaldo por default:\n" + deCarpetaRespaldo->Text());
}

void TfrmRespaldoManual::btnArchivoFuenteClick() {
  // A cancelled dialog returns nothing and the field keeps its path.
  if (auto file = ui::OpenFileDialog("Archivo FDB de Marvek 3", {{"All files (*.fdb)", {"*.fdb"}}}))
    feArchivoFuente->SetText(*file);
}

void TfrmRespaldoManual::btnCarpetaRespaldoClick() {
  const char* home = std::getenv("HOME");
  // Starts at the user's desktop, or without a starting folder when HOME is not set.
  if (auto folder = ui::SelectFolderDialog("Carpeta de respaldo", home ? std::string(home) + "/Desktop" : ""))
    deCarpetaRespaldo->SetText(*folder);
}

void TfrmRespaldoManual::btnRespaldosManualClick() {
  const std::string database = Trim(feArchivoFuente->Text());
  const std::string folder = Trim(deCarpetaRespaldo->Text());
  if (database.empty()) return Refuse("¡ Debe definir el archivo de Base de Datos !");
  if (folder.empty()) return Refuse("¡ Debe definir la carpeta de destino !");
  // Passing an error code makes the two checks answer false on an unreadable path instead of
  // throwing.
  std::error_code error;
  if (!fs::is_regular_file(database, error)) return Refuse("¡ El archivo de Base de Datos seleccionado no existe !");
  if (!fs::is_directory(folder, error)) return Refuse("¡ La carpeta destino no existe !");
  // The lock holds the signed-in database still: any other file would be copied while in use.
  if (!EsLaBaseEnUso(database)) return Refuse("¡ El archivo fuente no es el de la Base de Datos en uso !");

  ui::WaitCursor wait;
  pbRespaldo->SetPosition(0);
  pbRespaldo->SetVisible(true);
  AddInfo("Respaldando DB...");
  // Lets the window paint the bar and the first line before the copy, which gives no progress of
  // its own, blocks it.
  ui::ProcessMessages();
  if (!Respalda(database, folder)) AddInfo(kZipFailed);
  pbRespaldo->SetVisible(false);
}

// Asks the server which file the session has open and compares it with the chosen one. A failed
// query or comparison counts as not the same file, so the backup is refused.
bool TfrmRespaldoManual::EsLaBaseEnUso(const std::string& database) {
  std::string enUso;
  try {
    if (!state_.Connected() && !state_.ConnectDB()) return false;
    state_.Session() << "select trim(mon$database_name) from mon$database", soci::into(enUso);
    // Ends the transaction of the query, so it is not still open when the copy begins.
    state_.Session().commit();
  } catch (const std::exception& e) {
    RegistraError(kModule, "Error al leer el archivo de la Base de Datos", e.what());
    return false;
  }
  std::error_code error;
  // Compares the files themselves, not the spelling of the paths: a symbolic link to the database
  // also matches.
  return fs::equivalent(database, enUso, error) && !error;
}

// Returns true only when the archive is complete. A failure is logged here, and the caller adds a
// line to the memo.
bool TfrmRespaldoManual::Respalda(const std::string& database, const std::string& folder) {
  const std::string copy = (fs::path(folder) / fs::path(database).filename()).string();
  try {
    if (!state_.Connected() && !state_.ConnectDB()) return false;
    // Compression works on this copy, so the database has to be held still only while it is being
    // copied.
    CopyDatabaseLocked(state_.Session(), database, copy);
  } catch (const std::exception& e) {
    RegistraError(kModule, "Error al copiar la Base de Datos", e.what());
    AddInfo("Archivo fuente: " + feArchivoFuente->Text());
    return false;
  }
  AddInfo("Archivo fuente: " + feArchivoFuente->Text());
  ui::ProcessMessages();
  const std::string archive = (fs::path(folder) / BackupArchiveName()).string();
  try {
    // The password is trimmed and converted to code page 1252 for the archive; a blank field
    // passes an empty password.
    const std::string password = Trim(edPassword->Text()).empty() ? "" : Utf8ToCp1252(Trim(edPassword->Text()));
    ZipOneFile(archive, copy, fs::path(copy).filename().string(), password, [this](double done) {
      // The fraction done becomes a percentage, 0.37 giving 37. Pumping the messages here keeps
      // the window painted during the compression.
      pbRespaldo->SetPosition(static_cast<int>(done * 100));
      ui::ProcessMessages();
    });
  } catch (const std::exception& e) {
    RegistraError(kModule, kZipFailed, e.what());
    return false;  // the copy stays in the folder
  }
  std::error_code ignored;
  // The archive already exists, so a copy that cannot be deleted does not turn the backup into a
  // failure.
  fs::remove(copy, ignored);
  AddInfo("Se creó el archivo " + archive);
  state_.RegBitacora(67, "");
  return true;
}

}  // namespace marvek::admin

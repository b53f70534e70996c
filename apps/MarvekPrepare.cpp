// marvek-prepare DIR [--server HOST] [--port N] [--user U]
// Prepares a program folder (with its help page) and creates its database
// with the whole schema and first rows when the file does not exist yet, or
// brings the one there up to the complete structure; with a server named, the
// database password is read from standard input. It also writes the
// loader's velquora.ini from the same connection. Used by
// scripts/new-program-folder.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "AppPath.h"
#include "ConsolePassword.h"
#include "Database.h"
#include "FolderDatabase.h"
#include "HelpPage.h"
#include "Installation.h"
#include "ProgramFolder.h"
#include "Quelmo.h"
#include "Settings.h"
#include "Text.h"

namespace {

// The creation's message boxes as lines on standard error.
class ConsoleFeedback : public marvek::schema::SchemaFeedback {
public:
  void Status(const std::string&) override {}
  void Message(Box, const std::string& title, const std::string& text) override {
    std::cerr << title << ": " << text << "\n";
  }
};

const char* DatabaseState(marvek::dbtool::FolderDatabase state) {
  switch (state) {
    case marvek::dbtool::FolderDatabase::Existing: return " (existente)";
    case marvek::dbtool::FolderDatabase::ExistingWithErrors: return " (existente, actualizada con errores, vea Bitacora)";
    case marvek::dbtool::FolderDatabase::Created: return " (creada)";
    case marvek::dbtool::FolderDatabase::CreatedWithErrors: return " (creada con errores, vea Bitacora)";
  }
  return "";
}

int Usage() {
  std::cerr << "uso: marvek-prepare CARPETA [--server SERVIDOR] [--port PUERTO] [--user USUARIO]\n"
               "     (con --server, la contraseña de la base de datos se lee de la entrada estándar)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  marvek::ProgramFolderOptions options;
  options.folder = argv[1];
  options.connection.server = marvek::ConnectionParams::kEmbedded;
  options.connection.user = "SYSDBA";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--server") options.connection.server = value;
    else if (arg == "--port") options.connection.port = marvek::ToIntDef(value, 0);
    else if (arg == "--user") options.connection.user = value;
    else return Usage();
  }
  if (options.connection.port <= 0) return Usage();
  if (!options.connection.IsEmbedded()) {
    marvek::ReadPasswordLine(std::cin, "Contraseña de " + options.connection.user + " en " + options.connection.server + ": ",
                             options.connection.password);
  }
  try {
    const auto prepared = marvek::PrepareProgramFolder(options);
    const std::string folder = std::filesystem::absolute(options.folder).lexically_normal().string();
    marvek::SetAppPath(folder);
    const bool loaderSettingsCreated =
        marvek::CreaVelquoraIni(folder, prepared.connection, marvek::CurrentInstallation().passwordPassphrase);
    ConsoleFeedback feedback;
    const auto database = marvek::dbtool::EnsureFolderDatabase(prepared.connection, feedback);
    const bool helpInstalled = marvek::InstallHelpPage(options.folder);
    const bool guideInstalled = marvek::InstallSyncGuide(options.folder);
    std::cout << "Carpeta del programa: " << options.folder << "\n"
              << (prepared.installationCreated ? "  Instalacion.ini creado\n" : "")
              << (prepared.settingsCreated ? "  Marvek.ini creado\n" : "")
              << (prepared.profilesCreated ? "  Empresas.db creado\n" : "")
              << (helpInstalled ? "  Ayuda/Ayuda.html creado\n" : "")
              << (guideInstalled ? "  SincInfo.html creado\n" : "")
              << (loaderSettingsCreated ? "  velquora.ini creado\n" : "")
              << "  Base de datos: " << prepared.connection.Service() << DatabaseState(database) << "\n";
    return database == marvek::dbtool::FolderDatabase::Created || database == marvek::dbtool::FolderDatabase::Existing
               ? 0
               : 1;
  } catch (const std::exception& e) {
    std::cerr << "marvek-prepare: " << e.what() << "\n";
    return 1;
  }
}

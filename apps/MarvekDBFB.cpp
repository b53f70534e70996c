// MarvekDBFB, the database tool: creates a database with the whole schema,
// tests a connection and saves it in the settings file. No arguments are read.
#include <exception>

#include "AppPath.h"
#include "Bitacora.h"
#include "MainMarvekFBWindow.h"
#include "ProgramImages.h"
#include "QtApplication.h"

int main(int argc, char** argv) {
  marvek::SetAppPathFromCommand(argv[0]);
  marvek::ui::qt::QtApplication application(argc, argv);
  try {
    marvek::UseProgramImages();
    marvek::ui::SetApplicationTitle(marvek::dbtool::TfrmMainMarvekFB::kTitle);
    marvek::TfrmMainMarvekFB window;
    window.Show();
    marvek::ui::CurrentBackend().RunEventLoop();
    marvek::ui::DeleteReleased();
    return 0;
  } catch (const std::exception& e) {
    marvek::EscribeBitacora(marvek::BitacoraError("MarvekDB", "Inicio de Sistema", e.what()));
    marvek::ui::ShowMessage(e.what());
    return 1;
  }
}

// Dravik, the discovery utility: finds terminals on a network range and
// records them in the terminal registry. The database login comes from the
// settings file beside the program. No arguments are read.
#include <exception>

#include "AppPath.h"
#include "Bitacora.h"
#include "Database.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "TerminateSignal.h"
#include "TfrmMainDravik.h"

int main(int argc, char** argv) {
  using marvek::discovery::TfrmMainDravik;
  marvek::SetAppPathFromCommand(argv[0]);
  marvek::ui::qt::QtApplication application(argc, argv);
  try {
    marvek::UseProgramImages();
    marvek::ui::SetApplicationTitle(TfrmMainDravik::kTitle);
    TfrmMainDravik window;
    // A logout's SIGTERM leaves as "Salir" does; the program, not the database client, decides.
    marvek::KeepConnectionsOnSignals();
    marvek::ui::qt::OnTerminateSignal([&window] { window.Close(); });
    window.Show();
    marvek::ui::CurrentBackend().RunEventLoop();
    marvek::ui::DeleteReleased();
    return 0;
  } catch (const std::exception& e) {
    marvek::EscribeBitacora(marvek::BitacoraError("Dravik", "Inicio de Sistema", e.what()));
    marvek::ui::ShowMessage(e.what());
    return 1;
  }
}

// Dravik, the discovery utility: finds terminals on a network range and
// records them in the terminal registry. The database login comes from the
// settings file beside the program. Asked for help, or without a display to
// open its window on, it says on standard error how it is used and ends
// before any window is made.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <iostream>

#include "AppPath.h"
#include "Bitacora.h"
#include "Database.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "TerminateSignal.h"
#include "TfrmMainDravik.h"

namespace {

int Usage() {
  std::cerr << "Dravik busca terminales en la red y las registra en Terminales; se abre sin argumentos, en un "
               "escritorio gráfico, y lee el usuario de la base de datos de Marvek.ini junto al programa.\n";
  return 2;
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

bool HasArgument(int argc, char** argv, std::initializer_list<const char*> names) {
  for (int i = 1; i < argc; ++i)
    for (const char* name : names)
      if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

// Qt aborts when it finds no display; a platform asked for by name (offscreen, say) needs none.
bool HasDisplay(int argc, char** argv) {
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM") || HasArgument(argc, argv, {"-platform"});
}

}  // namespace

int main(int argc, char** argv) {
  using marvek::discovery::TfrmMainDravik;
  if (HasArgument(argc, argv, {"--help", "-h"}) || !HasDisplay(argc, argv)) return Usage();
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

// Ostrana, the push server manager. The main program starts it and hands it
// the operator's login on an inherited channel; without a login it says on
// standard error how it is opened and ends without a window. One copy per
// user: a second one brings the first to the front.
#include <cstring>
#include <exception>
#include <iostream>

#include "AppPath.h"
#include "Bitacora.h"
#include "Database.h"
#include "LoginChannel.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "SingleInstance.h"
#include "TerminateSignal.h"
#include "TfrmMainOstrana.h"
#include "Text.h"

namespace {

int Usage() {
  std::cerr << "Ostrana se abre desde Marvek3 (ZKTeco > Terminales > ADMS > Servidor), que le entrega el usuario "
               "de la base de datos.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using marvek::push::manager::TfrmMainOstrana;
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Usage();
  marvek::SetAppPathFromCommand(argv[0]);
  TfrmMainOstrana* shown = nullptr;
  marvek::push::manager::SingleInstance instance("Ostrana", [&shown] {
    if (marvek::ui::Backend* backend = marvek::ui::CurrentBackendOrNull())
      backend->Post([&shown] {
        if (shown) shown->Show();
      });
  });
  if (!instance.First()) return 0;
  const auto login = marvek::ReadLoginChannel();
  if (!login || marvek::Trim(login->login).empty() || marvek::Trim(login->password).empty()) return Usage();
  marvek::ui::qt::QtApplication application(argc, argv);
  try {
    marvek::UseProgramImages();
    marvek::ui::SetApplicationTitle(TfrmMainOstrana::kTitle);
    TfrmMainOstrana window;
    window.SetLogin(login->login, login->password);
    // A logout's SIGTERM leaves as closing the window does; the connection
    // stays while the window refuses to close.
    marvek::KeepConnectionsOnSignals();
    marvek::ui::qt::OnTerminateSignal([&window] { window.CloseOnTerminate(); });
    shown = &window;
    window.Show();
    marvek::ui::CurrentBackend().RunEventLoop();
    shown = nullptr;
    marvek::ui::DeleteReleased();
    return 0;
  } catch (const std::exception& e) {
    marvek::EscribeBitacora(marvek::BitacoraError("Servidor ADMS", "Inicio de Sistema", e.what()));
    marvek::ui::ShowMessage(e.what());
    return 1;
  }
}

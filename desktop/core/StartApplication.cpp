#include "StartApplication.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>

#include "AppPath.h"
#include "Bitacora.h"
#include "MainMarvek.h"
#include "ProgramImages.h"

namespace marvek {

void StartApplication(const SignIn& signIn) {
  ui::SetApplicationTitle("Marvek 3");
  UseProgramImages();
  auto main = std::make_unique<TfrmMainMarvek>();
  main->btnModulo->SetVisible(true);
  for (const char* tab : {"tsDocumentos", "tsInsentivos", "tsCapacitacion", "tsCapitalHumano", "tsReclutamiento"})
    main->Tab(tab).SetVisible(false);
  if (!signIn(*main)) return;
  main->Show();
  ui::CurrentBackend().RunEventLoop();
}

int MarvekMain(const SignIn& signIn) {
  try {
    StartApplication(signIn);
    ui::DeleteReleased();
    return 0;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError("Marvek", "Inicio de Sistema", e.what()));
    if (ui::CurrentBackendOrNull()) ui::ShowMessage(e.what());
    return 1;
  }
}

}  // namespace marvek

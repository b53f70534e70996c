#include "ListasWindows.h"

#include "ConsultasPersonalizadas.h"
#include "ListasCatalogo.h"
#include "ModuleWindows.h"

namespace marvek::reports {

void RegisterListWindows() {
  RegisterListasCatalogo();
  RegisterStateWindow<TfrmConsultasPersonalizadas>("TfrmConsultasPersonalizadas");
}

}  // namespace marvek::reports

#include "ListasWindows.h"

#include "ConsultasPersonalizadas.h"
#include "ListasCatalogo.h"
#include "ModuleWindows.h"
#include "ReporteChecadas.h"

namespace marvek::reports {

void RegisterListWindows() {
  RegisterListasCatalogo();
  RegisterStateWindow<TfrmConsultasPersonalizadas>("TfrmConsultasPersonalizadas");
  RegisterStateWindow<TfraReporteChecadas>("TfraReporteChecadas");
  RegisterStateWindow<TfraReporteChecadasComedor>("TfraReporteChecadasComedor");
  RegisterStateWindow<TfrmReporteFotos>("TfrmReporteFotos");
}

}  // namespace marvek::reports

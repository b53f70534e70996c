#include "ListasWindows.h"

#include "ConsultasPersonalizadas.h"
#include "ListasCatalogo.h"
#include "ModuleWindows.h"
#include "ReporteChecadas.h"
#include "ReporteEmpleados.h"

namespace marvek::reports {

void RegisterListWindows() {
  RegisterListasCatalogo();
  RegisterStateWindow<TfrmConsultasPersonalizadas>("TfrmConsultasPersonalizadas");
  RegisterStateWindow<TfraReporteChecadas>("TfraReporteChecadas");
  RegisterStateWindow<TfraReporteChecadasComedor>("TfraReporteChecadasComedor");
  RegisterStateWindow<TfrmReporteFotos>("TfrmReporteFotos");
  RegisterStateWindow<TfrmReporteEmpleados>("TfrmReporteEmpleados");
  RegisterStateWindow<TfrmReporteEmpleadosAbreviado>("TfrmReporteEmpleadosAbreviado");
}

}  // namespace marvek::reports

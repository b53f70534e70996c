/*
 * Registers the windows of the list reports under their class names, so that they can be opened by
 * name. The catalogue lists register themselves from their table, while the others have a class of
 * their own and are tied here one by one; each string repeats the name of its class.
 */
#include "ListasWindows.h"

#include "ConsultasPersonalizadas.h"
#include "ListasCatalogo.h"
#include "ModuleWindows.h"
#include "ReporteChecadas.h"
#include "ReporteEmpleados.h"
#include "ReporteExpediente.h"
#include "ReporteVacaciones.h"

namespace marvek::reports {

void RegisterListWindows() {
  RegisterListasCatalogo();
  RegisterStateWindow<TfrmConsultasPersonalizadas>("TfrmConsultasPersonalizadas");
  RegisterStateWindow<TfraReporteChecadas>("TfraReporteChecadas");
  RegisterStateWindow<TfraReporteChecadasComedor>("TfraReporteChecadasComedor");
  RegisterStateWindow<TfrmReporteFotos>("TfrmReporteFotos");
  RegisterStateWindow<TfrmReporteEmpleados>("TfrmReporteEmpleados");
  RegisterStateWindow<TfrmReporteEmpleadosAbreviado>("TfrmReporteEmpleadosAbreviado");
  RegisterStateWindow<TfrmReporteVacaciones>("TfrmReporteVacaciones");
  RegisterStateWindow<TfrmResumenVacaciones>("TfrmResumenVacaciones");
  RegisterStateWindow<TfrmReporteExpedientePorEmpleado>("TfrmReporteExpedientePorEmpleado");
}

}  // namespace marvek::reports

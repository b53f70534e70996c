/*
 * Registers four payroll windows with the main window's navigation, each under a string key that
 * spells its class name.
 */
#include "PayrollWindows.h"

#include "ContPAQiNominas.h"
#include "Importar.h"
#include "Importar25.h"
#include "ModuleWindows.h"
#include "NOI.h"

namespace marvek::payroll {

void RegisterPayrollWindows() {
  RegisterStateWindow<TfraNOI>("TfraNOI");
  RegisterStateWindow<TfrmContPAQiNominas>("TfrmContPAQiNominas");
  RegisterStateWindow<TfrmImportar25>("TfrmImportar25");
  RegisterStateWindow<TfrmImportar>("TfrmImportar");
}

}  // namespace marvek::payroll

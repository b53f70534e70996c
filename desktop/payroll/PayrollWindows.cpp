#include "PayrollWindows.h"

#include "ContPAQiNominas.h"
#include "ModuleWindows.h"
#include "NOI.h"

namespace marvek::payroll {

void RegisterPayrollWindows() {
  RegisterStateWindow<TfraNOI>("TfraNOI");
  RegisterStateWindow<TfrmContPAQiNominas>("TfrmContPAQiNominas");
}

}  // namespace marvek::payroll

#include "AdminWindows.h"

#include "AsignarReglasDeVacaciones.h"
#include "Empresa.h"
#include "ModuleWindows.h"
#include "ReglasVacacionales.h"
#include "RulePickerSlot.h"
#include "SeleccionarReglas.h"
#include "RespaldoManual.h"
#include "UsuariosSistema.h"
#include "Vacaciones.h"

namespace marvek::admin {

void RegisterAdminWindows() {
  RegisterStateWindow<TfrmUsuariosSistema>("TfrmUsuariosSistema");
  RegisterStateWindow<TfrmEmpresa>("TfrmEmpresa");
  RegisterStateWindow<TfrmRespaldoManual>("TfrmRespaldoManual");
  RegisterStateWindow<TfrmReglasVacacionales>("TfrmReglasVacacionales");
  RegisterStateWindow<TfrmVacaciones>("TfrmVacaciones");
  RegisterStateWindow<TfrmAsignarReglasDeVacaciones>("TfrmAsignarReglasDeVacaciones");
  employees::SetRulePicker([](MainState& state, const std::string& opcion, employees::TraeReglaOpener& opener,
                              const ui::Control* pressed) {
    return employees::OpenPicker(std::make_unique<TfrmSeleccionarReglas>(state), opcion, opener, pressed);
  });
}

}  // namespace marvek::admin

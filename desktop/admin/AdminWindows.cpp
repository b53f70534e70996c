#include "AdminWindows.h"

#include "AsignarReglasDeVacaciones.h"
#include "Empresa.h"
#include "ModuleWindows.h"
#include "ReglasVacacionales.h"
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
}

}  // namespace marvek::admin

#include "AdminWindows.h"

#include "Empresa.h"
#include "ModuleWindows.h"
#include "ReglasVacacionales.h"
#include "RespaldoManual.h"
#include "UsuariosSistema.h"

namespace marvek::admin {

void RegisterAdminWindows() {
  RegisterStateWindow<TfrmUsuariosSistema>("TfrmUsuariosSistema");
  RegisterStateWindow<TfrmEmpresa>("TfrmEmpresa");
  RegisterStateWindow<TfrmRespaldoManual>("TfrmRespaldoManual");
  RegisterStateWindow<TfrmReglasVacacionales>("TfrmReglasVacacionales");
}

}  // namespace marvek::admin

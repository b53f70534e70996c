#include "AdminWindows.h"

#include "Empresa.h"
#include "ModuleWindows.h"
#include "UsuariosSistema.h"

namespace marvek::admin {

void RegisterAdminWindows() {
  RegisterStateWindow<TfrmUsuariosSistema>("TfrmUsuariosSistema");
  RegisterStateWindow<TfrmEmpresa>("TfrmEmpresa");
}

}  // namespace marvek::admin

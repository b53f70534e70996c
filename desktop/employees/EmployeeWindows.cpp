#include "EmployeeWindows.h"

#include "CatalogoIncidencias.h"
#include "Departamentos.h"
#include "ModuleWindows.h"
#include "SimpleCatalogues.h"

namespace marvek::employees {

void RegisterEmployeeWindows() {
  RegisterStateWindow<TfraDepartamentos>("TfraDepartamentos");
  RegisterStateWindow<TfraPuestos>("TfraPuestos");
  RegisterStateWindow<TfraSucursales>("TfraSucursales");
  RegisterStateWindow<TfraCentrosDeCosto>("TfraCentrosDeCosto");
  RegisterStateWindow<TfraCatalogoIncidencias>("TfraCatalogoIncidencias");
  RegisterStateWindow<TfrmTipoDocumento>("TfrmTipoDocumento");
}

}  // namespace marvek::employees

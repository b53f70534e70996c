/*
 * Connects window names to the form classes of the employees area, so that a form can be opened by
 * its name instead of by its type. Nothing is opened here; the single function just makes the
 * registrations.
 */
#include "EmployeeWindows.h"

#include "CatalogoIncidencias.h"
#include "Departamentos.h"
#include "Expedientes.h"
#include "HerramientasEmpleados.h"
#include "HistoriaLaboral.h"
#include "Escolaridad.h"
#include "FichaMedica.h"
#include "DatosPersonales.h"
#include "Organigrama.h"
#include "ModuleWindows.h"
#include "SimpleCatalogues.h"

namespace marvek::employees {

// The string repeats the class name in each pair. A new window needs its header included above and
// its own line here; a misspelt name still compiles, because the compiler does not compare the
// two.
void RegisterEmployeeWindows() {
  RegisterStateWindow<TfraDepartamentos>("TfraDepartamentos");
  RegisterStateWindow<TfraPuestos>("TfraPuestos");
  RegisterStateWindow<TfraSucursales>("TfraSucursales");
  RegisterStateWindow<TfraCentrosDeCosto>("TfraCentrosDeCosto");
  RegisterStateWindow<TfraCatalogoIncidencias>("TfraCatalogoIncidencias");
  RegisterStateWindow<TfrmTipoDocumento>("TfrmTipoDocumento");
  RegisterStateWindow<TfrmExpedientes>("TfrmExpedientes");
  RegisterStateWindow<TfrmHerramientasEmpleados>("TfrmHerramientasEmpleados");
  RegisterStateWindow<TfrmHistoriaLaboral>("TfrmHistoriaLaboral");
  RegisterStateWindow<TfrmEscolaridad>("TfrmEscolaridad");
  RegisterStateWindow<TfrmFichaMedica>("TfrmFichaMedica");
  RegisterStateWindow<TfrmDatosPersonales>("TfrmDatosPersonales");
  RegisterStateWindow<TfrmOrganigrama>("TfrmOrganigrama");
}

}  // namespace marvek::employees

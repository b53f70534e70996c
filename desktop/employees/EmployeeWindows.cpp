#include "EmployeeWindows.h"

#include <memory>
#include <stdexcept>

#include "CatalogoIncidencias.h"
#include "Departamentos.h"
#include "Expedientes.h"
#include "HerramientasEmpleados.h"
#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "PlanPickerBridge.h"
#include "SimpleCatalogues.h"

namespace marvek::employees {
namespace {

// The signed-in main window's state: module windows open only from its ribbon.
MainState& SignedInState() {
  TfrmMainMarvek* main = TfrmMainMarvek::Instance();
  if (!main || !main->State) throw std::logic_error("no hay una sesión abierta en la ventana principal");
  return *main->State;
}

template <class W>
void Register(const char* windowClass) {
  RegisterModuleWindow(windowClass, [] { return std::unique_ptr<ui::Form>(std::make_unique<W>(SignedInState())); });
}

}  // namespace

void RegisterEmployeeWindows() {
  Register<TfraDepartamentos>("TfraDepartamentos");
  Register<TfraPuestos>("TfraPuestos");
  Register<TfraSucursales>("TfraSucursales");
  Register<TfraCentrosDeCosto>("TfraCentrosDeCosto");
  Register<TfraCatalogoIncidencias>("TfraCatalogoIncidencias");
  Register<TfrmTipoDocumento>("TfrmTipoDocumento");
  Register<TfrmExpedientes>("TfrmExpedientes");
  Register<TfrmHerramientasEmpleados>("TfrmHerramientasEmpleados");
  InstallPlanPicker(&SignedInState);
}

}  // namespace marvek::employees

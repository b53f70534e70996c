/*
 * Registers the HIKVISION windows under their class names and gives the employee module a function
 * that opens the enrolment window for one employee.
 */
#include "HikvisionWindows.h"

#include "HVEnroll.h"
#include "HVLecturaDeRegistros.h"
#include "HVLeerUserInfo.h"
#include "HVPropagar.h"
#include "HVRelojPuerta.h"
#include "HVTerminales.h"
#include "HikvisionEnroll.h"
#include "ModuleWindows.h"

namespace marvek::hikvision {

void RegisterHikvisionWindows() {
  RegisterStateWindow<TfrmHVTerminales>("TfrmHVTerminales");
  RegisterStateWindow<TfrmHVLecturaDeRegistros>("TfrmHVLecturaDeRegistros");
  RegisterStateWindow<TfrmHVPropagar>("TfrmHVPropagar");
  RegisterStateWindow<TfrmHVLeerUserInfo>("TfrmHVLeerUserInfo");
  RegisterStateWindow<TfrmHVSincronizar>("TfrmHVSincronizar");
  RegisterStateWindow<TfrmHVOpenDoor>("TfrmHVOpenDoor");
  // The signed-in state is asked for at each call, not at registration. Key, name and caption are
  // set before ShowModal, and the window is destroyed when the function ends after it closes.
  employees::SetHikvisionEnroll([](int clave, const std::string& nombreCompleto) {
    auto w = std::make_unique<TfrmHVEnroll>(SignedInState());
    w->SetCaption("Hikvision. Enrolando a " + nombreCompleto);
    w->ClaveEmpleado = clave;
    w->Nombre = nombreCompleto;
    w->lblID->SetCaption(std::to_string(clave));
    w->ShowModal();
  });
}

}  // namespace marvek::hikvision

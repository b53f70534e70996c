// How the employee record opens the enrolment at a terminal: each brand's
// enrolment lives with that brand's terminal windows, which link this library,
// so they register their openers here instead of being called directly.
#pragma once

#include <functional>
#include <string>

namespace marvek {

class MainState;

// ZKTecoUSB: the fingerprint enrolment at the desk's USB reader.
enum class MarcaEnroll { ZKTeco, Hikvision, ZKTecoUSB };

// The employee to enrol: key (the user number), full name and department.
struct PedidoEnroll {
  int ClaveEmpleado = 0;
  std::string Nombre;
  int ClaveDepartamento = 0;
};

using EnrollOpener = std::function<void(MainState& state, const PedidoEnroll& pedido)>;
void SetEnrollOpener(MarcaEnroll marca, EnrollOpener opener);

// Shows the brand's enrolment modally and returns once it closed; false when
// no enrolment of that brand was registered.
bool AbreEnroll(MarcaEnroll marca, MainState& state, const PedidoEnroll& pedido);

}  // namespace marvek

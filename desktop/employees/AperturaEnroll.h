// How the employee record opens the enrolment at a terminal: the enrolment
// lives with the terminal windows, which link this library, so it registers
// its opener here instead of being called directly.
#pragma once

#include <functional>
#include <string>

namespace marvek {

class MainState;

// The employee to enrol: key (the user number), full name and department.
struct PedidoEnroll {
  int ClaveEmpleado = 0;
  std::string Nombre;
  int ClaveDepartamento = 0;
};

using EnrollOpener = std::function<void(MainState& state, const PedidoEnroll& pedido)>;
void SetEnrollOpener(EnrollOpener opener);

// Shows the enrolment modally and returns once it closed; false when no enrolment was registered.
bool AbreEnroll(MainState& state, const PedidoEnroll& pedido);

}  // namespace marvek

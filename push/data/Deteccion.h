// The employee's plan and its automatic-detection flag, as the push server
// reads them; the detection's other steps are calc's HorarioDetectado.h.
#pragma once

#include <optional>

#include "DateTime.h"
#include "data/Calculo.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

struct PlanDeteccion {
  int clavePlan = 0;
  int deteccionAutomatica = 0;
};

// The employee's plan and its detection flag; none when the employee doesn't exist.
std::optional<PlanDeteccion> GetDeteccionAutomatica(SentenciasPreparadas& s, int claveEmpleado);
}  // namespace marvek::push

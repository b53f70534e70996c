// The CONTPAQi movement file "MovimientoDYH_<period>.txt": fixed-width lines,
// an E line before the movements of each employee and a D line per movement.
// The payroll program reads the fields by position, so a value that does not
// fit its field is refused (naming the employee and the field) instead of
// shifting the rest of the line, and an employee without a reference is
// refused when the reference is the key.
#pragma once

#include <string>
#include <vector>

#include "CalculoContPAQi.h"

namespace marvek::payroll {

struct EncabezadoContPAQi {
  std::string tipoNomina;  // the text of "Tipo Nómina"
  int periodo = 1;
  bool usarReferencia = true;
  bool retardosHorasMinutos = true;  // unchecked: late-arrival counts without decimals
  std::string claveRetardos = "RET";
  char separador = '.';
};

struct LineasContPAQi {
  std::vector<std::string> lineas;    // UTF-8, without line ends
  std::vector<std::string> rechazos;  // one text per value that does not fit; no line is usable then
};

// "MovimientoDYH_" + period + ".txt".
std::string NombreMovimientos(int periodo);
LineasContPAQi LineasMovimientos(const std::vector<Movimiento>& movimientos, const EncabezadoContPAQi& e);

}  // namespace marvek::payroll

// The CONTPAQi export's movements over the payroll days: absences, late
// arrivals, worked days, vacation days and other incidences, and the
// overtime hours of the period split into double and triple hours.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "DiasNomina.h"
#include "HorasExtra.h"

namespace marvek::payroll {

struct Movimiento {
  int claveEmpleado = 0;
  std::string nombre;
  DateTime fecha;
  std::string claveIncidencia;  // the payroll incidence key
  std::string incidencia;       // its description
  double valor = 0;
  std::string referencia;
  bool operator==(const Movimiento&) const = default;
};

// The export settings; a key is the text of its field as typed.
struct OpcionesContPAQi {
  bool faltas = true;
  std::string claveAusentismo = "Faltas injustificadas";
  bool retardos = true;
  std::string claveRetardos = "RET";
  bool diasTrabajados = false;
  std::string claveDiasTrabajados = "TRAB";
  bool dobles = true;
  std::string claveDoble = "HE2";
  bool triples = true;
  std::string claveTriple = "HE3";
  int horasDobles = 9;  // "Después de" N overtime hours in the period they are triple
  Redondeo redondeo = Redondeo::ParteFraccionaria;
  bool fraccionesDecimales = false;
  bool retardosHorasMinutos = true;
  bool incidenciasVarias = false;
  std::string claveVacaciones = "VAC";
};

// The minutes of a late arrival as the movement's value: hours with
// decimals, or whole hours plus the minutes over 100.
double ValorRetardo(int minutos, bool decimales);

// The movements, employee by employee and day by day, without descriptions
// except those of incidence A.
std::vector<Movimiento> CalculaMovimientos(const std::vector<DiaNomina>& dias, const DateTime& hoy,
                                           const OpcionesContPAQi& o);

// The description of each settings key (looked up by its trimmed text)
// written into the movements with that key.
void DescribeMovimientos(std::vector<Movimiento>& movimientos, const OpcionesContPAQi& o,
                         const std::function<std::string(const std::string& clave)>& descripcion);

}  // namespace marvek::payroll

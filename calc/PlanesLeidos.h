// The engine's reads of plans: an employee's plan and the shifts a plan lays
// on a date. Outside a run they are read at every use. During a run of many
// punches (a punch file, for one) each is read once and kept, since nothing
// the engine writes changes them; a plan edited during a run is seen from the
// next run on.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "DateTime.h"
#include "SentenciasPreparadas.h"
#include "THorario.h"

namespace marvek {

struct PlanEmpleado {
  bool Existe = false;  // the employee is registered
  int ClavePlan = 0;
  bool DeteccionAutomatica = false;
};

class PlanesLeidos {
public:
  explicit PlanesLeidos(SentenciasPreparadas& sentencias) : sentencias_(sentencias) {}

  // Runs nest; the reads are forgotten when the outermost ends.
  void IniciaCarga() { ++cargas_; }
  void TerminaCarga();

  PlanEmpleado DelEmpleado(int claveEmpleado);
  // The plan's shifts on the date in order of entry, as schedule records of
  // no employee with no punches recorded.
  std::vector<THorario> TurnosDelPlan(int clavePlan, const DateTime& fecha);

private:
  template <class K, class V, class F>
  V Recuerda(std::map<K, V>& leidos, const K& clave, F&& lee);

  SentenciasPreparadas& sentencias_;
  int cargas_ = 0;
  std::map<int, PlanEmpleado> empleados_;
  std::map<std::pair<int, std::int64_t>, std::vector<THorario>> turnos_;
};

}  // namespace marvek

// What a batch has learnt and hands to each registration instead of asking
// the database again: each employee's plan with its detection flag, the
// plan's schedules of each date, the employees whose row lock the open
// transaction holds with the minutes of their stored punches, and, while a
// new punch is registered, that its minute holds no stored punch. Reads go through the batch's connection
// inside the punch's transaction and throw the database's error.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "DateTime.h"
#include "EmpleadosTomados.h"
#include "THorario.h"
#include "data/Calculo.h"
#include "data/Deteccion.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

class DatosDelLote {
public:
  // Read on the employee's first punch of the batch; none when the employee doesn't exist.
  const std::optional<PlanDeteccion>& Plan(SentenciasPreparadas& s, int claveEmpleado);
  // The plan's schedules on the date of fecha, read on the first punch of that plan and date.
  const std::vector<THorario>& HorariosDelPlan(SentenciasPreparadas& s, int clavePlan, const DateTime& fecha);

  // The employees whose row lock the open transaction holds, with their known stored minutes.
  EmpleadosTomados& Tomados() { return tomados_; }
  // The registration stored a punch of the employee.
  void AnotaChecada(int claveEmpleado, const DateTime& checada) { tomados_.Anota(claveEmpleado, checada); }

  // The batch's check found no stored punch of the employee in the punch's minute.
  void MinutoVacio(int claveEmpleado, const DateTime& checada);
  // Whether the punch's minute is known to be empty; known once only, since the
  // punch's store step fills it.
  bool TomaMinutoVacio(int claveEmpleado, const DateTime& checada);
  // Another registration may have stored a punch in that minute, or the punch is done.
  void OlvidaMinuto() { minutoVacio_.reset(); }

  // An automatic exit registered inside the punch being registered, for its
  // length; throws when they nest without end.
  class SalidaAutomatica {
  public:
    SalidaAutomatica(DatosDelLote& lote, const DateTime& salida);
    ~SalidaAutomatica() { --lote_.salidasAnidadas_; }
    SalidaAutomatica(const SalidaAutomatica&) = delete;
    SalidaAutomatica& operator=(const SalidaAutomatica&) = delete;

  private:
    DatosDelLote& lote_;
  };

private:
  std::map<int, std::optional<PlanDeteccion>> planes_;
  std::map<std::pair<int, DateTime>, std::vector<THorario>> horarios_;
  EmpleadosTomados tomados_;
  std::optional<std::pair<int, DateTime>> minutoVacio_;
  int salidasAnidadas_ = 0;
};

}  // namespace marvek::push

// Automatic schedule detection: for plans that list their calendars as a
// group, the day of a punch's date is created from the weekday schedule the
// punch fits, before the engine places the punch. The shared steps live here;
// the variants differ only in which candidate schedule they take.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "DateTime.h"
#include "HorarioDetectado.h"

namespace marvek {

class CalculaAsistencia;

class DeteccionHorario {
public:
  virtual ~DeteccionHorario() = default;
  // Runs first for every punch; may create the day of the punch's date.
  virtual void Detecta(CalculaAsistencia& motor, int claveEmpleado, const DateTime& checada);
  // Whether a failure reaches the caller of RegistraChecada instead of being logged.
  virtual bool PropagaFallos() const { return false; }

  using Candidato = CandidatoDeteccion;

protected:
  // The candidate to take (in the query's order of entry time), or none.
  virtual std::optional<std::size_t> Elige(const std::vector<Candidato>& candidatos, const DateTime& checada) const;
  // The candidate's planned entry on the punch's date.
  virtual DateTime EntradaPlaneada(const Candidato& candidato, const DateTime& checada) const;
};

// The standard detection: the earliest schedule whose entry window holds the punch.
std::unique_ptr<DeteccionHorario> DeteccionEstandar();

}  // namespace marvek

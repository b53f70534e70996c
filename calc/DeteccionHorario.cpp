#include "DeteccionHorario.h"

#include "CalculaAsistencia.h"
#include "ConsultasDia.h"
#include "MinutosDia.h"
#include "SentenciasPreparadas.h"

namespace marvek {

namespace {

class Estandar : public DeteccionHorario {};

}  // namespace

std::optional<std::size_t> DeteccionHorario::Elige(const std::vector<Candidato>& candidatos,
                                                   const DateTime& checada) const {
  for (std::size_t i = 0; i < candidatos.size(); ++i) {
    const auto& c = candidatos[i];
    if (ValidaChecada(c.EntradaAntes, c.EntradaDespues, checada, EntradaPlaneada(c, checada))) return i;
  }
  return std::nullopt;
}

DateTime DeteccionHorario::EntradaPlaneada(const Candidato& candidato, const DateTime& checada) const {
  return checada.DatePart().AddMs(candidato.EntradaMs);
}

void DeteccionHorario::Detecta(CalculaAsistencia& motor, int claveEmpleado, const DateTime& checada) {
  const PlanEmpleado plan = motor.PlanDelEmpleado(claveEmpleado);
  const int clavePlan = plan.ClavePlan;
  if (!plan.Existe || clavePlan == 0 || !plan.DeteccionAutomatica) return;
  SentenciasPreparadas& s = motor.Sentencias();
  if (HayDiaConEntradaEn(s, claveEmpleado, checada)) return;
  const std::vector<Candidato> candidatos = CandidatosDeteccion(s, clavePlan, checada);
  const auto elegido = Elige(candidatos, checada);
  if (!elegido) return;
  const Candidato& c = candidatos[*elegido];
  const auto h = HorarioDetectado(s, claveEmpleado, clavePlan, c, EntradaPlaneada(c, checada), checada,
                                  RelojDetectado::HoraYMinuto);
  if (h) motor.InitAsistencia(claveEmpleado, *h, checada);
}

std::unique_ptr<DeteccionHorario> DeteccionEstandar() { return std::make_unique<Estandar>(); }

}  // namespace marvek

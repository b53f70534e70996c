#include "DeteccionHorario.h"

#include "CalculaAsistencia.h"
#include "MinutosDia.h"
#include "Sentencia.h"
#include "THorario.h"

namespace marvek {

namespace {

const char* const kDiasDeLaFecha =
    "Select cast(Count(*) as integer) From Asistencia Where ClaveEmpleado = :ClaveEmpleado "
    "and Cast(Entrada as Date) = :Fecha";
const char* const kCandidatos =
    "Select H.ClaveHorario, GC.ClaveCalendario, cast(datediff(millisecond from time '00:00:00' to H.Entrada) as bigint), "
    "H.EntradaAntes, H.EntradaDespues From GrupoCalendario GC "
    "Left Outer Join CalendarioDetalle CD ON (GC.ClaveCalendario = CD.ClaveCalendario) "
    "Left Outer Join Horarios H ON (CD.ClaveHorario = H.ClaveHorario) "
    "Where GC.ClavePlan = :ClavePlan and CD.Dia = :Dia Order By H.Entrada";
const char* const kHorario =
    "Select Tipo, cast(datediff(millisecond from time '00:00:00' to Salida) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to EntradaComida) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to SalidaComida) as bigint), Tolerancia, MinutosPorTrabajar, "
    "MinutosParaComida, EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, "
    "EntradaComidaDespues, SalidaComidaAntes, SalidaComidaDespues From Horarios Where ClaveHorario = :ClaveHorario";

std::int64_t HastaElMinuto(std::int64_t ms) { return ms - ms % DateTime::kMsPerMinute; }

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

  auto& dias = motor.Prepara(kDiasDeLaFecha, {Dato::Int, Dato::Fecha}, {Dato::Int});
  dias.Int(0, claveEmpleado).Fecha(1, checada.DatePart());
  if (dias.Abre() && dias.ColInt(0) > 0) return;

  auto& cand = motor.Prepara(kCandidatos, {Dato::Int, Dato::Int},
                             {Dato::Int, Dato::Int, Dato::Long, Dato::Int, Dato::Int});
  cand.Int(0, clavePlan).Int(1, checada.DayOfTheWeek());
  std::vector<Candidato> candidatos;
  for (bool hay = cand.Abre(); hay; hay = cand.Siguiente())
    candidatos.push_back({static_cast<int>(cand.ColInt(0)), static_cast<int>(cand.ColInt(1)), cand.ColInt(2),
                          static_cast<int>(cand.ColInt(3)), static_cast<int>(cand.ColInt(4))});
  const auto elegido = Elige(candidatos, checada);
  if (!elegido) return;
  const Candidato& c = candidatos[*elegido];

  auto& hs = motor.Prepara(kHorario, {Dato::Int},
                           {Dato::Int, Dato::Long, Dato::Long, Dato::Long, Dato::Int, Dato::Int, Dato::Int,
                            Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int,
                            Dato::Int});
  hs.Int(0, c.ClaveHorario);
  if (!hs.Abre()) return;
  auto n = [&](std::size_t i) { return static_cast<int>(hs.ColInt(i)); };
  THorario h;
  h.ID = claveEmpleado;
  h.TipoInt = n(0);
  h.Entrada = EntradaPlaneada(c, checada);
  const DateTime fecha = checada.DatePart();
  h.Salida = HoraEnFecha(fecha, HastaElMinuto(hs.ColInt(1)), c.EntradaMs);
  h.EntradaComida = HoraEnFecha(fecha, HastaElMinuto(hs.ColInt(2)), c.EntradaMs);
  h.SalidaComida = HoraEnFecha(fecha, HastaElMinuto(hs.ColInt(3)), c.EntradaMs);
  h.Tolerancia = n(4);
  h.MinutosPorTrabajar = n(5);
  h.MinutosParaComida = n(6);
  LeeVentanas(hs, 7, h);
  h.ClaveHorario = c.ClaveHorario;
  h.ClaveCalendario = c.ClaveCalendario;
  h.ClavePlan = clavePlan;
  while (hs.Siguiente()) {
  }
  motor.InitAsistencia(claveEmpleado, h, checada);
}

std::unique_ptr<DeteccionHorario> DeteccionEstandar() { return std::make_unique<Estandar>(); }

}  // namespace marvek

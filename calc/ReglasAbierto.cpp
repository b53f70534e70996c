#include "ReglasAbierto.h"

#include "MinutosDia.h"

namespace marvek {

bool CierraTurnoNocturno(const DateTime& registroEntrada, const DateTime& checada, int despues, int antes) {
  const bool fechaPosterior =
      registroEntrada.DayOfYear() < checada.DayOfYear() || registroEntrada.Year() < checada.Year();
  return fechaPosterior && registroEntrada.Hour() >= despues && checada.Hour() <= antes;
}

bool CumpleEstanciaMinima(const DateTime& registroEntrada, const DateTime& checada, int estanciaMinima) {
  const int estancia = estanciaMinima < 1 ? 10 : estanciaMinima;
  return MinutosEnteros(registroEntrada, checada) >= estancia;
}

bool EmpiezaComidaAbierta(const THorario& h, const DateTime& checada, std::int64_t minutosDesdeLaEntrada) {
  return h.HorarioDeComidaAbierto == 1 && h.StatusEntrada == kStatusRegistrado && h.StatusSalida == kStatusVacio &&
         h.StatusEntradaComida == kStatusVacio &&
         minutosDesdeLaEntrada > h.HorarioDeComidaAbiertoHora * 60 + h.HorarioDeComidaAbiertoMinutos &&
         checada < h.Salida.AddMinutes(-(h.MinutosParaComida + h.EntradaComidaAntes));
}

bool HayDiaPosteriorEnSuFecha(const std::vector<FilaDia>& filas, const FilaDia& fila) {
  for (const FilaDia* f = &fila + 1; f < filas.data() + filas.size(); ++f)
    if (f->EsDia() && f->Fecha.DatePart() == fila.Fecha.DatePart()) return true;
  return false;
}

}  // namespace marvek

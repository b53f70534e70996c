// The slot update of a normal day and the recalculation of the day.
#include <soci/soci.h>

#include "checadas/Calculo.h"
#include "checadas/Reglas.h"
#include "data/RegistroDia.h"

namespace marvek::push {

void UpdateAsistencia(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
                      const std::string& temperatura, bool festivo, bool vacaciones, int tipo, const TiempoExtra& te,
                      const RecordTerminal& rt, int numAsistencia, const Horario& ho) {
  GuardaChecada(s, lote, claveEmpleado, checada, tipo, temperatura, rt);
  if (tipo == tcNoValida || numAsistencia <= 0) return;

  UpdateCalculaRetardo(s, numAsistencia, checada, ho, tipo);

  // The day is recomputed once both ends are known, judged by the statuses before this punch.
  const bool entradaRegistrada = ho.statusEntrada == "S", salidaRegistrada = ho.statusSalida == "S";
  DateTime registroEntrada = ho.registroEntrada, registroSalida = ho.registroSalida;
  if (entradaRegistrada && tipo == tcSalida)
    registroSalida = checada;
  else if (!(salidaRegistrada && tipo == tcEntrada) && !(entradaRegistrada && salidaRegistrada))
    return;
  if (tipo == tcEntrada) registroEntrada = checada;

  const Jornada j = CalculaJornada(te, ho, registroEntrada, registroSalida, festivo || vacaciones);
  const int retardo = static_cast<int>(MinutosDeRetardo(ho.entrada, registroEntrada));
  const bool comidaRegistrada = ho.statusEntradaComida == "S" && ho.statusSalidaComida == "S";
  const int comida =
      comidaRegistrada ? static_cast<int>(MinutesBetween(ho.registroEntradaComida, ho.registroSalidaComida)) : 0;
  UpdateCalculaDia(s, numAsistencia, j.trabajados, comida, j.tiempoExtra, j.autorizado, retardo);
}

}  // namespace marvek::push

// Punches of open, control and rest days, and punches stored as not valid.
#include <soci/soci.h>

#include "checadas/Calculo.h"
#include "checadas/Reglas.h"
#include "data/RegistroDia.h"

namespace marvek::push {

void UpdateAbierto(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, int numAsistencia,
                   const DateTime& checada, int tipo, const std::string& temperatura, const RecordTerminal& rt,
                   const TiempoExtra& te, int tipoFestivo, int tipoDia, const DateTime& entrada) {
  GuardaChecada(s, lote, claveEmpleado, checada, tipo, temperatura, rt);
  if (tipo == tcEntrada)
    HAUpdateAsistenciaEntrada(s, numAsistencia, checada);
  else
    HAUpdateAsistenciaSalida(s, numAsistencia, checada);
  if (tipo != tcSalida) return;
  if ((tipoFestivo > -1 || tipoDia == kDiaDescanso) && te.TiempoExtraEnCualquierDia == 1) {
    const Jornada j = CalculaJornadaAbierta(te, entrada, checada);
    HAUpdateAsistenciaTiempoExtra(s, numAsistencia, j.trabajados, j.tiempoExtra, j.autorizado);
  } else {
    HAUpdateAsistencia(s, numAsistencia);
  }
}

void NoValida(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
              const std::string& temperatura, const RecordTerminal& rt) {
  GuardaChecada(s, lote, claveEmpleado, checada, tcNoValida, temperatura, rt);
}

void InsertAbierto(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
                   int tipoChecada, const std::string& temperatura, const RecordTerminal& rt, int tipoDia,
                   const Horario& ho) {
  GuardaChecada(s, lote, claveEmpleado, checada, tipoChecada, temperatura, rt);
  InsertAsistenciaAbierto(s, claveEmpleado, checada, tipoDia, ho);
}

}  // namespace marvek::push

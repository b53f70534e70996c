// Punches of open, control and rest days, and punches stored as not valid.
#include <soci/soci.h>

#include "checadas/Calculo.h"
#include "checadas/Reglas.h"
#include "data/DiaAsistencia.h"
#include "data/RegistroDia.h"

namespace marvek::push {
namespace {

// Retypes the punch when it is stored already, stores it otherwise.
void GuardaChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, int tipo,
                   const std::string& temperatura, const RecordTerminal& rt) {
  if (ExisteChecada(s, claveEmpleado, checada))
    UpdateTipoChecada(s, claveEmpleado, checada, tipo);
  else
    InsertChecada(s, claveEmpleado, checada, tipo, temperatura, rt);
}

}  // namespace

void UpdateAbierto(SentenciasPreparadas& s, int claveEmpleado, int numAsistencia, const DateTime& checada, int tipo,
                   const std::string& temperatura, const RecordTerminal& rt, const TiempoExtra& te, int tipoFestivo,
                   int tipoDia, const DateTime& entrada) {
  GuardaChecada(s, claveEmpleado, checada, tipo, temperatura, rt);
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

void NoValida(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, const std::string& temperatura,
              const RecordTerminal& rt) {
  GuardaChecada(s, claveEmpleado, checada, tcNoValida, temperatura, rt);
}

void InsertAbierto(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, int tipoChecada,
                   const std::string& temperatura, const RecordTerminal& rt, int tipoDia, const Horario& ho) {
  GuardaChecada(s, claveEmpleado, checada, tipoChecada, temperatura, rt);
  InsertAsistenciaAbierto(s, claveEmpleado, checada, tipoDia, ho);
}

}  // namespace marvek::push

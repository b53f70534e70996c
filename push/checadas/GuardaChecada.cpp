// The punch row of a registration, stored once. The push server's row also
// keeps the temperature its terminals send, so it is written here and not by
// the desktop engine's statement.
#include "ConsultasDia.h"
#include "checadas/Calculo.h"
#include "data/RegistroDia.h"

namespace marvek::push {

void GuardaChecada(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada, int tipo,
                   const std::string& temperatura, const RecordTerminal& rt) {
  if (!lote.TomaMinutoVacio(claveEmpleado, checada) && HayChecadaEnElMinuto(s, claveEmpleado, checada))
    UpdateTipoChecada(s, claveEmpleado, checada, tipo);
  else
    InsertChecada(s, claveEmpleado, checada, tipo, temperatura, rt);
  lote.AnotaChecada(claveEmpleado, checada);
}

}  // namespace marvek::push

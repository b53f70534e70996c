// The punch row of a registration, stored once.
#include "checadas/Calculo.h"
#include "data/DiaAsistencia.h"
#include "data/RegistroDia.h"

namespace marvek::push {

void GuardaChecada(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada, int tipo,
                   const std::string& temperatura, const RecordTerminal& rt) {
  if (!lote.TomaMinutoVacio(claveEmpleado, checada) && ExisteChecada(s, claveEmpleado, checada))
    UpdateTipoChecada(s, claveEmpleado, checada, tipo);
  else
    InsertChecada(s, claveEmpleado, checada, tipo, temperatura, rt);
  lote.AnotaChecada(claveEmpleado, checada);
}

}  // namespace marvek::push

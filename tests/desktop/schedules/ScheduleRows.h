// Rows the calendar and plan tests lay out: a schedule of given times and a calendar of given days.
#pragma once

#include <soci/soci.h>

#include "CalendariosTabla.h"
#include "HorariosTabla.h"

namespace marvek::test {

inline int NuevoHorario(soci::session& db, const std::string& descripcion, int tipo, int eh, int em, int sh, int sm) {
  int clave = 0;
  db << "Select Coalesce(Max(ClaveHorario), 0) + 1 From Horarios", soci::into(clave);
  Horario h;
  h.ClaveHorario = clave;
  h.DescripcionHorario = descripcion;
  h.Tipo = tipo;
  h.Entrada = HoraDelDia(eh, em);
  h.Salida = HoraDelDia(sh, sm);
  h.EntradaComida = h.SalidaComida = HoraDelDia(0, 0);
  h.Tolerancia = 10;
  h.EntradaAntes = 90;
  InsertaHorario(db, h);
  db.commit();
  return clave;
}

inline int NuevoCalendario(soci::session& db, const std::string& descripcion, const std::vector<DiaAGuardar>& dias) {
  int clave = 0;
  db << "Select Coalesce(Max(ClaveCalendario), 0) + 1 From CalendarioMaestro", soci::into(clave);
  InsertaCalendario(db, clave, descripcion, dias);
  db.commit();
  return clave;
}

}  // namespace marvek::test

#include "CorridaIncidencias.h"

#include <soci/soci.h>

#include "AplicaIncidencia.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReglasIncidencia.h"

namespace marvek {

namespace {

std::string Sufijo(int empleado, const DateTime& dia) {
  return " al Empleado: " + std::to_string(empleado) + " con Fecha: " + DiaTexto(dia);
}

}  // namespace

ResultadoCorrida CorreIncidencias(MainState& state, const Corrida& c) {
  ResultadoCorrida r;
  const std::string clave = std::to_string(c.plantilla.ClaveIncidencia);
  int empleado = 0;
  DateTime dia;
  soci::session& db = state.Session();
  r.guardado = EnTransaccion(
      db, "Aplicar Incidencias",
      c.aplicar ? "Error al actualizar las Incidencias en la DB" : "Error al actualizar Incidencias en la DB", [&] {
        r = ResultadoCorrida{};
        for (int e : c.empleados) {
          empleado = e;
          bool cambio = false;
          for (dia = c.desde.DatePart(); dia <= c.hasta.DatePart(); dia = dia.AddDays(1)) {
            if (!c.aplicar) {
              SuprimeIncidencia(db, e, c.plantilla.Incidencia, dia, c.plantilla.ClaveIncidencia);
              r.lineas.push_back("Se suprimió la Incidencia : " + clave + Sufijo(e, dia));
              r.estado[e] = "Ok";
              cambio = true;
              continue;
            }
            const TRegla regla = ReglasValidas(db, c.plantilla.ClaveIncidencia, e, dia);
            if (!regla.Valida) {
              r.lineas.push_back("Error al añadir la Incidencia, regla no válida. Clave Incidencia: " + clave +
                                 Sufijo(e, dia));
              r.lineas.push_back(regla.Mensaje);
              if (c.bloque) r.lineas.push_back("");
              r.rechazos = true;
              continue;
            }
            IncidenciaNueva n = c.plantilla;
            n.ClaveEmpleado = e;
            n.Fecha = dia;
            EscribeIncidencia(db, n);
            r.lineas.push_back("Se añadió Incidencia : " + clave + Sufijo(e, dia));
            r.estado[e] = "Ok";
            cambio = true;
          }
          if (cambio) r.conCambios.push_back(e);
        }
      });
  if (r.guardado) return r;
  // Nothing of the run was kept: say where it failed and mark every employee of the run.
  ResultadoCorrida fallo;
  fallo.lineas.push_back((c.aplicar ? "Error al añadir la Incidencia : " : "Error al suprimir la Incidencia : ") +
                         clave + Sufijo(empleado, dia));
  fallo.lineas.push_back("No se guardó ningún cambio de este proceso");
  for (int e : c.empleados) fallo.estado[e] = "Error";
  return fallo;
}

}  // namespace marvek

/*
 * Walks each employee through each day of a range, adding or removing one incidence and collecting
 * a text line for every outcome. Each day runs through EnTransaccion; when applying, ReglasValidas
 * is asked first and EscribeIncidencia writes only if it agrees. A refusal or a failed write moves
 * on to the next day, but a failure while checking the limits ends the whole run.
 */
#include "CorridaIncidencias.h"

#include <soci/soci.h>

#include <optional>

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
  soci::session& db = state.Session();
  const char* texto = c.aplicar ? "Error al actualizar las Incidencias en la DB" : "Error al actualizar Incidencias en la DB";
  for (int e : c.empleados) {
    // Both ends are included, and a range whose end lies before its start does nothing.
    for (DateTime dia = c.desde.DatePart(); dia <= c.hasta.DatePart(); dia = dia.AddDays(1)) {
      // Each day commits on its own: a failed day leaves the days already written.
      std::optional<TRegla> rechazo;
      // Stays true only if ReglasValidas does not return, which separates an unreadable limit from
      // a failed write.
      bool revisando = false;
      const bool ok = EnTransaccion(db, "Aplicar Incidencias", texto, [&] {
        if (!c.aplicar) return SuprimeIncidencia(db, e, c.plantilla.Incidencia, dia, c.plantilla.ClaveIncidencia);
        revisando = true;
        const TRegla regla = ReglasValidas(db, c.plantilla.ClaveIncidencia, e, dia);
        revisando = false;
        if (!regla.Valida) {
          rechazo = regla;
          return;
        }
        IncidenciaNueva n = c.plantilla;
        n.ClaveEmpleado = e;
        n.Fecha = dia;
        EscribeIncidencia(db, n);
      });
      // Tested before ok, because a refused day leaves the transaction body normally with nothing
      // written. It does not touch the employee's entry in estado.
      if (rechazo) {
        r.lineas.push_back("Error al añadir la Incidencia, regla no válida. Clave Incidencia: " + clave +
                           Sufijo(e, dia));
        r.lineas.push_back(rechazo->Mensaje);
        if (c.bloque) r.lineas.push_back("");
        r.rechazos = true;
        continue;
      }
      if (!ok) {
        r.lineas.push_back((c.aplicar ? "Error al añadir la Incidencia : " : "Error al suprimir la Incidencia : ") +
                           clave + Sufijo(e, dia));
        r.estado[e] = "Error";
        r.fallos = true;
        // The limits could not be read: the run ends here, keeping what it wrote.
        if (revisando) return r;
        continue;
      }
      r.lineas.push_back((c.aplicar ? "Se añadió Incidencia : " : "Se suprimió la Incidencia : ") + clave +
                         Sufijo(e, dia));
      r.estado[e] = "Ok";
    }
  }
  return r;
}

}  // namespace marvek

#include "ImportaChecadas.h"

#include "AlcanceChecadas.h"
#include "CalculaAsistencia.h"

namespace marvek {

ResultadoImportacion RegistraImportados(CalculaAsistencia& engine, AlcanceChecadas& alcance,
                                        const std::vector<RegistroImportado>& registros, TRecordTerminal terminal,
                                        bool estacionDelArchivo, const std::function<void(int hechos)>& avance) {
  ResultadoImportacion r;
  int hechos = 0;
  for (const RegistroImportado& reg : registros) {
    if (auto rechazo = alcance.Rechazo(reg.ClaveEmpleado)) {
      r.rechazos.push_back("Línea " + std::to_string(reg.Linea) + ": " + std::to_string(reg.ClaveEmpleado) + " " +
                           reg.Checada.Format("dd/MM/yyyy HH:mm:ss") + " rechazada: " + *rechazo);
    } else {
      ++r.tomados;
      if (estacionDelArchivo) {
        terminal.Estacion = reg.Estacion;
        terminal.TipoChecada = reg.TipoChecada;
      }
      if (engine.ExisteChecada(reg.ClaveEmpleado, reg.Checada)) {
        ++r.yaEstaban;
      } else {
        engine.RegistraChecada(reg.ClaveEmpleado, terminal, reg.Checada, origen::kArchivoManual);
        ++r.registrados;
      }
    }
    if (avance) avance(++hechos);
  }
  return r;
}

}  // namespace marvek

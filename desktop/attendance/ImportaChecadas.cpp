#include "ImportaChecadas.h"

#include "AlcanceChecadas.h"
#include "CalculaAsistencia.h"

namespace marvek {

ResultadoImportacion RegistraImportados(CalculaAsistencia& engine, AlcanceChecadas& alcance,
                                        const std::vector<RegistroImportado>& registros, TRecordTerminal terminal,
                                        bool estacionDelArchivo, const std::function<void(int hechos)>& avance) {
  ResultadoImportacion r;
  int hechos = 0;
  CargaDeChecadas carga(engine);
  for (const RegistroImportado& reg : registros) {
    const auto rechaza = [&](const std::string& motivo) {
      r.rechazos.push_back("Línea " + std::to_string(reg.Linea) + ": " + std::to_string(reg.ClaveEmpleado) + " " +
                           reg.Checada.Format("dd/MM/yyyy HH:mm:ss") + " rechazada: " + motivo);
    };
    if (auto rechazo = alcance.Rechazo(reg.ClaveEmpleado)) {
      rechaza(*rechazo);
    } else {
      if (estacionDelArchivo) {
        terminal.Estacion = reg.Estacion;
        terminal.TipoChecada = reg.TipoChecada;
      }
      switch (engine.RegistraChecadaNueva(reg.ClaveEmpleado, terminal, reg.Checada, origen::kArchivoManual)) {
        case ResultadoRegistro::YaGuardada:
          ++r.tomados;
          ++r.yaEstaban;
          break;
        case ResultadoRegistro::Nueva:
          ++r.tomados;
          ++r.registrados;
          break;
        case ResultadoRegistro::NoGuardada:
          // Refused by the engine, which logged why (a date outside the calendar, a date without plan).
          rechaza("no se registró, consulte la bitácora");
          break;
        case ResultadoRegistro::Fallida:
          // The engine logged and undid its failure: the punch is not stored, so it is not counted as registered.
          rechaza("no se pudo registrar, consulte la bitácora");
          break;
      }
    }
    if (avance) avance(++hechos);
  }
  carga.Confirma();  // a failure passes on: what was counted is not all stored
  return r;
}

}  // namespace marvek

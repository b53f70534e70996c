// What each HIKVISION job shows while it waits, and how long it waits.
#pragma once

#include <string>

#include "HVJob.h"

namespace marvek::hikvision {

inline constexpr int kEsperaRegistro = 240;  // serial number and address change
inline constexpr int kEsperaLectura = 200;   // punches (editable, at least 60) and users
inline constexpr int kEsperaMinima = 60;
inline constexpr int kEsperaEnroll = 160;    // enrolment, propagation, clock
inline constexpr int kEsperaPuerta = 60;

inline constexpr const char* kErrorActualizar = "Error al actualizar la terminal, consulte la bitacora";
inline constexpr const char* kErrorLeerRegistros = "Error al leer los registros, consulte la bitacora";

inline JobTexts TextosLectura(const std::string& ip, const char* timeout = kErrorLeerRegistros) {
  return {"Conectando con la terminal en " + ip + " .", "Leyendo datos de la terminal " + ip + " . Seg. ", timeout,
          true};
}
inline JobTexts TextosActualizaTerminal(const std::string& ip) {
  return {"Conectando con la terminal en " + ip + " .", "Actualizando la terminal " + ip + " . Seg. ",
          kErrorActualizar, true};
}
inline JobTexts TextosSeleccionadas() {
  return {"", "Actualizando terminales seleccionadas. Seg. ", kErrorActualizar, true};
}
inline JobTexts TextosConectando(bool dots) {
  return {"Conectando con la terminal...", "Conectando con la terminal. Seg. ", kErrorActualizar, dots};
}

}  // namespace marvek::hikvision

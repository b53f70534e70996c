// How the engine's operations report failures: each writes its own line to
// the text log. A failed write abandons the whole registration (its caller
// rolls the transaction back); a failed look-up answers its neutral result
// and the registration goes on.
#pragma once

#include <stdexcept>
#include <string>

#include <soci/soci.h>

#include "Bitacora.h"

namespace marvek {

// A write failed and was logged; the registration that ran it is undone.
class FalloRegistrado : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A detection variant that passes its failures on to the engine's caller.
class FalloDeteccion : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A commit of a run of punches failed (logged): what the run registered since
// its last commit is lost, and the run must not be acknowledged.
class FalloConfirmacion : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline void AnotaFallo(const std::string& etiqueta, const std::string& mensaje) {
  EscribeBitacora(BitacoraStamp() + etiqueta + mensaje);
}

// Runs a write; on failure logs `etiquetaDb` (database error) or `etiquetaOtro` and throws FalloRegistrado.
template <class F>
void Escribe(const std::string& etiquetaDb, const std::string& etiquetaOtro, F&& f) {
  try {
    f();
  } catch (const FalloRegistrado&) {
    throw;
  } catch (const FalloDeteccion&) {
    throw;
  } catch (const soci::soci_error& e) {
    AnotaFallo(etiquetaDb, e.what());
    throw FalloRegistrado(e.what());
  } catch (const std::exception& e) {
    AnotaFallo(etiquetaOtro, e.what());
    throw FalloRegistrado(e.what());
  }
}

// Runs a look-up; on failure logs and answers `neutral`.
template <class T, class F>
T Lee(const std::string& etiquetaDb, const std::string& etiquetaOtro, T neutral, F&& f) {
  try {
    return f();
  } catch (const FalloRegistrado&) {
    throw;
  } catch (const FalloDeteccion&) {
    throw;
  } catch (const soci::soci_error& e) {
    AnotaFallo(etiquetaDb, e.what());
  } catch (const std::exception& e) {
    AnotaFallo(etiquetaOtro, e.what());
  }
  return neutral;
}

}  // namespace marvek

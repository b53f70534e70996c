/*
 * Writes each report to the text log first, then to standard error, and shortens long text for
 * such lines.
 */
#include "Aviso.h"

#include <iostream>

#include "Bitacora.h"

namespace marvek {

namespace {

// Counted in bytes, before the three dots: a cut text can reach 83.
constexpr std::size_t kLargoMaximo = 80;

void Consola(const std::string& texto) { std::cerr << "quelmo: " << texto << std::endl; }

}  // namespace

void Avisa(const std::string& texto) {
  EscribeBitacora(BitacoraStamp() + "|" + texto);
  Consola(texto);
}

void AvisaSinFecha(const std::string& texto) {
  EscribeBitacora(texto);
  Consola(texto);
}

std::string Recorta(const std::string& texto) {
  if (texto.size() <= kLargoMaximo) return texto;
  // A two-byte character at offsets 79 and 80 moves the cut back to 79, dropping it whole.
  std::size_t corte = kLargoMaximo;
  // Never split a UTF-8 sequence.
  while (corte > 0 && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80) --corte;
  return texto.substr(0, corte) + "...";
}

}  // namespace marvek

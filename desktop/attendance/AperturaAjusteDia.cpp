/*
 * Keeps one opener for the whole program and passes it each day adjustment request; while none is
 * set, requests do nothing.
 */
#include "AperturaAjusteDia.h"

#include <utility>

namespace marvek {

namespace {

AjusteDiaOpener& OpenerSlot() {
  static AjusteDiaOpener opener;
  return opener;
}

}  // namespace

void SetAjusteDiaOpener(AjusteDiaOpener opener) { OpenerSlot() = std::move(opener); }

void AbreAjusteDia(MainState& state, const PedidoAjusteDia& pedido) {
  if (OpenerSlot()) OpenerSlot()(state, pedido);
}

}  // namespace marvek

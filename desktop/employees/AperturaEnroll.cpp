#include "AperturaEnroll.h"

#include <utility>

namespace marvek {
namespace {

EnrollOpener& OpenerSlot() {
  static EnrollOpener opener;
  return opener;
}

}  // namespace

void SetEnrollOpener(EnrollOpener opener) { OpenerSlot() = std::move(opener); }

bool AbreEnroll(MainState& state, const PedidoEnroll& pedido) {
  if (!OpenerSlot()) return false;
  OpenerSlot()(state, pedido);
  return true;
}

}  // namespace marvek

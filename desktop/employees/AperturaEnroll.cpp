/*
 * Keeps one enrolment opener per terminal brand; registering a brand again replaces its opener,
 * and an empty opener counts as none.
 */
#include "AperturaEnroll.h"

#include <map>
#include <utility>

namespace marvek {
namespace {

std::map<MarcaEnroll, EnrollOpener>& Openers() {
  // Built on first use, so registration during static initialisation finds a ready map.
  static std::map<MarcaEnroll, EnrollOpener> openers;
  return openers;
}

}  // namespace

void SetEnrollOpener(MarcaEnroll marca, EnrollOpener opener) { Openers()[marca] = std::move(opener); }

bool AbreEnroll(MarcaEnroll marca, MainState& state, const PedidoEnroll& pedido) {
  const auto found = Openers().find(marca);
  if (found == Openers().end() || !found->second) return false;
  found->second(state, pedido);
  return true;
}

}  // namespace marvek

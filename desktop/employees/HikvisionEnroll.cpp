/*
 * Keeps one opener for the whole process in a function-local static, built on first use, so
 * registration works at any point of startup and a later one replaces it.
 */
#include "HikvisionEnroll.h"

namespace marvek::employees {
namespace {

HikvisionEnrollOpener& Slot() {
  static HikvisionEnrollOpener opener;
  return opener;
}

}  // namespace

void SetHikvisionEnroll(HikvisionEnrollOpener opener) { Slot() = std::move(opener); }

bool OpenHikvisionEnroll(int clave, const std::string& nombreCompleto) {
  if (!Slot()) return false;
  Slot()(clave, nombreCompleto);
  return true;
}

}  // namespace marvek::employees

/*
 * Reads stored terminal keys as plain text and writes them back enciphered. KeyTextOf does the
 * reading; RequiredKeyText and RequiredCanteenKeyText only choose its statement and let its errors
 * through. ConnectionKey and TraePassword build on RequiredKeyText, but log a failure instead of
 * throwing.
 */
#include "TerminalKey.h"

#include <soci/soci.h>

#include <stdexcept>

#include "Bitacora.h"
#include "TerminalConnection.h"
#include "Text.h"
#include "ZkRecords.h"

namespace marvek::zkteco {

std::optional<int> TypedKey(const std::string& text) {
  if (!IsWholeNumberText(text)) return std::nullopt;
  const auto value = zkem::WholeNumber(Trim(text));
  // -1 is the lowest number accepted: "-1" passes, "-2" gives none.
  if (!value || *value < -1) return std::nullopt;
  return value;
}

namespace {

// select is one of the fixed statements below, never built from input.
std::string KeyTextOf(soci::session& db, const char* select, int estacion) {
  std::string stored;
  soci::indicator ind = soci::i_null;
  db << select, soci::use(estacion), soci::into(stored, ind);
  // No row and a null column both count as no key; only a stored text that cannot be deciphered
  // throws.
  if (!db.got_data() || ind != soci::i_ok) return {};
  if (auto plain = PlainKeyText(stored)) return *plain;
  throw std::runtime_error("clave ilegible de la estación " + std::to_string(estacion));
}

}  // namespace

std::string RequiredKeyText(soci::session& db, int estacion) {
  return KeyTextOf(db, "select first 1 Password from Terminales where Estacion = :Estacion", estacion);
}

std::string RequiredCanteenKeyText(soci::session& db, int estacion) {
  return KeyTextOf(db, "select Password from TerminalesComedor where Estacion = :Estacion", estacion);
}

std::optional<int> ConnectionKey(soci::session& db, int estacion, const std::string& moduleWord) {
  try {
    return zkem::CommKeyOf(RequiredKeyText(db, estacion));
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(moduleWord, kClaveIlegibleText, e.what()));
    return std::nullopt;
  }
}

// An empty result can mean no key or a failed read; ConnectionKey tells a failure apart by
// returning none.
std::string TraePassword(soci::session& db, int estacion, const std::string& moduleWord) {
  try {
    return RequiredKeyText(db, estacion);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(moduleWord, "Error al leer la tabla", e.what()));
  }
  return {};
}

void WriteStoredKey(soci::session& db, int estacion, const std::string& plain) {
  // Enciphered before the transaction opens, so a failure here leaves the table untouched. If the
  // update throws, the transaction rolls back as it is destroyed.
  const std::string stored = StoredKeyText(plain);
  soci::transaction tr(db);
  db << "update Terminales set Password = :Password where Estacion = :Estacion", soci::use(stored),
      soci::use(estacion);
  tr.commit();
}

}  // namespace marvek::zkteco

/*
 * Reads, checks and writes the key text in the Password column of Terminales. RequiredKeyText does
 * the reading, and TraePassword wraps it for callers that can go on with an empty text.
 */
#include "TerminalKey.h"

#include <soci/soci.h>

#include <stdexcept>

#include "Bitacora.h"
#include "Text.h"
#include "ZkRecords.h"

namespace marvek::zkteco {

std::optional<int> TypedKey(const std::string& text) {
  if (!IsWholeNumberText(text)) return std::nullopt;
  const auto value = zkem::WholeNumber(Trim(text));
  // -1 and 0 pass, while -2 and digits that WholeNumber cannot convert are refused.
  if (!value || *value < -1) return std::nullopt;
  return value;
}

std::string RequiredKeyText(soci::session& db, int estacion) {
  std::string stored;
  soci::indicator ind = soci::i_null;
  db << "select first 1 Password from Terminales where Estacion = :Estacion", soci::use(estacion),
      soci::into(stored, ind);
  // A missing row and a null column both give an empty text; only a stored value that cannot be
  // read goes on to the throw.
  if (!db.got_data() || ind != soci::i_ok) return {};
  if (auto plain = PlainKeyText(stored)) return *plain;
  throw std::runtime_error("clave ilegible de la estación " + std::to_string(estacion));
}

std::string TraePassword(soci::session& db, int estacion, const std::string& moduleWord) {
  try {
    return RequiredKeyText(db, estacion);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(moduleWord, "Error al leer la tabla", e.what()));
  }
  return {};
}

void WriteStoredKey(soci::session& db, int estacion, const std::string& plain) {
  const std::string stored = StoredKeyText(plain);
  // If the update throws, the transaction is rolled back when tr is destroyed without a commit.
  soci::transaction tr(db);
  db << "update Terminales set Password = :Password where Estacion = :Estacion", soci::use(stored),
      soci::use(estacion);
  tr.commit();
}

}  // namespace marvek::zkteco

// The communication key of a terminal as the registry stores it (see
// StoredKey.h): every window reads and writes the key here.
#pragma once

#include <optional>
#include <string>

#include "StoredKey.h"

namespace soci {
class session;
}

namespace marvek::zkteco {

// The key text of the station's first row: empty when there is no row, when
// the row has no key, or when the read fails (logged under the module word).
std::string TraePassword(soci::session& db, int estacion, const std::string& moduleWord);
// The same key text for a caller that must not go on without the key: empty
// when the station has no row or no key; throws when the row cannot be read
// or the key cannot be deciphered.
std::string RequiredKeyText(soci::session& db, int estacion);
// The same for a canteen terminal (TerminalesComedor).
std::string RequiredCanteenKeyText(soci::session& db, int estacion);
// The station's key as the terminal takes it, for a connection: 0 without a
// row or a key; empty when the row cannot be read or the key cannot be
// deciphered (logged under the module word), so that the terminal is refused
// rather than tried without its key.
std::optional<int> ConnectionKey(soci::session& db, int estacion, const std::string& moduleWord);
// What the operator is shown for a terminal refused that way.
inline constexpr const char* kClaveIlegibleText = "Error al leer el Password de la terminal";
using marvek::PlainKeyText;
using marvek::StoredKeyText;
// A key the operator typed: "-1" (no key) or a whole number; nullopt otherwise.
std::optional<int> TypedKey(const std::string& text);
// Stores the key text of the station (empty: no key) in its own transaction; throws on failure.
void WriteStoredKey(soci::session& db, int estacion, const std::string& plain);

}  // namespace marvek::zkteco

// The communication key of a terminal as the registry stores it: enciphered
// with the installation's text cipher, so that the column never holds the
// key in clear. A value of plain digits written before the key was
// enciphered is read unchanged. Every window reads and writes the key here.
#pragma once

#include <optional>
#include <string>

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
// The stored form of a key text: empty stays empty, anything else enciphered.
std::string StoredKeyText(const std::string& plain);
// The key text of a stored value; nullopt when it can be read neither as
// digits nor as a cipher text of this installation.
std::optional<std::string> PlainKeyText(const std::string& stored);
// A key the operator typed: "-1" (no key) or a whole number; nullopt otherwise.
std::optional<int> TypedKey(const std::string& text);
// Stores the key text of the station (empty: no key) in its own transaction; throws on failure.
void WriteStoredKey(soci::session& db, int estacion, const std::string& plain);

}  // namespace marvek::zkteco

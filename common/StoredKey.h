// The communication key of a terminal as the terminal registry stores it:
// enciphered with the installation's text cipher, so that the column never
// holds the key in clear. A value of plain digits written before the key was
// enciphered is read unchanged. Every program that writes the registry
// (the desktop and the discovery utility) stores keys through here.
#pragma once

#include <optional>
#include <string>

namespace marvek {

// The stored form of a key text: empty stays empty, anything else enciphered.
std::string StoredKeyText(const std::string& plain);
// The key text of a stored value; nullopt when it can be read neither as
// digits nor as a cipher text of this installation.
std::optional<std::string> PlainKeyText(const std::string& stored);

}  // namespace marvek

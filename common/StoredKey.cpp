#include "StoredKey.h"

#include "Installation.h"
#include "Text.h"
#include "TextCipher.h"

namespace marvek {

std::string StoredKeyText(const std::string& plain) {
  if (plain.empty()) return {};
  return CifraTexto(plain, CurrentInstallation().passwordPassphrase);
}

std::optional<std::string> PlainKeyText(const std::string& stored) {
  if (Trim(stored).empty() || IsWholeNumberText(stored)) return stored;
  try {
    return DescifraTexto(stored, CurrentInstallation().passwordPassphrase);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace marvek

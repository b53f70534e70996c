// A stored cipher text: deciphered, or refused with CipherError; and any
// text ciphered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TextCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string passphrase = "A1B2C3";
  try {
    marvek::DescifraTexto(text, passphrase);
  } catch (const marvek::CipherError&) {
  }
  marvek::CifraTexto(text, passphrase);
  return 0;
}

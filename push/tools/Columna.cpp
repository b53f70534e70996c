#include "tools/Columna.h"

namespace marvek::push {
namespace {

// The code point of the UTF-8 sequence at text[at], moving at past it; -1
// when the bytes there are no valid UTF-8 (overlong forms and surrogates too).
long DecodeOne(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return -1;
  long cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  static const long kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  at += length;
  return cp;
}

}  // namespace

std::string RevisaColumna(std::string_view texto, std::size_t maxCaracteres) {
  std::size_t caracteres = 0;
  for (std::size_t at = 0; at < texto.size(); ++caracteres) {
    const long cp = DecodeOne(texto, at);
    if (cp < 0) return "no es texto UTF-8 válido";
    if (cp > 0xFF) return "tiene caracteres que la base de datos no guarda";
  }
  if (caracteres > maxCaracteres)
    return "tiene " + std::to_string(caracteres) + " caracteres, la columna admite " + std::to_string(maxCaracteres);
  return {};
}

}  // namespace marvek::push

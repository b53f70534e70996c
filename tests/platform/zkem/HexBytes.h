// Bytes written as hexadecimal text, the way captured packets are quoted.
#pragma once

#include <stdexcept>
#include <string_view>

#include "ZkProtocol.h"

namespace marvek::zkem::testing {

// Each pair of digits becomes one byte, high nibble first, so "1f" and "1F" both give 0x1F, and
// empty text gives no bytes. An odd length or any other character, a space included, throws
// std::invalid_argument.
inline Bytes HexBytes(std::string_view hex) {
  if (hex.size() % 2 != 0) throw std::invalid_argument("odd hexadecimal text");
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("not hexadecimal");
  };
  Bytes out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
  return out;
}

}  // namespace marvek::zkem::testing

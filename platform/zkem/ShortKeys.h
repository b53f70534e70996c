// A function key (state key) of a terminal as it travels: one setting per
// key, read and written with the option commands, named "ShortKey" and the
// key number, valued "function,state code,automatic change,change times,state
// name" (the name last, so that it may hold commas). Client and emulator
// both use this file. A key never set reads back as function 0 with no name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marvek::zkem {

struct ShortKey {
  int function = 0;
  int stateCode = 0;
  std::string stateName;
  int autoChange = 0;
  std::string autoChangeTime;
};

// Keys 1 to 50 exist; others are refused before anything is sent.
inline constexpr int kMaxShortKeys = 50;

std::string ShortKeyOptionName(int keyId);
bool IsShortKeyOption(std::string_view name);
std::string EncodeShortKey(const ShortKey& key);
// Empty when the text is not a key's setting.
std::optional<ShortKey> DecodeShortKey(std::string_view text);
// What a terminal answers for a key never set.
inline const std::string kUnsetShortKey = "0,0,0,,";

}  // namespace marvek::zkem

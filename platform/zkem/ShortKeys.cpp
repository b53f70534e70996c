#include "ShortKeys.h"

#include <vector>

#include "ZkRecords.h"

namespace marvek::zkem {

namespace {
constexpr std::string_view kPrefix = "ShortKey";
}

std::string ShortKeyOptionName(int keyId) { return std::string(kPrefix) + std::to_string(keyId); }

bool IsShortKeyOption(std::string_view name) {
  if (!name.starts_with(kPrefix)) return false;
  const auto id = WholeNumber(name.substr(kPrefix.size()));
  return id && *id >= 1 && *id <= kMaxShortKeys;
}

std::string EncodeShortKey(const ShortKey& key) {
  return std::to_string(key.function) + "," + std::to_string(key.stateCode) + "," + std::to_string(key.autoChange) +
         "," + key.autoChangeTime + "," + key.stateName;
}

std::optional<ShortKey> DecodeShortKey(std::string_view text) {
  std::vector<std::string_view> fields;
  for (int i = 0; i < 4; ++i) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    fields.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  const auto function = WholeNumber(fields[0]), state = WholeNumber(fields[1]), change = WholeNumber(fields[2]);
  if (!function || !state || !change) return std::nullopt;
  return ShortKey{*function, *state, std::string(text), *change, std::string(fields[3])};
}

}  // namespace marvek::zkem

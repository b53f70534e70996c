// The rights boxes of the system-users window: which box stands for which
// right (positions 1 to 83 of the rights string), on which tab, and the
// boxes each group button toggles. The rights string keeps 84 to 100 at "0".
#pragma once

#include <string>
#include <vector>

namespace marvek::admin {

inline constexpr int kEditableRights = 83;

struct RightBox {
  int position;
  const char* name;
  const char* caption;
  const char* tab;
  bool hasIcon = true;
};

const std::vector<RightBox>& RightBoxes();

// A button that toggles several boxes at once.
struct RightGroupButton {
  const char* name;
  const char* caption;
  const char* tab;
  std::vector<int> positions;
};

const std::vector<RightGroupButton>& RightGroupButtons();

// The tabs of the window, in order; the first one holds the user's data.
const std::vector<const char*>& UserTabs();

// 100 characters: "1" at each checked position (1 to 83), "0" elsewhere.
std::string EncodeRights(const std::vector<bool>& checked);
// The 83 box states of a rights string (shorter strings leave the rest unchecked).
std::vector<bool> DecodeRights(const std::string& rights);

}  // namespace marvek::admin

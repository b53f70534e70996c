// The report windows built on the report frame: class, caption, the main
// window's menu entry and its right, and the keys of the stored designs
// their print menus offer (none: the window prints no stored design).
#pragma once

#include <string>
#include <vector>

namespace marvek::reports {

struct ReportMember {
  std::string windowClass;
  std::string caption;
  std::string menuEntry;
  int right = 0;
  std::vector<int> templateKeys;
};

const std::vector<ReportMember>& ReportMembers();
// Null for a class that is not a member.
const ReportMember* FindReportMember(const std::string& windowClass);

}  // namespace marvek::reports

#include "support/FileTime.h"

namespace marvek::test {

void DateFile(const std::filesystem::path& file, std::filesystem::file_time_type when) {
  std::filesystem::last_write_time(file, when);
  const auto shown = std::filesystem::last_write_time(file);
  if (shown != when) std::filesystem::last_write_time(file, when - (shown - when));
}

}  // namespace marvek::test

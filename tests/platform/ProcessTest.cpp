#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/TempDir.h"
#include "ui/Process.h"

namespace marvek::ui {
namespace {

TEST(ProcessTest, StartsWithArgumentsVerbatimAndReportsMissingPrograms) {
  test::TempDir dir;
  // One argument with blanks and a semicolon: no shell splits or runs it.
  const std::string target = dir.File("a b;echo $HOME");
  ASSERT_TRUE(SpawnDetached("touch", {target}));
  for (int i = 0; i < 750 && !std::filesystem::exists(target); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(SpawnDetached(dir.File("no-existe"), {}));
  EXPECT_FALSE(SpawnDetached("", {}));
}

}  // namespace
}  // namespace marvek::ui

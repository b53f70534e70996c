// The main of every test program: each test starts with the project's clock
// running from the test day, so that no test reads the real date.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestDay.h"

namespace {

class TestDayClock : public ::testing::EmptyTestEventListener {
  void OnTestProgramStart(const ::testing::UnitTest&) override { Start(); }
  void OnTestSuiteStart(const ::testing::TestSuite&) override { Start(); }
  void OnTestStart(const ::testing::TestInfo&) override { Start(); }
  static void Start() { marvek::test::StartClockAtTestMoment(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestDayClock);
  return RUN_ALL_TESTS();
}

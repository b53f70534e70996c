// The windows over days the engine made: an engine-ready seeded database
// (schedules, plans, employees, punches registered through the engine) and
// the main window's state connected to it, on the headless back end.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "BaseCalculo.h"
#include "MainMarvek.h"
#include "MainState.h"
#include "ModuleFixture.h"
#include "ui/Headless.h"

namespace marvek::test {

class MotorTest : public ::testing::Test {
 protected:
  MotorTest();
  ~MotorTest() override;

  BaseCalculo base;
  ui::HeadlessBackend ui;
  QuietBoxes boxes_;
  MainState state_{boxes_};
  std::unique_ptr<TfrmMainMarvek> main_;
};

}  // namespace marvek::test

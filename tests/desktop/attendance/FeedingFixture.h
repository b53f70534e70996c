// What the tests of the feeding windows share: the engine's seeded database
// with its builders of schedules, plans and employees, the main window with
// a shared state signed in as the administrator, the headless back end and
// the boxes the state shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseCalculo.h"
#include "MainMarvek.h"
#include "MainState.h"
#include "ModuleFixture.h"
#include "ui/Headless.h"

namespace marvek::test {

class FeedingTest : public ::testing::Test, protected BaseCalculo {
 protected:
  FeedingTest();
  ~FeedingTest() override;

  std::vector<std::string> Audit() { return AuditRows(Sql()); }
  void FailInserts(const std::string& table) { FailInsertsOn(Sql(), table); }

  ui::HeadlessBackend ui;
  QuietBoxes boxes_;
  MainState state_{boxes_};
  std::unique_ptr<TfrmMainMarvek> main_;
};

}  // namespace marvek::test

// What the module-window tests share: a program folder, a seeded copy of the
// test database, the main window (its status bar) with a shared state
// connected as the administrator, the headless back end, and the text log.
#pragma once

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "MainMarvek.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"
#include "ui/Headless.h"

namespace marvek::test {

class QuietBoxes : public MessageBoxes {
 public:
  void Error(const std::string&, const std::string& text) override { errors.push_back(text); }
  void Information(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  std::vector<std::string> errors;
};

// The shared state signed in as the administrator on a database, with the main window (its status bar).
std::unique_ptr<TfrmMainMarvek> SignInAdministrator(MainState& state, const ConnectionParams& params);

class ModuleTest : public ::testing::Test {
 protected:
  ModuleTest();
  ~ModuleTest() override;

  soci::session& Db() { return *admin_; }
  int Count(const std::string& sql);
  // The lines of the text log written so far.
  std::vector<std::string> LogLines() const;
  bool LogHas(const std::string& text) const;
  // Audit events with a concept, as "concept|reference".
  std::vector<std::string> Audit();
  // A trigger that makes every insert into the table fail, to test a failed write.
  void FailInserts(const std::string& table);

  TempDir dir_;
  std::unique_ptr<SeededDatabase> seeded_;
  std::unique_ptr<soci::session> admin_;
  ui::HeadlessBackend ui;
  QuietBoxes boxes_;
  MainState state_{boxes_};
  std::unique_ptr<TfrmMainMarvek> main_;
};

}  // namespace marvek::test

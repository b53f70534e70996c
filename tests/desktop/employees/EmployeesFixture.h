// What the tests of the pickers and catalogues share: a program folder for
// the text log, a seeded database copy on the test server, the main state
// signed in as the administrator (scope settable), the headless back end,
// and a few rows of employees, incidences and documents written directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "MainState.h"
#include "MessageBoxes.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"
#include "ui/Headless.h"

namespace marvek::test {

// The main state's boxes go to the headless back end, as the main window's do.
class ToolkitBoxes : public MessageBoxes {
public:
  void Error(const std::string& title, const std::string& text) override;
  void Information(const std::string& title, const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
};

struct EmployeeRow {
  int clave;
  std::string nombre, paterno, materno;
  int departamento = 0, puesto = 0, sucursal = 0, centro = 0, plan = 0, status = 0;
  std::string rfc{}, curp{}, referencia{};
};

// A seeded database and the main state signed in on it, as the administrator.
class EmployeesDatabaseTest : public ::testing::Test {
protected:
  EmployeesDatabaseTest();
  ~EmployeesDatabaseTest() override;

  void SetScope(int departamento, int puesto = 0, int sucursal = 0, int centro = 0);
  void AddEmployee(const EmployeeRow& e);
  long long Count(const std::string& sql);
  std::string Text(const std::string& sql);
  std::string Log() const;
  soci::session& Db() { return *admin_; }

  TempDir dir_;
  std::unique_ptr<SeededDatabase> db_;
  std::unique_ptr<soci::session> admin_;
  ToolkitBoxes boxes_;
  MainState state_{boxes_};
};

// The same, with the headless back end.
class EmployeesTest : public EmployeesDatabaseTest {
protected:
  ui::HeadlessBackend ui;
};

}  // namespace marvek::test

// What the administration windows' tests share: the employees' fixture (a
// seeded database, the main state signed in as the administrator, the
// headless back end) with a fresh operator login name that is dropped from
// the server afterwards, and a way to sign in as that operator.
#pragma once

#include <memory>
#include <string>

#include "EmployeesFixture.h"

namespace marvek::test {

std::string RandomLetters(std::size_t length);

class AdminTest : public EmployeesTest {
protected:
  AdminTest();
  ~AdminTest() override;

  // A session as the given login with the suite's role; throws when the server refuses it.
  std::unique_ptr<soci::session> OpenAs(const std::string& login, const std::string& password) const;
  bool ServerHasLogin(const std::string& login);

  const std::string login_ = "oper_" + RandomLetters(10);
  const std::string password_ = "cl'a" + RandomLetters(10);
};

}  // namespace marvek::test

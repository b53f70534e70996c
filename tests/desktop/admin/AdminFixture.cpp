/*
 * Gives each administration test a throwaway operator: random letters keep its login from
 * colliding with others on the server, OpenAs signs in as it with the suite's role, and the
 * destructor drops it if the test created it.
 */
#include "AdminFixture.h"

#include <random>

#include "Objects.h"
#include "Text.h"

namespace marvek::test {

std::string RandomLetters(std::size_t length) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz";
  std::random_device rd;
  // Both bounds are inclusive and sizeof counts the terminating null: 27 - 2 = 25, the index of
  // 'z'.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string s;
  for (std::size_t i = 0; i < length; ++i) s += kChars[pick(rd)];
  return s;
}

AdminTest::AdminTest() = default;

AdminTest::~AdminTest() {
  // An exception leaving a destructor would end the whole test program, so a failed drop is
  // reported as a test failure instead.
  try {
    if (ServerHasLogin(login_)) {
      Db() << "DROP USER " + ToUpperAscii(login_);
      Db().commit();
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << "could not drop the operator login: " << e.what();
  }
}

std::unique_ptr<soci::session> AdminTest::OpenAs(const std::string& login, const std::string& password) const {
  ConnectionParams p = db_->Params();
  p.user = login;
  p.password = password;
  p.role = schema::kSuiteRole;
  return OpenSession(p);
}

bool AdminTest::ServerHasLogin(const std::string& login) {
  return Count("Select count(*) From SEC$USERS Where SEC$USER_NAME = '" + ToUpperAscii(login) + "'") > 0;
}

}  // namespace marvek::test

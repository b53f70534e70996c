#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "QueryLogin.h"
#include "Settings.h"

namespace marvek::test {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

ConnectionParams ServerAdmin() {
  ConnectionParams p;
  p.server = Env("MARVEK_TEST_FB_HOST");
  p.port = ToIntDef(Env("MARVEK_TEST_FB_PORT"), 0);
  p.user = "SYSDBA";
  p.password = Env("MARVEK_TEST_FB_PASSWORD");
  if (p.server.empty() || p.port == 0 || p.password.empty())
    throw std::runtime_error(
        "the test database server is not set up: run the tests through scripts/test "
        "(MARVEK_TEST_FB_HOST, MARVEK_TEST_FB_PORT, MARVEK_TEST_FB_PASSWORD)");
  return p;
}

void RunUserStatement(soci::session& admin, const std::string& statement) {
  constexpr int kAttempts = 50;
  for (int attempt = 1;; ++attempt) {
    try {
      admin << statement;
      admin.commit();
      return;
    } catch (const soci::soci_error&) {
      try {
        admin.rollback();
      } catch (const soci::soci_error&) {
      }
      if (attempt == kAttempts) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
}

void DropQueryLogin(const ConnectionParams& params) {
  const auto s = OpenSession(params);
  const std::string login = schema::QueryLogin(*s);
  int n = 0;
  *s << "select count(*) from sec$users where sec$user_name = :l", soci::use(login, "l"), soci::into(n);
  s->commit();
  if (n > 0) RunUserStatement(*s, "DROP USER " + login);
}

void DropTestDatabase(const ConnectionParams& params) {
  DropQueryLogin(params);
  DropDatabaseFile(params);
}

TestDatabase::TestDatabase() : params_(ServerAdmin()) {
  params_.database = dir_.File("test.fdb");
  CreateDatabaseFile(params_);
}

TestDatabase::~TestDatabase() {
  try {
    DropTestDatabase(params_);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "could not drop the test database: " << e.what();
  }
}

std::unique_ptr<soci::session> TestDatabase::Open() const { return OpenSession(params_); }

}  // namespace marvek::test

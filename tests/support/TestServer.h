// The Firebird server that the test command starts for a run, and fresh
// databases on it. Its address and the run's SYSDBA password come from the
// environment the test command sets.
#pragma once

#include <memory>
#include <string>

#include "Database.h"
#include "support/TempDir.h"

namespace soci {
class session;
}

namespace marvek::test {

// Administrator parameters of the test server, without a database; fails the
// test when the test command did not set the environment.
ConnectionParams ServerAdmin();

// Logins live in the server's own database, which every test process of the run
// changes: an update conflict there is waited out, not taken for a failure.
void RunUserStatement(soci::session& admin, const std::string& statement);

// Drops the custom queries' login of the database of params (administrator
// parameters) when the server has it: an administrator's upgrade makes one for
// every database.
void DropQueryLogin(const ConnectionParams& params);
// The query login, then the database.
void DropTestDatabase(const ConnectionParams& params);

// A new empty database on the test server in a folder of its own, dropped afterwards.
class TestDatabase {
public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const ConnectionParams& Params() const { return params_; }
  const TempDir& Folder() const { return dir_; }
  std::unique_ptr<soci::session> Open() const;

private:
  TempDir dir_;
  ConnectionParams params_;
};

}  // namespace marvek::test

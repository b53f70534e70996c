// A database with the whole schema and its first rows, for tests that need
// the suite's tables. Building one costs seconds, so each test run builds it
// once (per day of the clock and per build of the schema library) on the
// test server, and every SeededDatabase is a copy of that closed file in a
// folder of its own, dropped afterwards:
//
//   SeededDatabase db;                 // a fresh copy, with today's seed
//   auto session = db.Open();          // as SYSDBA on the test server
//   *session << "select count(*) from Horarios", soci::into(n);
//
// The seed's dates, periods and plans follow the clock at the moment the
// copy was built: a test that sets the clock (SetClock) before creating the
// SeededDatabase gets a seed of that day; with no clock set, a seed of the
// test day (TestToday). Use TestDatabase for an empty one.
#pragma once

#include <memory>
#include <string>

#include "Database.h"
#include "support/TempDir.h"

namespace soci {
class session;
}

namespace marvek::test {

class SeededDatabase {
public:
  SeededDatabase();
  // A copy of the same seed on another server of the test (an OwnFirebird's
  // administrator parameters), as the file at that path of the server.
  SeededDatabase(const ConnectionParams& server, const std::string& path);
  ~SeededDatabase();
  SeededDatabase(const SeededDatabase&) = delete;
  SeededDatabase& operator=(const SeededDatabase&) = delete;

  const ConnectionParams& Params() const { return params_; }
  const TempDir& Folder() const { return dir_; }
  std::unique_ptr<soci::session> Open() const;

private:
  TempDir dir_;
  ConnectionParams params_;
};

}  // namespace marvek::test

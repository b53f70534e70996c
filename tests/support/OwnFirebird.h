// A Firebird server of one test's own on 127.0.0.1 (started by
// scripts/test-firebird in a folder of the test), which the test stops and
// starts again to see what programs do while their database is away.
#pragma once

#include <string>

#include "Database.h"
#include "support/TempDir.h"

namespace marvek::test {

class OwnFirebird {
public:
  OwnFirebird();
  ~OwnFirebird();
  OwnFirebird(const OwnFirebird&) = delete;
  OwnFirebird& operator=(const OwnFirebird&) = delete;

  // Administrator parameters of this server, without a database.
  const ConnectionParams& Admin() const { return admin_; }
  // A database file's path on this server.
  std::string DatabasePath(const std::string& name) const { return dir_.File("fb/db/" + name); }
  // Ends the server process (its clients see their connections break).
  void Stop();
  // Kills the server process at once: no shutdown that lets a late connection through.
  void Cut();
  // Starts it again on the same port with the same databases.
  void Start();

private:
  void Script(const std::string& arguments) const;

  TempDir dir_;
  ConnectionParams admin_;
};

}  // namespace marvek::test

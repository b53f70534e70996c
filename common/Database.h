// The Firebird connection of the suite: parameters from the settings file's
// Firebird section, SOCI sessions over them, and the creation of a new
// database file. The server name "embedded" opens the file with Firebird's
// embedded engine; any other name goes over TCP, where the server checks the
// login.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace soci {
class session;
}

namespace marvek {

class Settings;

class DatabaseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct ConnectionParams {
  static constexpr const char* kEmbedded = "embedded";
  static constexpr int kDefaultPort = 3050;

  std::string server = "localhost";
  std::string database;
  std::string user = "sysdba";
  std::string password;
  std::string role;  // the suite's database role, when the program connects with it
  int port = kDefaultPort;

  bool IsEmbedded() const;
  // "host/port:path", or the bare path on the embedded engine.
  std::string Service() const;
};

// The Firebird section of a settings file; the password is deciphered with
// the installation's password passphrase. A blank database path is the
// default DB/MarvekDB.fdb beside the executable.
// With `plainPassword` the password is taken as it is stored, not deciphered.
ConnectionParams ReadFirebirdSection(const Settings& settings, const std::string& passwordPassphrase,
                                     bool plainPassword = false);
std::string DefaultDatabasePath();

// Opens a session with character set UTF8; throws DatabaseError with the server's message.
std::unique_ptr<soci::session> OpenSession(const ConnectionParams& params);
// Whether the server takes the login and password of params for their
// database: false when it refuses them, DatabaseError for any other failure.
bool LoginAccepted(const ConnectionParams& params);
// Creates an empty database (page size 4096, default character set ISO8859_1, dialect 3).
void CreateDatabaseFile(const ConnectionParams& params);
// Drops a database through the server (or the embedded engine).
void DropDatabaseFile(const ConnectionParams& params);
// For a program that handles SIGTERM itself: the Firebird client's own
// handler would close every connection before the program decides whether
// it ends. A refusal of the client is written to the text log.
void KeepConnectionsOnSignals();
// This Firebird client's engine retries a lock file's status for as long as
// errno reads EINTR, even once the call succeeded; an interrupted call that a
// signal left behind (a logout's SIGTERM waking the window loop) would make
// the next attach or detach spin forever. Attaching and detaching begin here.
void ForgetInterruptedCall();
// The text of a Firebird client status vector.
std::string FirebirdStatusText(const std::intptr_t* status);
// Doubles single quotes for a quoted literal of a statement that takes no parameters.
std::string QuoteLiteral(const std::string& text);

}  // namespace marvek

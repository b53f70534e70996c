// The operators' logins on the database server. The server's user
// statements take no parameters, so a login enters them only after it has
// passed the login checks, and a password only as a quoted literal with its
// quotes doubled. Operators receive the suite's role and nothing else; the
// role reads the rights table but cannot write it, so no operator can raise
// their own rights.
#pragma once

#include <stdexcept>
#include <string>

namespace soci {
class session;
}

namespace marvek::admin {

enum class LoginCheck { Ok, Empty, StartsWithDigit, Invalid, Reserved };

// Letters, digits and the underscore, not starting with a digit, at most 20
// characters, and none of the reserved names (without case).
LoginCheck CheckLogin(const std::string& login);
// The refusal shown for a failed check; empty for Ok.
std::string LoginCheckMessage(LoginCheck check);

// A failed server statement; what() never holds the statement (it may carry a password).
class ServerLoginError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class ServerLogins {
public:
  explicit ServerLogins(soci::session& db) : db_(db) {}

  // The server knows the login (upper-cased).
  bool Exists(const std::string& login);
  void Create(const std::string& login, const std::string& password);
  void SetPassword(const std::string& login, const std::string& password);
  // The suite's role, without admin option; the role keeps no write access to the rights table.
  void GrantSuiteRole(const std::string& login);
  void Drop(const std::string& login);

private:
  void Run(const std::string& statement);
  soci::session& db_;
};

}  // namespace marvek::admin

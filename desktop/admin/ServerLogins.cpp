/*
 * Checks operators' logins and runs the server statements that create, alter, authorise and drop
 * them. Each method that changes a login builds its statement from Identifier, which refuses a bad
 * login before anything is sent, and hands it to Run, which commits or rolls back. Exists only
 * reads and lets database errors reach its caller.
 */
#include "ServerLogins.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <soci/soci.h>

#include "Objects.h"
#include "QueryLogin.h"
#include "Text.h"

namespace marvek::admin {
namespace {

constexpr std::size_t kMaxLogin = 20;  // the width of UsuariosSistema.Login
constexpr std::array<const char*, 6> kReserved = {"user", "sysdba", "admin", "administrador", "normal", "supervisor"};

// Last gate before a login becomes part of a statement. The upper-cased form, such as ANA_1 for
// "ana_1", is also what Exists compares with.
std::string Identifier(const std::string& login) {
  if (CheckLogin(login) != LoginCheck::Ok) throw ServerLoginError("Login inválido: " + login);
  return ToUpperAscii(login);
}

}  // namespace

// The empty test comes first because front() needs a character. The casts to unsigned char are
// required: the character functions are undefined for negative values.
LoginCheck CheckLogin(const std::string& login) {
  if (login.empty()) return LoginCheck::Empty;
  if (std::isdigit(static_cast<unsigned char>(login.front()))) return LoginCheck::StartsWithDigit;
  const bool plain = std::all_of(login.begin(), login.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  });
  if (!plain || login.size() > kMaxLogin) return LoginCheck::Invalid;
  const std::string lower = ToLowerAscii(login);
  // Compared in lower case, so "Admin" is refused like "admin".
  for (const char* r : kReserved)
    if (lower == r) return LoginCheck::Reserved;
  // The logins of the custom queries are the databases', not operators'.
  if (lower.rfind(ToLowerAscii(schema::kQueryLoginPrefix), 0) == 0) return LoginCheck::Reserved;
  return LoginCheck::Ok;
}

std::string LoginCheckMessage(LoginCheck check) {
  switch (check) {
    case LoginCheck::Empty: return "Para registrar un nuevo Usuario defina un Login";
    case LoginCheck::StartsWithDigit: return "El Login no puede iniciar con un número, login inválido";
    case LoginCheck::Invalid: return "Login inválido";
    case LoginCheck::Reserved: return "Este Login esta reservado";
    case LoginCheck::Ok: break;
  }
  return {};
}

// Commits each statement on its own. A failing rollback is swallowed so that the caller still gets
// the first error.
void ServerLogins::Run(const std::string& statement) {
  try {
    db_ << statement;
    db_.commit();
  } catch (const soci::soci_error& e) {
    try {
      db_.rollback();
    } catch (const std::exception&) {
    }
    // The plain server message: the library's context would quote the statement.
    throw ServerLoginError(e.get_error_message());
  }
}

bool ServerLogins::Exists(const std::string& login) {
  int n = 0;
  const std::string upper = ToUpperAscii(Trim(login));
  db_ << "Select count(*) From SEC$USERS Where SEC$USER_NAME = :Login", soci::use(upper, "Login"), soci::into(n);
  // Ends the transaction the read opened.
  db_.commit();
  return n > 0;
}

void ServerLogins::Create(const std::string& login, const std::string& password) {
  Run("CREATE USER " + Identifier(login) + " PASSWORD " + QuotedLiteral(password));
}

void ServerLogins::SetPassword(const std::string& login, const std::string& password) {
  Run("ALTER USER " + Identifier(login) + " PASSWORD " + QuotedLiteral(password));
}

// Three separately committed statements: if one fails, the earlier ones stay in force and the
// later ones do not run.
void ServerLogins::GrantSuiteRole(const std::string& login) {
  const std::string role = schema::kSuiteRole;
  Run("GRANT " + role + " TO USER " + Identifier(login));
  // The custom queries connect with the read-only role.
  Run("GRANT " + std::string(schema::kQueryRole) + " TO USER " + Identifier(login));
  // Databases made before the role lost it may still let it write the rights table.
  Run("REVOKE INSERT, UPDATE, DELETE, REFERENCES ON UsuariosSistema FROM ROLE " + role);
}

void ServerLogins::Drop(const std::string& login) { Run("DROP USER " + Identifier(login)); }

}  // namespace marvek::admin

#include "QuietClose.h"

#include <ibase.h>
#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include "Bitacora.h"
#include "Database.h"

#include <mutex>
#include <string>
#include <vector>

namespace marvek {

void CloseStatementQuietly(soci::session& session, soci::statement& statement) noexcept {
  try {
    statement.clean_up();
  } catch (...) {
    // The server can't be told; its side of the statement went with the connection.
    try {
      if (session.get_backend_name() == "firebird" && statement.get_backend() != nullptr)
        static_cast<soci::firebird_statement_backend*>(statement.get_backend())->stmtp_ = 0;
    } catch (...) {
    }
  }
}

void CloseBlobQuietly(soci::session& session, soci::blob& blob) noexcept {
  try {
    if (session.get_backend_name() != "firebird" || blob.get_backend() == nullptr) return;
    auto* fb = static_cast<soci::firebird_blob_backend*>(blob.get_backend());
    if (fb->bhp_ == 0) return;
    ISC_STATUS status[20] = {};
    isc_close_blob(status, &fb->bhp_);
    fb->bhp_ = 0;
  } catch (...) {
  }
}

namespace {

// Sessions closed by hand. SOCI's Firebird session detaches again in its
// destructor, and throws there once the handle is closed or the server is
// gone; so a closed session object is kept here, reachable, and never destroyed.
void Keep(soci::session* session) {
  static std::mutex mutex;
  static auto* kept = new std::vector<soci::session*>();
  std::lock_guard<std::mutex> lock(mutex);
  kept->push_back(session);
}

}  // namespace

void CloseSessionQuietly(std::unique_ptr<soci::session> session) noexcept {
  if (!session) return;
  ForgetInterruptedCall();
  try {
    if (session->get_backend_name() != "firebird") {
      session.reset();
      return;
    }
    try {
      session->rollback();
    } catch (...) {
      // The connection is gone; the server drops the transaction with it.
    }
    auto* fb = static_cast<soci::firebird_session_backend*>(session->get_backend());
    ISC_STATUS status[20] = {};
    if (fb != nullptr && fb->dbhp_ != 0) isc_detach_database(status, &fb->dbhp_);
  } catch (...) {
  }
  Keep(session.release());
}

namespace {

// Asks the server something small over the session's own attachment; says
// why when it can't answer.
bool ServerAnswers(soci::firebird_session_backend& fb, std::string& why) {
  ISC_STATUS status[20] = {};
  const char items[] = {isc_info_attachment_id, isc_info_end};
  char answer[32] = {};
  if (isc_database_info(status, &fb.dbhp_, sizeof items, items, sizeof answer, answer) == 0) return true;
  const ISC_STATUS* vector = status;
  char text[512];
  while (fb_interpret(text, sizeof text, &vector) > 0) why += (why.empty() ? "" : "; ") + std::string(text);
  return false;
}

}  // namespace

void SessionCloser::operator()(soci::session* raw) const noexcept {
  ForgetInterruptedCall();
  std::unique_ptr<soci::session> session(raw);
  std::string why;
  try {
    auto* fb = session->get_backend_name() == "firebird"
                   ? static_cast<soci::firebird_session_backend*>(session->get_backend())
                   : nullptr;
    if (fb == nullptr || fb->dbhp_ == 0 || ServerAnswers(*fb, why)) return;
  } catch (...) {
    why = "la sesión no pudo consultarse";
  }
  RegistraError("Base de datos", "Se perdió la conexión con la base de datos; la sesión se cierra sin el servidor",
                why);
  CloseSessionQuietly(std::move(session));
}

}  // namespace marvek

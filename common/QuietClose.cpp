#include "QuietClose.h"

#include <ibase.h>
#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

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

void CloseSessionQuietly(std::unique_ptr<soci::session> session) noexcept {
  if (!session) return;
  try {
    session->rollback();
  } catch (...) {
    // Its destructor would try to commit that transaction again and throw.
    (void)session.release();
    return;
  }
  session.reset();
}

}  // namespace marvek

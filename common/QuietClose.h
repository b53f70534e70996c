// Closing what a lost connection left behind. The Firebird back end of SOCI
// frees a statement and detaches a session in their destructors and throws
// there when the server is gone, which ends the process; these close them
// first and forget the server's handle when the server can't be told.
#pragma once

#include <memory>

namespace soci {
class blob;
class session;
class statement;
}  // namespace soci

namespace marvek {

// Frees the statement's server handle; once freed (or forgotten) the
// statement's destructor has nothing left that can fail.
void CloseStatementQuietly(soci::session& session, soci::statement& statement) noexcept;
// The same for a blob: its destructor closes the blob on the server.
void CloseBlobQuietly(soci::session& session, soci::blob& blob) noexcept;

// Rolls the session's transaction back and detaches it from the database,
// whether or not the server is still there; the session object itself is
// kept, never destroyed (its destructor would detach again and throw).
void CloseSessionQuietly(std::unique_ptr<soci::session> session) noexcept;

// Owns a session that a program keeps open for long: closed the plain way
// while its server answers, quietly (and noted in the text log) once it
// doesn't, so a database lost before the program closes can't end it.
struct SessionCloser {
  SessionCloser() = default;
  // Lets an OwnedSession take what OpenSession returns.
  SessionCloser(std::default_delete<soci::session>) noexcept {}
  void operator()(soci::session* session) const noexcept;
};
using OwnedSession = std::unique_ptr<soci::session, SessionCloser>;

inline void CloseQuietly(soci::session& session, soci::statement& statement) noexcept {
  CloseStatementQuietly(session, statement);
}
inline void CloseQuietly(soci::session& session, soci::blob& blob) noexcept { CloseBlobQuietly(session, blob); }

// Holds a statement or blob of a block and closes it quietly when the block ends.
template <class Handle>
class Quietly {
public:
  Quietly(soci::session& session, Handle& handle) : session_(session), handle_(handle) {}
  ~Quietly() { CloseQuietly(session_, handle_); }
  Quietly(const Quietly&) = delete;
  Quietly& operator=(const Quietly&) = delete;

private:
  soci::session& session_;
  Handle& handle_;
};
using QuietStatement = Quietly<soci::statement>;
using QuietBlob = Quietly<soci::blob>;

}  // namespace marvek

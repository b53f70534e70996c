// The one pool of database connections of the push server, shared by every
// task. Creating it opens nothing: a connection is opened when a statement
// first needs one and kept for reuse afterwards, so wrong settings show only
// as the error of a statement.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "Database.h"
#include "SentenciasPreparadas.h"

namespace soci {
class session;
}

namespace marvek::push {

class ConnectionPool {
public:
  // Idle connections beyond this many are closed when they come back.
  static constexpr std::size_t kMaxIdle = 16;

  explicit ConnectionPool(ConnectionParams params);
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // An open connection with the statements prepared on it; they stay
  // prepared while the connection waits in the pool.
  struct Conexion {
    explicit Conexion(std::unique_ptr<soci::session> s) : session(std::move(s)), sentencias(*session) {}
    std::unique_ptr<soci::session> session;
    SentenciasPreparadas sentencias;
  };

  // A connection for one statement; it goes back to the pool when the lease
  // ends, unless Discard() was called (a failed statement may have left it broken).
  class Lease {
  public:
    Lease(ConnectionPool& pool, std::unique_ptr<Conexion> conexion);
    ~Lease();
    Lease(Lease&&) = default;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;

    soci::session& Session() { return *conexion_->session; }
    SentenciasPreparadas& Sentencias() { return conexion_->sentencias; }
    void Discard() { discard_ = true; }

  private:
    ConnectionPool& pool_;
    std::unique_ptr<Conexion> conexion_;
    bool discard_ = false;
  };

  // Throws DatabaseError when no connection can be opened.
  Lease Borrow();
  std::size_t IdleCount() const;

private:
  void GiveBack(std::unique_ptr<Conexion> conexion);

  const ConnectionParams params_;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Conexion>> idle_;
};

}  // namespace marvek::push

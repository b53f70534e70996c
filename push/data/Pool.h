// The one pool of database connections of the push server, shared by every
// task. Creating it opens nothing: a connection is opened when a statement
// first needs one and kept for reuse afterwards, so wrong settings show only
// as the error of a statement. While the database can't be reached, new
// connections are tried at growing intervals (up to kMaxBackoff) and every
// borrow in between fails at once; the text log says so once a minute, with
// the count of the requests refused meanwhile, which log nothing of their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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
  static constexpr std::chrono::milliseconds kFirstBackoff{250};
  static constexpr std::chrono::milliseconds kMaxBackoff{5000};
  static constexpr std::chrono::seconds kUnreachableLogEvery{60};

  explicit ConnectionPool(ConnectionParams params);
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // An open connection with the statements prepared on it; they stay
  // prepared while the connection waits in the pool.
  struct Conexion {
    explicit Conexion(std::unique_ptr<soci::session> s);
    // The statements first, then the session, so that a lost connection ends quietly.
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;
    std::unique_ptr<soci::session> session;
    std::unique_ptr<SentenciasPreparadas> sentencias;
  };

  // A connection for one statement; it goes back to the pool when the lease
  // ends, unless Discard() was called (a failed statement may have left it
  // broken) or Lost() (the connection is gone, and the idle ones with it).
  class Lease {
  public:
    Lease(ConnectionPool& pool, std::unique_ptr<Conexion> conexion, bool reused);
    ~Lease();
    Lease(Lease&&) = default;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;

    soci::session& Session() { return *conexion_->session; }
    SentenciasPreparadas& Sentencias() { return *conexion_->sentencias; }
    void Discard() { discard_ = true; }
    void Lost();
    // Whether the connection waited in the pool before (and may have gone stale there).
    bool Reused() const { return reused_; }

  private:
    ConnectionPool& pool_;
    std::unique_ptr<Conexion> conexion_;
    bool discard_ = false;
    bool reused_ = false;
  };

  // Throws DatabaseError when no connection can be opened.
  Lease Borrow();
  std::size_t IdleCount() const;

  // Whether the last attempt to open a connection failed: the database is away.
  bool Ausente() const;
  // A request refused because the database is away; counted for the once-a-minute line instead of logged.
  void CuentaRechazo();

private:
  using Clock = std::chrono::steady_clock;
  void GiveBack(std::unique_ptr<Conexion> conexion);
  void DropIdle();
  Lease Open();
  // Called with the lock held: whether a new connection may be tried now.
  bool MayTry(Clock::time_point now);
  void Opened();
  void OpenFailed(const std::string& error);

  const ConnectionParams params_;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Conexion>> idle_;
  int failures_ = 0;  // connection attempts failed in a row
  Clock::time_point nextTry_{};
  std::string lastError_;
  std::optional<Clock::time_point> lastLogged_;
  long long rechazos_ = 0;  // requests refused since the last line of the log about the outage
};

}  // namespace marvek::push

#include "data/Pool.h"

#include <soci/soci.h>

#include <algorithm>
#include <utility>

#include "QuietClose.h"
#include "tools/Bitacora.h"

namespace marvek::push {

ConnectionPool::Conexion::Conexion(std::unique_ptr<soci::session> s)
    : session(std::move(s)), sentencias(std::make_unique<SentenciasPreparadas>(*session)) {}

ConnectionPool::Conexion::~Conexion() {
  sentencias.reset();
  CloseSessionQuietly(std::move(session));
}

ConnectionPool::ConnectionPool(ConnectionParams params) : params_(std::move(params)) {}

ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<Conexion> conexion, bool reused)
    : pool_(pool), conexion_(std::move(conexion)), reused_(reused) {}

ConnectionPool::Lease::~Lease() {
  if (conexion_ && !discard_) pool_.GiveBack(std::move(conexion_));
}

void ConnectionPool::Lease::Lost() {
  discard_ = true;
  pool_.DropIdle();
}

ConnectionPool::Lease ConnectionPool::Borrow() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      auto conexion = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(conexion), true);
    }
    if (!MayTry(Clock::now())) throw DatabaseError(lastError_);
  }
  return Open();
}

ConnectionPool::Lease ConnectionPool::Open() {
  try {
    auto conexion = std::make_unique<Conexion>(OpenSession(params_));
    Opened();
    return Lease(*this, std::move(conexion), false);
  } catch (const std::exception& e) {
    OpenFailed(e.what());
    throw;
  }
}

bool ConnectionPool::MayTry(Clock::time_point now) {
  if (failures_ == 0) return true;
  if (now < nextTry_) return false;
  // One attempt at a time while the database is away; the others fail at once.
  const auto backoff = std::min<Clock::duration>(kFirstBackoff * (1LL << std::min(failures_, 8)), kMaxBackoff);
  nextTry_ = now + backoff;
  return true;
}

namespace {

std::string Rechazadas(long long n) {
  return std::to_string(n) + (n == 1 ? " petición rechazada" : " peticiones rechazadas");
}

}  // namespace

void ConnectionPool::Opened() {
  long long rechazos = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failures_ > 0) rechazos = rechazos_;
    failures_ = 0;
    rechazos_ = 0;
    lastLogged_.reset();
  }
  if (rechazos > 0) Bitacora("La base de datos responde de nuevo; " + Rechazadas(rechazos) + " desde el último aviso");
}

void ConnectionPool::OpenFailed(const std::string& error) {
  bool log = false;
  long long rechazos = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const Clock::time_point now = Clock::now();
    if (failures_ == 0) nextTry_ = now + kFirstBackoff;
    ++failures_;
    lastError_ = error;
    log = !lastLogged_ || now - *lastLogged_ >= kUnreachableLogEvery;
    if (log) {
      lastLogged_ = now;
      rechazos = std::exchange(rechazos_, 0);
    }
  }
  if (!log) return;
  Bitacora("No se puede conectar con la base de datos: " + error);
  if (rechazos > 0) Bitacora("Sin base de datos: " + Rechazadas(rechazos) + " en el último minuto");
}

bool ConnectionPool::Ausente() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_ > 0;
}

void ConnectionPool::CuentaRechazo() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++rechazos_;
}

void ConnectionPool::GiveBack(std::unique_ptr<Conexion> conexion) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (idle_.size() < kMaxIdle) idle_.push_back(std::move(conexion));
}

void ConnectionPool::DropIdle() {
  std::vector<std::unique_ptr<Conexion>> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    gone.swap(idle_);
  }
}

std::size_t ConnectionPool::IdleCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return idle_.size();
}

}  // namespace marvek::push

#include "data/Pool.h"

#include <soci/soci.h>

namespace marvek::push {

ConnectionPool::ConnectionPool(ConnectionParams params) : params_(std::move(params)) {}

ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<Conexion> conexion)
    : pool_(pool), conexion_(std::move(conexion)) {}

ConnectionPool::Lease::~Lease() {
  if (conexion_ && !discard_) pool_.GiveBack(std::move(conexion_));
}

ConnectionPool::Lease ConnectionPool::Borrow() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      auto conexion = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(conexion));
    }
  }
  return Lease(*this, std::make_unique<Conexion>(OpenSession(params_)));
}

void ConnectionPool::GiveBack(std::unique_ptr<Conexion> conexion) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (idle_.size() < kMaxIdle) idle_.push_back(std::move(conexion));
}

std::size_t ConnectionPool::IdleCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return idle_.size();
}

}  // namespace marvek::push

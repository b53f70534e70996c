/*
 * Runs a polling loop on its own thread and hands each result to the window thread through the
 * backend's queue. Shared is owned jointly with the queued calls, so they can still check alive
 * after the watch is gone.
 */
#include "ServerWatch.h"

#include "ServerControl.h"
#include "ui/Backend.h"

namespace marvek::push::manager {

ServerWatch::ServerWatch(std::function<void(bool running)> seen, std::chrono::milliseconds interval)
    : shared_(std::make_shared<Shared>()), interval_(interval) {
  shared_->seen = std::move(seen);
  thread_ = std::thread([this] { Run(); });
}

ServerWatch::~ServerWatch() {
  shared_->alive = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ServerWatch::Run() {
  std::unique_lock lock(mutex_);
  // Waits one interval between rounds; only a stop ends the loop, and it wakes the wait at once.
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    const int port = port_;
    // One answer at a time: a window busy in a box or a start gets no queue of them.
    if (port <= 0 || shared_->pending) continue;
    // Released during the request, which can take seconds.
    lock.unlock();
    const bool running = ServerRunning(port);
    lock.lock();
    ui::Backend* backend = ui::CurrentBackendOrNull();
    if (stopping_ || !backend) continue;
    shared_->pending = true;
    backend->Post([shared = shared_, running] {
      if (shared->alive) shared->seen(running);
      shared->pending = false;
    });
  }
}

}  // namespace marvek::push::manager

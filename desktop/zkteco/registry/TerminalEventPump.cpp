#include "TerminalEventPump.h"

#include "ui/Backend.h"

namespace marvek::zkteco {

TerminalEventPump::TerminalEventPump(std::function<void()> poll, std::chrono::milliseconds interval)
    : shared_(std::make_shared<Shared>()), interval_(interval) {
  shared_->poll = std::move(poll);
  thread_ = std::thread([this] { Tick(); });
}

TerminalEventPump::~TerminalEventPump() {
  shared_->alive = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TerminalEventPump::Tick() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    if (shared_->pending.exchange(true)) continue;  // the last poll has not run yet
    ui::Backend* backend = ui::CurrentBackendOrNull();
    if (!backend) {
      shared_->pending = false;
      continue;
    }
    // Cleared only after the poll: a box that a handler shows runs a nested
    // loop, and the terminal's events must not be delivered inside it.
    backend->Post([shared = shared_] {
      if (shared->alive) shared->poll();
      shared->pending = false;
    });
  }
}

}  // namespace marvek::zkteco

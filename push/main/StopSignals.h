// SIGINT and SIGTERM as a request to stop. The database client library
// installs handlers of its own for both, which detach every connection and
// leave the process running; so the two are blocked in the thread that
// constructs this (and in every thread started after it, which inherit the
// mask) and taken by one waiting thread of their own instead.
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace marvek::push {

class StopSignals {
public:
  // onStop runs once, on the waiting thread, when the first of them arrives.
  explicit StopSignals(std::function<void()> onStop);
  // Ends the waiting thread; onStop no longer runs.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

private:
  sigset_t set_;
  std::atomic<bool> ending_{false};
  std::thread waiter_;
};

}  // namespace marvek::push

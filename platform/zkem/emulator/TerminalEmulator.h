// An emulated terminal that speaks the terminals' protocol on a loopback
// address: it listens on the address and port of its state (port 0 takes an
// ephemeral one), serves each client connection on a thread of its own and
// keeps its state behind a lock for tests to read and change.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "TerminalState.h"

namespace marvek::zkem::emulator {

class TerminalEmulator {
public:
  explicit TerminalEmulator(TerminalState state);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // Throws std::runtime_error when the address cannot be bound.
  void Start();
  void Stop();
  int Port() const { return port_; }
  const std::string& Address() const { return address_; }

  // Runs fn on the state under the lock.
  template <typename Fn>
  auto With(Fn&& fn) {
    std::lock_guard lock(mutex_);
    return fn(state_);
  }
  TerminalState Snapshot() {
    std::lock_guard lock(mutex_);
    return state_;
  }

private:
  class Connection;
  void AcceptLoop();
  void Serve(int fd);
  // The UDP side: one conversation per client address, on one thread.
  void DatagramLoop();

  std::mutex mutex_;
  TerminalState state_;
  std::string address_;
  int port_ = 0;
  int listenFd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  int udpFd_ = -1;
  std::thread udpThread_;
  std::mutex connectionsMutex_;
  struct ConnectionThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  // Finished connections are joined as new ones arrive, so a long-running
  // emulator does not pile up threads.
  void ReapFinished();
  std::list<ConnectionThread> connectionThreads_;
  std::set<int> openFds_;
  std::atomic<std::uint16_t> nextSession_{0x1234};
};

}  // namespace marvek::zkem::emulator

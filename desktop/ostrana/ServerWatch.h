// Keeps the manager's window true to the push server while it is open: a
// thread of its own asks the status route at a fixed interval (so a slow
// answer never holds the window) and posts each answer to the window thread.
// Destroyed on the window thread; an answer still queued then does nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace marvek::push::manager {

class ServerWatch {
public:
  // `seen` runs on the window thread with whether the server at the port runs.
  ServerWatch(std::function<void(bool running)> seen, std::chrono::milliseconds interval);
  ~ServerWatch();
  ServerWatch(const ServerWatch&) = delete;
  ServerWatch& operator=(const ServerWatch&) = delete;

  // The port asked from the next round on; 0 asks nothing.
  void SetPort(int port) { port_ = port; }

private:
  struct Shared {
    std::function<void(bool)> seen;
    std::atomic<bool> alive{true};
    std::atomic<bool> pending{false};
  };
  void Run();

  std::shared_ptr<Shared> shared_;
  std::chrono::milliseconds interval_;
  std::atomic<int> port_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace marvek::push::manager

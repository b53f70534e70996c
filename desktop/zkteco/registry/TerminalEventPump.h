// Lets a connected terminal's events reach the window while it idles: a
// ticker thread posts a poll to the window thread at a fixed interval (one
// at a time), and the poll itself runs on the window thread, so the terminal
// connection is only ever touched there. Destroyed on the window thread; a
// poll still queued then does nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace marvek::zkteco {

class TerminalEventPump {
public:
  TerminalEventPump(std::function<void()> poll, std::chrono::milliseconds interval);
  ~TerminalEventPump();
  TerminalEventPump(const TerminalEventPump&) = delete;
  TerminalEventPump& operator=(const TerminalEventPump&) = delete;

private:
  struct Shared {
    std::function<void()> poll;
    std::atomic<bool> alive{true};
    std::atomic<bool> pending{false};
  };
  void Tick();

  std::shared_ptr<Shared> shared_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace marvek::zkteco

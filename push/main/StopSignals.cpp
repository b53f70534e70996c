#include "main/StopSignals.h"

#include <pthread.h>

namespace marvek::push {

StopSignals::StopSignals(std::function<void()> onStop) {
  sigemptyset(&set_);
  sigaddset(&set_, SIGINT);
  sigaddset(&set_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set_, nullptr);
  waiter_ = std::thread([this, onStop = std::move(onStop)] {
    int signal = 0;
    while (sigwait(&set_, &signal) != 0) {
    }
    if (!ending_) onStop();
  });
}

StopSignals::~StopSignals() {
  ending_ = true;
  // The waiting thread has taken a signal already, or takes this one.
  pthread_kill(waiter_.native_handle(), SIGTERM);
  waiter_.join();
}

}  // namespace marvek::push

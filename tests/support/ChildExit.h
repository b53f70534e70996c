// How a child process a test started ended, waited for a bounded time.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace marvek::test {

// The child's exit status; -3 when a signal ended it; -1 when it still ran after five seconds (it is then
// killed and reaped).
inline int WaitForExit(pid_t pid) {
  using namespace std::chrono_literals;
  for (int i = 0; i < 100; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    std::this_thread::sleep_for(50ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace marvek::test

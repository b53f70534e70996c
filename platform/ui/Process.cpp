#include "Process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace marvek::ui {
namespace {

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Runs in the grandchild: only async-signal-safe calls until exec.
[[noreturn]] void ExecOrReport(char* const argv[], int channelRead, int channelFd, int statusFd, const char* workFolder,
                               int errorWrite) {
  if ((workFolder && ::chdir(workFolder) != 0) || (errorWrite >= 0 && ::dup2(errorWrite, STDERR_FILENO) < 0)) {
    const int error = errno;
    [[maybe_unused]] ssize_t n = ::write(statusFd, &error, sizeof error);
    ::_exit(127);
  }
  if (channelRead >= 0) {
    // dup2 leaves the new descriptor open across exec; the same number needs the flag cleared.
    const bool ok = channelRead == channelFd ? ::fcntl(channelRead, F_SETFD, 0) == 0
                                             : ::dup2(channelRead, channelFd) >= 0;
    if (!ok) {
      const int error = errno;
      [[maybe_unused]] ssize_t n = ::write(statusFd, &error, sizeof error);
      ::_exit(127);
    }
  }
  ::execvp(argv[0], argv);
  const int error = errno;
  [[maybe_unused]] ssize_t n = ::write(statusFd, &error, sizeof error);
  ::_exit(127);
}

// Double fork: the grandchild runs the program and is adopted by init, so
// nothing is left to reap; a close-on-exec pipe tells whether exec worked.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments, int channelFd,
           const std::string* bytes, const std::string* workFolder = nullptr, int* errorRead = nullptr) {
  if (program.empty()) return false;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int status[2] = {-1, -1};
  int channel[2] = {-1, -1};
  if (::pipe2(status, O_CLOEXEC) != 0) return false;
  int error[2] = {-1, -1};
  if ((bytes && ::pipe2(channel, O_CLOEXEC) != 0) || (errorRead && ::pipe2(error, O_CLOEXEC) != 0)) {
    for (int* fd : {&status[0], &status[1], &channel[0], &channel[1]}) CloseFd(*fd);
    return false;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(status[0]);
    if (channel[1] >= 0) ::close(channel[1]);
    if (error[0] >= 0) ::close(error[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0)
      ExecOrReport(argv.data(), channel[0], channelFd, status[1], workFolder ? workFolder->c_str() : nullptr, error[1]);
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  CloseFd(status[1]);
  CloseFd(channel[0]);
  CloseFd(error[1]);
  bool started = false;
  if (child > 0) {
    int exit = 0;
    while (::waitpid(child, &exit, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t n;
    while ((n = ::read(status[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    started = WIFEXITED(exit) && WEXITSTATUS(exit) == 0 && n == 0;
  }
  if (bytes && started) WriteAll(channel[1], *bytes);
  CloseFd(channel[1]);
  CloseFd(status[0]);
  if (errorRead) {
    if (!started) CloseFd(error[0]);
    *errorRead = error[0];
  }
  return started;
}

}  // namespace

bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments) {
  return Spawn(program, arguments, -1, nullptr);
}

bool SpawnDetachedWithChannel(const std::string& program, const std::vector<std::string>& arguments, int channelFd,
                              const std::string& bytes) {
  return Spawn(program, arguments, channelFd, &bytes);
}

bool SpawnDetachedWithChannelIn(const std::string& workFolder, const std::string& program,
                                const std::vector<std::string>& arguments, int channelFd, const std::string& bytes,
                                int* errorRead) {
  return Spawn(program, arguments, channelFd, &bytes, &workFolder, errorRead);
}

}  // namespace marvek::ui

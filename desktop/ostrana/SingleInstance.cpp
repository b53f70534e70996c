/*
 * Uses the bind of a per-user socket name as the test for being first. The winner listens on a
 * thread that waits in poll for a connection or for a byte in the wake pipe; a later copy connects
 * once and gives up. The destructor uses that pipe to end the thread before it closes the
 * descriptors.
 */
#include "SingleInstance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace marvek::push::manager {
namespace {

// An abstract socket: nothing on disk to clean up when a copy dies.
sockaddr_un Address(const std::string& name, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const char* instance = std::getenv("MARVEK_INSTANCE");
  const std::string copy = instance && *instance ? name + "-" + instance : name;
  const std::string path = "marvek-" + copy + "-" + std::to_string(::getuid());
  // The name starts at the second byte, because a leading zero byte is what makes the address
  // abstract. Longer names are cut to fit.
  std::memcpy(address.sun_path + 1, path.data(), std::min(path.size(), sizeof address.sun_path - 2));
  // Every byte within the length belongs to an abstract name, so it covers the zero byte and the
  // name but not the unused rest.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + std::min(path.size(), sizeof address.sun_path - 2));
  return address;
}

}  // namespace

SingleInstance::SingleInstance(const std::string& name, std::function<void()> onAnotherStart)
    : onAnotherStart_(std::move(onAnotherStart)) {
  socklen_t length = 0;
  const sockaddr_un address = Address(name, length);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    // Another copy holds the name: tell it so that it shows itself.
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer >= 0) {
      // The connection itself is the message; no data follows.
      [[maybe_unused]] int ignored = ::connect(peer, reinterpret_cast<const sockaddr*>(&address), length);
      ::close(peer);
    }
    return;
  }
  // Set only once the socket listens, as First() reads it.
  fd_ = fd;
  if (::pipe2(wake_, O_CLOEXEC) != 0) return;
  listener_ = std::thread([this] { Listen(); });
}

SingleInstance::~SingleInstance() {
  if (wake_[1] >= 0) {
    [[maybe_unused]] ssize_t n = ::write(wake_[1], "x", 1);
  }
  if (listener_.joinable()) listener_.join();
  for (int fd : {fd_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

void SingleInstance::Listen() {
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before the accept, so a stop wins over a copy that connects at the same moment.
    if (fds[1].revents) return;
    const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) continue;
    ::close(peer);
    if (onAnotherStart_) onAnotherStart_();
  }
}

}  // namespace marvek::push::manager

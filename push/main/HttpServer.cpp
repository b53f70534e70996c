#include "main/HttpServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "main/BatchGate.h"
#include "tools/Address.h"
#include "tools/Bitacora.h"
#include "tools/Recorte.h"

namespace marvek::push {
namespace {

static_assert(kMaxBatchesAtOnce < kConnectionWorkers, "batch uploads must leave workers to the other requests");

using Clock = std::chrono::steady_clock;

// The address and port of a socket's end, as httplib reports them.
void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// A system call again while a signal interrupts it.
template <class Call>
auto Retry(Call call) {
  auto n = call();
  while (n < 0 && errno == EINTR) n = call();
  return n;
}

// A connection's socket whose reads end at a deadline: each read waits at
// most the read time-out, and never beyond the deadline.
class DeadlineStream : public httplib::Stream {
public:
  DeadlineStream(int fd, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout)
      : fd_(fd), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

  void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }

  bool is_readable() const override {
    if (next_ < end_) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    if (left.count() <= 0) return false;
    return Wait(POLLIN, std::min(left, readTimeout_));
  }
  bool is_writable() const override { return Wait(POLLOUT, writeTimeout_); }

  ssize_t read(char* ptr, size_t size) override {
    if (next_ == end_) {
      if (!is_readable()) return -1;
      const ssize_t n = Retry([&] { return ::recv(fd_, buffer_, sizeof buffer_, 0); });
      if (n <= 0) return n;
      next_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const std::size_t n = std::min(size, end_ - next_);
    std::memcpy(ptr, buffer_ + next_, n);
    next_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    return Retry([&] { return ::send(fd_, ptr, size, MSG_NOSIGNAL); });
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(::getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(::getsockname, ip, port); }
  socket_t socket() const override { return fd_; }

private:
  bool Wait(short events, std::chrono::milliseconds timeout) const {
    pollfd p{fd_, events, 0};
    const int n = Retry([&] { return ::poll(&p, 1, static_cast<int>(timeout.count())); });
    return n > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
  }
  void Address(int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (query(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressOf(address, ip, port);
  }

  int fd_;
  std::chrono::milliseconds readTimeout_, writeTimeout_;
  Clock::time_point deadline_ = Clock::now();
  char buffer_[4096];
  std::size_t next_ = 0, end_ = 0;
};

template <class Rep, class Period>
std::chrono::milliseconds Millis(std::chrono::duration<Rep, Period> d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d);
}

// The connection this worker serves, for ClientGone.
thread_local socket_t tConnection = INVALID_SOCKET;

struct ServingConnection {
  explicit ServingConnection(socket_t sock) { tConnection = sock; }
  ~ServingConnection() { tConnection = INVALID_SOCKET; }
};

}  // namespace

bool ClientGone() {
  if (tConnection == INVALID_SOCKET) return false;
  pollfd p{tConnection, POLLIN | POLLRDHUP, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
  // Readable: the next request already (still here), or the end of the stream.
  char byte = 0;
  return ::recv(tConnection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void LogIfTooLarge(const httplib::Request& req, const httplib::Response& res) {
  if (res.status != 413) return;
  const std::string length = req.get_header_value("Content-Length");
  Bitacora("Petición rechazada por el tamaño de su contenido: " + req.method + " " + Recorta(req.path) + " de " +
           req.remote_addr + (length.empty() ? std::string() : ", " + Recorta(length, 20) + " bytes") +
           "; el máximo es " + std::to_string(kMaxBody) + " bytes");
}

AdmsHttpServer::AdmsHttpServer() {
  new_task_queue = [] { return new httplib::ThreadPool(kConnectionWorkers); };
  set_payload_max_length(kMaxBody);
}

std::string AdmsHttpServer::BindToPort(const std::string& host, int port) {
  errno = 0;
  // listen on a listening socket only changes the length of its queue.
  if (bind_to_port(host, port) && ::listen(svr_sock_, SOMAXCONN) == 0) return {};
  switch (const int error = errno) {
    case EADDRINUSE: return "el puerto ya está en uso";
    case EACCES: return "no hay permiso para usar el puerto";
    case 0: return "no se pudo abrir el puerto";
    default: return std::strerror(error);
  }
}

bool AdmsHttpServer::process_and_close_socket(socket_t sock) {
  const ServingConnection serving(sock);
  DeadlineStream stream(sock, Millis(std::chrono::seconds(read_timeout_sec_) + std::chrono::microseconds(read_timeout_usec_)),
                        Millis(std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_)));
  bool ok = false;
  // Between requests the connection waits idle for at most the keep-alive
  // time-out, looking every 100 ms whether the server is stopping.
  const auto idleUntil = [&] { return Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_); };
  for (std::size_t count = keep_alive_max_count_; count > 0 && svr_sock_ != INVALID_SOCKET; --count) {
    bool readable = false;
    for (const auto until = idleUntil(); !readable && svr_sock_ != INVALID_SOCKET && Clock::now() < until;) {
      stream.SetDeadline(std::min(until, Clock::now() + std::chrono::milliseconds(100)));
      readable = stream.is_readable();
    }
    if (!readable) break;
    stream.SetDeadline(Clock::now() + kHeaderDeadline);
    bool closed = false;
    ok = process_request(stream, count == 1, closed,
                         [&](httplib::Request&) { stream.SetDeadline(Clock::now() + kBodyDeadline); });
    if (!ok || closed) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace marvek::push

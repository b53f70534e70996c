/*
 * Opens IPv4 stream and datagram sockets and moves whole packets over them. The sockets opened
 * here are non-blocking: a stream call that cannot go on waits in poll for what is left of its
 * time. An fd_ of -1 means closed, and opening starts by closing what was there. datagram_ picks
 * the wire form: WireBytes and ReceivePacket add or expect the frame only without it, and SendAll
 * sends in one piece with it.
 */
#include "TcpLink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace marvek::zkem {

namespace {

using Clock = std::chrono::steady_clock;

// Stops at zero because poll takes a negative time-out as a wait without end; a deadline already
// passed still gets one immediate check.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

bool ResolveIpv4(const std::string& address, sockaddr_in& out) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  if (inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  // The hints ask for IPv4 alone, so the cast holds; only the first address found is used.
  out.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

}  // namespace

TcpLink::~TcpLink() { Close(); }

// The members start at their defaults, so the Close inside the assignment finds fd_ at -1 and does
// nothing.
TcpLink::TcpLink(TcpLink&& other) noexcept { *this = std::move(other); }

TcpLink& TcpLink::operator=(TcpLink&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    owned_ = other.owned_;
    datagram_ = other.datagram_;
    hasPeer_ = other.hasPeer_;
    peer_ = other.peer_;
    // Without this the source's destructor would close the socket that this link now holds.
    other.fd_ = -1;
  }
  return *this;
}

TcpLink TcpLink::DatagramPeer(int fd, const sockaddr_in& peer) {
  TcpLink link(fd);
  link.owned_ = false;
  link.datagram_ = true;
  link.hasPeer_ = true;
  link.peer_ = peer;
  return link;
}

bool TcpLink::ConnectDatagram(const std::string& address, int port) {
  sockaddr_in target{};
  if (!OpenSocket(address, port, SOCK_DGRAM, target)) return false;
  // On a datagram socket this sends nothing; it fixes the peer, so send needs no address and recv
  // takes only that peer's datagrams.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    Close();
    return false;
  }
  datagram_ = true;
  return true;
}

std::optional<Bytes> TcpLink::ReceiveDatagram(std::chrono::milliseconds timeout) {
  if (fd_ < 0 || !WaitReadable(timeout)) return std::nullopt;
  // Larger than any UDP payload over IPv4 (65507 bytes), so no datagram is cut short.
  Bytes buffer(65536);
  const ssize_t got = ::recv(fd_, buffer.data(), buffer.size(), 0);
  if (got <= 0) return std::nullopt;  // a refusal (nobody listens) shows here on a bound socket
  buffer.resize(static_cast<std::size_t>(got));
  return buffer;
}

Bytes WireBytes(const TcpLink& link, const Packet& packet) {
  return link.IsDatagram() ? EncodePacket(packet) : EncodeFrame(packet);
}

void TcpLink::Close() {
  if (fd_ >= 0 && owned_) ::close(fd_);
  fd_ = -1;
  datagram_ = false;
  hasPeer_ = false;
}

bool TcpLink::OpenSocket(const std::string& address, int port, int type, sockaddr_in& target) {
  Close();
  target = {};
  if (port <= 0 || port > 65535 || !ResolveIpv4(address, target)) return false;
  // Has to follow ResolveIpv4, which zeroes the whole structure.
  target.sin_port = htons(static_cast<std::uint16_t>(port));
  fd_ = ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  return fd_ >= 0;
}

bool TcpLink::Connect(const std::string& address, int port, std::chrono::milliseconds timeout) {
  sockaddr_in target{};
  if (!OpenSocket(address, port, SOCK_STREAM, target)) return false;
  int result = ::connect(fd_, reinterpret_cast<sockaddr*>(&target), sizeof target);
  if (result != 0 && errno == EINPROGRESS) {
    pollfd p{fd_, POLLOUT, 0};
    // The socket turns writable when the attempt ends, whether it worked or not, so SO_ERROR tells
    // which. On a time-out result keeps its -1 and the link is closed below.
    if (::poll(&p, 1, static_cast<int>(timeout.count())) == 1) {
      int error = 0;
      socklen_t length = sizeof error;
      getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
      result = error == 0 ? 0 : -1;
    }
  }
  if (result != 0) {
    Close();
    return false;
  }
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return true;
}

bool TcpLink::SendAll(const std::uint8_t* bytes, std::size_t size) {
  // A datagram must leave in a single call, since a second send would be a separate packet. A link
  // made by DatagramPeer names its peer each time.
  if (datagram_ && fd_ >= 0) {
    const ssize_t sent = hasPeer_ ? ::sendto(fd_, bytes, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&peer_),
                                             sizeof peer_)
                                  : ::send(fd_, bytes, size, MSG_NOSIGNAL);
    return sent == static_cast<ssize_t>(size);
  }
  // One limit for the whole buffer, not for each piece: if 600 of 1000 bytes go out at first, the
  // other 400 have what remains of the ten seconds.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (size > 0 && fd_ >= 0) {
    const ssize_t sent = ::send(fd_, bytes, size, MSG_NOSIGNAL);
    if (sent > 0) {
      bytes += sent;
      size -= static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, RemainingMs(deadline)) == 1) continue;
    }
    return false;
  }
  return size == 0;
}

bool TcpLink::WaitReadable(std::chrono::milliseconds timeout) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  // A hang-up or error also ends the poll with 1, so the following read has to tell data from a
  // close.
  return ::poll(&p, 1, static_cast<int>(timeout.count())) == 1;
}

// Reads before it polls, so bytes already waiting are taken even with a zero time-out. The pieces
// share one deadline: with 5000 ms and a first piece after 3000, the rest has 2000.
bool TcpLink::ReceiveExact(std::uint8_t* out, std::size_t size, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (size > 0) {
    if (fd_ < 0) return false;
    const ssize_t got = ::recv(fd_, out, size, 0);
    if (got > 0) {
      out += got;
      size -= static_cast<std::size_t>(got);
      continue;
    }
    if (got == 0) return false;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, RemainingMs(deadline)) != 1) return false;
  }
  return true;
}

// On a stream the time-out counts once for the prefix and again for the payload, so with 3000 ms a
// slow packet can take nearly 6000.
std::optional<Packet> ReceivePacket(TcpLink& link, std::chrono::milliseconds timeout, bool* checksumOk) {
  if (link.IsDatagram()) {
    const auto datagram = link.ReceiveDatagram(timeout);
    if (!datagram) return std::nullopt;
    return DecodePacket(*datagram, checksumOk);
  }
  std::uint8_t prefix[kFramePrefixSize];
  if (!link.ReceiveExact(prefix, sizeof prefix, timeout)) return std::nullopt;
  const auto length = FramePayloadLength(prefix);
  if (!length) return std::nullopt;
  Bytes payload(*length);
  if (!link.ReceiveExact(payload.data(), payload.size(), timeout)) return std::nullopt;
  return DecodePacket(payload, checksumOk);
}

}  // namespace marvek::zkem

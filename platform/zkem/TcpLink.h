// The socket to a terminal, with deadlines: connecting and every read give up
// after their time-out, so an unreachable or silent terminal never blocks the
// caller for longer than that. A TCP stream carries framed packets; older
// black-and-white terminals speak over UDP, one packet per datagram without
// the frame.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <netinet/in.h>

#include "ZkProtocol.h"

namespace marvek::zkem {

class TcpLink {
public:
  TcpLink() = default;
  explicit TcpLink(int fd) : fd_(fd) {}
  // Sends datagrams to one peer over a socket the caller owns (a terminal's UDP side).
  static TcpLink DatagramPeer(int fd, const sockaddr_in& peer);
  ~TcpLink();
  TcpLink(const TcpLink&) = delete;
  TcpLink& operator=(const TcpLink&) = delete;
  TcpLink(TcpLink&& other) noexcept;
  TcpLink& operator=(TcpLink&& other) noexcept;

  // A numeric IPv4 address or a host name; false on failure or time-out.
  bool Connect(const std::string& address, int port, std::chrono::milliseconds timeout);
  // A UDP socket bound to the terminal's address; nothing goes out until the first packet.
  bool ConnectDatagram(const std::string& address, int port);
  bool IsDatagram() const { return datagram_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  bool SendAll(const std::uint8_t* bytes, std::size_t size);
  bool SendAll(const Bytes& bytes) { return SendAll(bytes.data(), bytes.size()); }
  // Exactly `size` bytes, or false (peer closed, error, time-out).
  bool ReceiveExact(std::uint8_t* out, std::size_t size, std::chrono::milliseconds timeout);
  // True when data (or the peer's close) is waiting within the time given.
  bool WaitReadable(std::chrono::milliseconds timeout);
  // One whole datagram, or nothing (error, refusal, time-out).
  std::optional<Bytes> ReceiveDatagram(std::chrono::milliseconds timeout);

private:
  // A non-blocking socket of that type for the address, and the address itself.
  bool OpenSocket(const std::string& address, int port, int type, sockaddr_in& target);
  int fd_ = -1;
  bool owned_ = true;
  bool datagram_ = false;
  bool hasPeer_ = false;
  sockaddr_in peer_{};
};

// A packet as the link carries it: framed on TCP, bare in a datagram.
Bytes WireBytes(const TcpLink& link, const Packet& packet);

// One framed packet from the link; empty on a broken frame, close or time-out.
std::optional<Packet> ReceivePacket(TcpLink& link, std::chrono::milliseconds timeout, bool* checksumOk = nullptr);

}  // namespace marvek::zkem

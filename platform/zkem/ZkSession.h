// One conversation with a terminal at protocol level: the connection and its
// communication-key handshake, commands matched to their replies by reply
// number, buffered reads of large tables in chunks and writes of large data.
// Real-time events that arrive between replies are queued for the caller.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "TcpLink.h"
#include "ZkProtocol.h"

namespace marvek::zkem {

struct Timeouts {
  std::chrono::milliseconds connect{3000};
  std::chrono::milliseconds reply{10000};
};

class ZkSession {
public:
  // 0 when connected; kErrKeyRefused or kErrIo otherwise.
  int Open(const std::string& address, int port, std::uint32_t key, const Timeouts& timeouts);
  void Close();
  bool IsOpen() const { return link_.IsOpen(); }

  // Sends a command and waits for its reply; empty (and the link closed) when
  // the link fails. A reply of another command is skipped; events are queued.
  // Data announced in the reply is gathered from its frames and comes back as
  // one kData packet (a broken announcement as kAckError).
  std::optional<Packet> Exchange(std::uint16_t command, const Bytes& data = {});
  // Sends a command without waiting for any answer.
  bool SendOnly(std::uint16_t command, const Bytes& data = {});
  // The whole buffer of a table read (what the terminal prepares for the request),
  // or empty with *error set. Nothing partial is ever returned.
  std::optional<Bytes> ReadBuffered(std::uint16_t command, std::uint32_t table, std::uint32_t extra, int* error);
  // Hands a block of data to the terminal ahead of the command that uses it,
  // in pieces as terminals take them.
  bool SendLargeData(const Bytes& data);

  // Waits up to `timeout` for an event packet; empty when none came.
  std::optional<Packet> NextEvent(std::chrono::milliseconds timeout);

private:
  bool Send(std::uint16_t command, const Bytes& data);
  std::optional<Packet> ReceiveReply(std::uint16_t reply);
  std::optional<Bytes> ReceiveAnnounced(std::uint16_t reply, std::uint32_t size);
  void QueueEvent(Packet packet);

  TcpLink link_;
  Timeouts timeouts_;
  std::uint16_t session_ = 0;
  std::uint16_t reply_ = 0;
  std::deque<Packet> events_;
};

}  // namespace marvek::zkem

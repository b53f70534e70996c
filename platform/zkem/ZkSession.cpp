/*
 * Runs a client's conversation with one terminal over a single link. Open connects, takes the
 * session number from the first answer and, if asked, proves the communication key; after that
 * Exchange sends one command at a time and reads until the packet with the matching reply number
 * arrives. ReadBuffered and SendLargeData are sequences of such exchanges. ReceiveReply and
 * NextEvent both pass event packets to QueueEvent, which acknowledges them and stores them in
 * events_ until NextEvent hands them out. A failed command send or receive closes the link, so
 * IsOpen tells a dead link from a refused command.
 */
#include "ZkSession.h"

#include <algorithm>

#include "ZkErrors.h"
#include "ZkTransfer.h"

namespace marvek::zkem {

int ZkSession::Open(const std::string& address, int port, std::uint32_t key, const Timeouts& timeouts) {
  Close();
  timeouts_ = timeouts;
  session_ = 0;
  reply_ = 0xFFFF;  // the first command goes out with reply number 0
  events_.clear();
  std::optional<Packet> answer;
  if (link_.Connect(address, port, timeouts_.connect)) {
    answer = Exchange(cmd::kConnect);
  } else if (link_.ConnectDatagram(address, port)) {
    // Older terminals speak over UDP only; a silent address gives up after the connect time-out.
    const auto reply = timeouts_.reply;
    timeouts_.reply = timeouts_.connect;
    answer = Exchange(cmd::kConnect);
    timeouts_.reply = reply;
  }
  if (!answer) {
    link_.Close();
    return kErrIo;
  }
  // The key token is computed from this number and later packets of the session carry it, so it is
  // stored before kAuth goes out.
  session_ = answer->session;
  if (answer->command == cmd::kAckUnauth) {
    answer = Exchange(cmd::kAuth, CommKeyToken(key, session_));
    if (!answer) return kErrIo;
  }
  if (answer->command == cmd::kAckOk) return kErrNone;
  Close();
  return answer->command == cmd::kAckUnauth ? kErrKeyRefused : kErrIo;
}

void ZkSession::Close() {
  if (link_.IsOpen()) Send(cmd::kExit, {});
  link_.Close();
}

bool ZkSession::Send(std::uint16_t command, const Bytes& data) {
  // Counted before the packet is built, so reply_ stays the number of the last command sent; after
  // 0xFFFF the 16-bit count wraps to 0.
  reply_ = static_cast<std::uint16_t>(reply_ + 1);
  Packet packet{command, session_, reply_, data};
  if (link_.SendAll(WireBytes(link_, packet))) return true;
  link_.Close();
  return false;
}

bool ZkSession::SendOnly(std::uint16_t command, const Bytes& data) { return Send(command, data); }

void ZkSession::QueueEvent(Packet packet) {
  // The terminal expects each event acknowledged.
  Packet ack{cmd::kAckOk, session_, 0, {}};
  // The acknowledgement uses reply number 0 and leaves reply_ alone, so an event arriving in the
  // middle of an exchange does not disturb the matching of replies.
  link_.SendAll(WireBytes(link_, ack));
  events_.push_back(std::move(packet));
}

std::optional<Packet> ZkSession::ReceiveReply(std::uint16_t reply) {
  // Bounded: a terminal that keeps sending other packets still ends in a time-out.
  for (int skipped = 0; skipped < 1000; ++skipped) {
    auto packet = ReceivePacket(link_, timeouts_.reply);
    if (!packet) break;
    if (packet->command == cmd::kRegEvent) {
      QueueEvent(std::move(*packet));
      continue;
    }
    if (packet->reply == reply) return packet;
  }
  link_.Close();
  return std::nullopt;
}

std::optional<Packet> ZkSession::Exchange(std::uint16_t command, const Bytes& data) {
  if (!Send(command, data)) return std::nullopt;
  const std::uint16_t reply = reply_;
  auto first = ReceiveReply(reply);
  if (!first || first->command != cmd::kPrepareData) return first;
  const auto size = AnnouncedSize(first->data);
  auto announced = size ? ReceiveAnnounced(reply, *size) : std::nullopt;
  if (!announced) {
    if (!link_.IsOpen()) return std::nullopt;
    return Packet{cmd::kAckError, first->session, reply, {}};
  }
  return Packet{cmd::kData, first->session, reply, std::move(*announced)};
}

std::optional<Bytes> ZkSession::ReceiveAnnounced(std::uint16_t reply, std::uint32_t size) {
  if (size > kMaxPacket * 16u) return std::nullopt;
  Bytes data;
  // The announced size alone reserves at most 1 MiB; beyond that the buffer grows only as frames
  // arrive.
  data.reserve(std::min<std::uint32_t>(size, 1u << 20));
  // Data frames of any size (terminals split at their own frame size), closed by an acknowledgement.
  while (true) {
    auto packet = ReceiveReply(reply);
    if (!packet) return std::nullopt;
    // data never grows past size, so the unsigned subtraction cannot wrap; a frame larger than
    // what is left ends the read as empty.
    if (packet->command == cmd::kData && packet->data.size() <= size - data.size()) {
      data.insert(data.end(), packet->data.begin(), packet->data.end());
      continue;
    }
    if (packet->command == cmd::kAckOk && data.size() == size) return data;
    return std::nullopt;
  }
}

bool ZkSession::SendLargeData(const Bytes& data) {
  Bytes size;
  PutU32(size, static_cast<std::uint32_t>(data.size()));
  auto prepared = Exchange(cmd::kPrepareData, size);
  if (!prepared || prepared->command != cmd::kAckOk) return false;
  // 2500 bytes go out as 1024, 1024 and 452; each piece must be acknowledged before the next is
  // sent.
  for (std::size_t at = 0; at < data.size(); at += kUploadPiece) {
    const auto end = data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), at + kUploadPiece));
    auto sent = Exchange(cmd::kData, Bytes(data.begin() + static_cast<std::ptrdiff_t>(at), end));
    if (!sent || sent->command != cmd::kAckOk) return false;
  }
  return true;
}

std::optional<Bytes> ZkSession::ReadBuffered(std::uint16_t command, std::uint32_t table, std::uint32_t extra,
                                             int* error) {
  *error = kErrIo;
  Bytes request{1};
  PutU16(request, command);
  PutU32(request, table);
  PutU32(request, extra);
  auto prepared = Exchange(cmd::kPrepareBuffer, request);
  if (!prepared) return std::nullopt;
  // A small table comes back whole in this first answer, and no chunk is requested.
  if (prepared->command == cmd::kData) return prepared->data;
  const auto info = prepared->command == cmd::kAckOk ? DecodeBufferInfo(prepared->data) : std::nullopt;
  if (!info) {
    *error = kErrCommand;
    return std::nullopt;
  }
  if (info->size > kMaxPacket * 16u) {
    *error = kErrData;
    return std::nullopt;
  }
  Bytes buffer;
  buffer.reserve(info->size);
  // A table of 100000 bytes takes two requests: 65472 bytes (kMaxChunk) at offset 0, then 34528 at
  // offset 65472. A chunk of any other length fails the read, so offset matches what buffer holds.
  for (std::uint32_t offset = 0; offset < info->size;) {
    const std::uint32_t size = std::min(kMaxChunk, info->size - offset);
    Bytes request;
    PutU32(request, offset);
    PutU32(request, size);
    auto chunk = Exchange(cmd::kReadBuffer, request);
    if (!chunk || chunk->command != cmd::kData || chunk->data.size() != size) {
      if (link_.IsOpen()) *error = kErrData;
      return std::nullopt;
    }
    buffer.insert(buffer.end(), chunk->data.begin(), chunk->data.end());
    offset += size;
  }
  auto freed = Exchange(cmd::kFreeData);
  if (!freed) return std::nullopt;
  return buffer;
}

std::optional<Packet> ZkSession::NextEvent(std::chrono::milliseconds timeout) {
  if (!events_.empty()) {
    Packet packet = std::move(events_.front());
    events_.pop_front();
    return packet;
  }
  // One deadline covers the whole loop: packets that are not events are dropped without restarting
  // the wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (link_.IsOpen()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !link_.WaitReadable(left)) return std::nullopt;
    auto packet = ReceivePacket(link_, timeouts_.reply);
    if (!packet) {
      link_.Close();
      return std::nullopt;
    }
    if (packet->command == cmd::kRegEvent) {
      QueueEvent(std::move(*packet));
      Packet event = std::move(events_.front());
      events_.pop_front();
      return event;
    }
  }
  return std::nullopt;
}

}  // namespace marvek::zkem

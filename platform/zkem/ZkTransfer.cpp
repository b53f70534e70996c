/*
 * Builds and reads the small headers that precede a large transfer, computes the checksum over a
 * buffer and cuts data into frames. The functions keep no state between calls.
 */
#include "ZkTransfer.h"

#include <algorithm>

namespace marvek::zkem {

Bytes EncodeBufferInfo(const BufferInfo& info) {
  Bytes out{0};
  PutU32(out, info.size);
  PutU32(out, info.size);
  PutU32(out, info.checksum);
  return out;
}

std::optional<BufferInfo> DecodeBufferInfo(const Bytes& data) {
  if (data.size() < 5) return std::nullopt;
  BufferInfo info;
  // The size starts after the leading byte; its repeat in bytes 5 to 8 is not read, and the
  // checksum follows at byte 9.
  info.size = GetU32(data.data() + 1);
  if (data.size() >= 13) info.checksum = GetU32(data.data() + 9);
  return info;
}

Bytes EncodeAnnouncement(std::uint32_t size, std::uint32_t frameSize) {
  Bytes out;
  PutU32(out, size);
  PutU32(out, frameSize);
  return out;
}

std::optional<std::uint32_t> AnnouncedSize(const Bytes& data) {
  if (data.size() < 4) return std::nullopt;
  return GetU32(data.data());
}

std::uint32_t BufferChecksum(const Bytes& data) {
  std::uint32_t hash = 0;
  for (std::uint8_t byte : data) {
    hash = (hash << 4) + byte;
    // Bytes 1 and 2 give 0x12 = 18: the top nibble is still empty, so nothing is folded.
    const std::uint32_t top = hash & 0xF0000000u;
    if (top != 0) {
      // The fold shifts the nibble down with its sign, as the terminals' code does.
      const auto spread = static_cast<std::uint32_t>(static_cast<std::int32_t>(top) >> 24);
      hash ^= spread ^ top;
    }
  }
  return hash % 0x00FEFFFFu;
}

// With the default frame size, 2500 bytes become frames of 1008, 1008 and 484.
std::vector<Bytes> SplitIntoFrames(const Bytes& data, std::size_t frameSize) {
  std::vector<Bytes> frames;
  for (std::size_t at = 0; at < data.size(); at += frameSize) {
    const std::size_t end = std::min(data.size(), at + frameSize);
    frames.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(end));
  }
  if (frames.empty()) frames.emplace_back();
  return frames;
}

}  // namespace marvek::zkem

// How data larger than one answer travels, both ways, as terminals do it.
//
// Download: a command whose answer is data is answered either by one data
// packet or by an announcement (kPrepareData: total size, then the most data
// one frame carries), the data split into data frames, and an
// acknowledgement, all with the request's reply number. A table is first
// prepared (kPrepareBuffer, answered by the buffer information below) and then
// fetched chunk by chunk (kReadBuffer: offset, size), each chunk answered that
// way, and finally released (kFreeData).
//
// Upload: kPrepareData with the total size, then data packets of at most
// kUploadPiece bytes, each acknowledged, then the command that uses the data.
#pragma once

#include <cstdint>
#include <optional>

#include "ZkProtocol.h"

namespace marvek::zkem {

// Data in one frame of a download, as terminals split it.
constexpr std::uint32_t kDataFrameSize = 1008;
// Data in one packet of an upload.
constexpr std::size_t kUploadPiece = 1024;
// The most a client asks for in one kReadBuffer chunk.
constexpr std::uint32_t kMaxChunk = 0xFFC0;

// The answer to kPrepareBuffer when the table does not travel at once:
// 0, the size twice, a checksum of the buffer (13 bytes).
struct BufferInfo {
  std::uint32_t size = 0;
  std::uint32_t checksum = 0;
};
Bytes EncodeBufferInfo(const BufferInfo& info);
// Empty when shorter than the byte and the size; the checksum is 0 when absent.
std::optional<BufferInfo> DecodeBufferInfo(const Bytes& data);

// The kPrepareData announcement: total size, then the largest frame (8 bytes).
Bytes EncodeAnnouncement(std::uint32_t size, std::uint32_t frameSize = kDataFrameSize);
// The total size; empty when the announcement is too short to carry it.
std::optional<std::uint32_t> AnnouncedSize(const Bytes& data);

// The kChecksumBuffer answer over a buffer's bytes: each byte shifted in four
// bits at a time, the top nibble folded back as it leaves, the result taken
// modulo 0xFEFFFF.
std::uint32_t BufferChecksum(const Bytes& data);

// The data frames a download of `data` is split into: at most kDataFrameSize
// bytes each, an empty buffer as one empty frame.
std::vector<Bytes> SplitIntoFrames(const Bytes& data, std::size_t frameSize = kDataFrameSize);

}  // namespace marvek::zkem

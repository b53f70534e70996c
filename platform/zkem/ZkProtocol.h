// The terminals' binary protocol as it travels over TCP (port 4370): the frame
// around each packet, the packet header (command, checksum, session, reply
// number), the checksum, the command numbers, the communication-key token and
// the packed clock value. Client and emulator both speak through this file, so
// the wire format lives in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marvek::zkem {

using Bytes = std::vector<std::uint8_t>;

namespace cmd {
// Requests.
constexpr std::uint16_t kDbRrq = 7;
constexpr std::uint16_t kUserWrq = 8;
constexpr std::uint16_t kUserTempRrq = 9;
constexpr std::uint16_t kOptionsRrq = 11;
constexpr std::uint16_t kOptionsWrq = 12;
constexpr std::uint16_t kAttLogRrq = 13;
constexpr std::uint16_t kClearAttLog = 15;
constexpr std::uint16_t kDeleteUser = 18;
constexpr std::uint16_t kDeleteUserTemp = 19;
constexpr std::uint16_t kUserGrpRrq = 21;
constexpr std::uint16_t kUserGrpWrq = 22;
constexpr std::uint16_t kUserTzRrq = 23;
constexpr std::uint16_t kUserTzWrq = 24;
constexpr std::uint16_t kGrpTzRrq = 25;
constexpr std::uint16_t kGrpTzWrq = 26;
constexpr std::uint16_t kTzRrq = 27;
constexpr std::uint16_t kTzWrq = 28;
constexpr std::uint16_t kUnlock = 31;
constexpr std::uint16_t kClearOpLog = 33;
constexpr std::uint16_t kOpLogRrq = 34;
constexpr std::uint16_t kGetFreeSizes = 50;
constexpr std::uint16_t kGetPinWidth = 69;
constexpr std::uint16_t kStartVerify = 60;
constexpr std::uint16_t kStartEnroll = 61;
constexpr std::uint16_t kCancelCapture = 62;
constexpr std::uint16_t kTmpWrite = 87;
constexpr std::uint16_t kGetUserTemp = 88;
constexpr std::uint16_t kSaveUserTemps = 110;
constexpr std::uint16_t kChecksumBuffer = 119;
constexpr std::uint16_t kDeleteFingerById = 134;
constexpr std::uint16_t kGetTime = 201;
constexpr std::uint16_t kSetTime = 202;
constexpr std::uint16_t kRegEvent = 500;
constexpr std::uint16_t kConnect = 1000;
constexpr std::uint16_t kExit = 1001;
constexpr std::uint16_t kEnableDevice = 1002;
constexpr std::uint16_t kDisableDevice = 1003;
constexpr std::uint16_t kRestart = 1004;
constexpr std::uint16_t kRefreshData = 1013;
constexpr std::uint16_t kGetVersion = 1100;
constexpr std::uint16_t kAuth = 1102;
constexpr std::uint16_t kPrepareData = 1500;
constexpr std::uint16_t kData = 1501;
constexpr std::uint16_t kFreeData = 1502;
constexpr std::uint16_t kPrepareBuffer = 1503;
constexpr std::uint16_t kReadBuffer = 1504;
// Replies.
constexpr std::uint16_t kAckOk = 2000;
constexpr std::uint16_t kAckError = 2001;
constexpr std::uint16_t kAckData = 2002;
constexpr std::uint16_t kAckUnauth = 2005;
constexpr std::uint16_t kAckUnknown = 0xFFFF;
constexpr std::uint16_t kAckErrorCmd = 0xFFFD;
}  // namespace cmd

// Table codes of a buffered read (kPrepareBuffer): users are read with
// kUserTempRrq, the template table with kDbRrq.
namespace table {
constexpr std::uint32_t kAttLog = 1;
constexpr std::uint32_t kFingerTemplates = 2;
constexpr std::uint32_t kOpLog = 4;
constexpr std::uint32_t kUsers = 5;
}  // namespace table

// Real-time event flags (kRegEvent); the flag travels in the session field.
namespace event {
constexpr std::uint16_t kFinger = 0x0002;  // a finger was placed; no data
constexpr std::uint16_t kEnrollFinger = 0x0008;
constexpr std::uint16_t kHidNum = 0x0040;
constexpr std::uint16_t kFingerFeature = 0x0100;
}  // namespace event

constexpr std::uint16_t kDefaultPort = 4370;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kFramePrefixSize = 8;
// Refuse absurd lengths before allocating: no packet of the protocol is near this.
constexpr std::uint32_t kMaxPacket = 16u * 1024u * 1024u;

struct Packet {
  std::uint16_t command = 0;
  std::uint16_t session = 0;
  std::uint16_t reply = 0;
  Bytes data;
};

// One's-complement sum of the little-endian 16-bit words of header and data
// (an odd last byte counts as a word of its own), folded to 16 bits, inverted.
std::uint16_t Checksum(const std::uint8_t* bytes, std::size_t size);

// Header and data with the checksum filled in (what the checksum covers).
Bytes EncodePacket(const Packet& packet);
// The TCP frame: magic 50 50 82 7D, little-endian payload length, payload.
Bytes EncodeFrame(const Packet& packet);
// Payload length of a frame prefix; empty when the magic is wrong or the length absurd.
std::optional<std::uint32_t> FramePayloadLength(const std::uint8_t* prefix);
// Splits a payload into a packet; empty when shorter than the header.
// checksumOk tells whether the stored checksum matched.
std::optional<Packet> DecodePacket(const Bytes& payload, bool* checksumOk = nullptr);

// The 4-byte token a client presents with kAuth for a key and the session the
// terminal gave it: the key's bits reversed, plus the session, XOR "ZKSO",
// 16-bit halves swapped, then mixed with the tick byte.
Bytes CommKeyToken(std::uint32_t key, std::uint16_t session, std::uint8_t ticks = 50);

// The clock as the protocol packs it: seconds counted in a calendar of 12
// months of 31 days from 2000.
std::uint32_t PackTime(int year, int month, int day, int hour, int minute, int second);
struct TimeParts {
  int year, month, day, hour, minute, second;
};
TimeParts UnpackTime(std::uint32_t packed);

// Little-endian helpers for record layouts.
void PutU16(Bytes& out, std::uint16_t value);
void PutU32(Bytes& out, std::uint32_t value);
// A fixed-size field: the text cut to size, the rest NUL.
void PutText(Bytes& out, std::string_view text, std::size_t size);
std::uint16_t GetU16(const std::uint8_t* at);
std::uint32_t GetU32(const std::uint8_t* at);
// Text of a fixed field up to its first NUL.
std::string GetText(const std::uint8_t* at, std::size_t size);

}  // namespace marvek::zkem

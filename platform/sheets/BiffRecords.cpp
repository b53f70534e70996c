#include "BiffRecords.h"

#include <algorithm>
#include <cstring>

#include "Text.h"

namespace marvek::sheets {
namespace {

constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint8_t kHighByte = 0x01, kExtended = 0x04, kRich = 0x08;

}  // namespace

std::optional<BiffRecord> BiffRecords::Next() {
  if (at_ >= stream_.size()) return std::nullopt;
  if (stream_.size() - at_ < 4) throw BiffDamage{};
  const std::uint8_t* p = stream_.data() + at_;
  BiffRecord r{static_cast<std::uint16_t>(p[0] | (p[1] << 8)), p + 4, static_cast<std::size_t>(p[2] | (p[3] << 8))};
  if (stream_.size() - at_ - 4 < r.size) throw BiffDamage{};
  at_ += 4 + r.size;
  return r;
}

std::optional<BiffRecord> BiffRecords::NextContinue() {
  const std::size_t before = at_;
  std::optional<BiffRecord> r = Next();
  if (r && r->id == kContinue) return r;
  at_ = before;
  return std::nullopt;
}

bool BiffCursor::NextPart() {
  if (part_ + 1 >= parts_.size()) return false;
  ++part_;
  at_ = 0;
  return true;
}

bool BiffCursor::AtEnd() const { return at_ >= parts_[part_].size && part_ + 1 >= parts_.size(); }

std::uint8_t BiffCursor::U8() {
  while (at_ >= parts_[part_].size)
    if (!NextPart()) throw BiffDamage{};
  return parts_[part_].body[at_++];
}

std::uint16_t BiffCursor::U16() {
  const std::uint16_t lo = U8();
  return static_cast<std::uint16_t>(lo | (U8() << 8));
}

std::uint32_t BiffCursor::U32() {
  const std::uint32_t lo = U16();
  return lo | (static_cast<std::uint32_t>(U16()) << 16);
}

double BiffCursor::F64() {
  std::uint64_t bits = U32();
  bits |= static_cast<std::uint64_t>(U32()) << 32;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void BiffCursor::Skip(std::size_t bytes) {
  while (bytes > 0) {
    if (at_ >= parts_[part_].size && !NextPart()) throw BiffDamage{};
    const std::size_t step = std::min(bytes, parts_[part_].size - at_);
    at_ += step;
    bytes -= step;
  }
}

std::string BiffCursor::Chars(std::size_t count, std::uint8_t flags) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    // A string cut by a CONTINUE starts there again with its flags.
    if (at_ >= parts_[part_].size) {
      if (!NextPart()) throw BiffDamage{};
      flags = U8();
    }
    char32_t c = U8();
    if (flags & kHighByte) c |= static_cast<char32_t>(U8()) << 8;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
      // A pair of surrogates is one character; a lone one becomes the replacement character.
      const std::size_t save = at_;
      const std::size_t savePart = part_;
      std::uint32_t low = 0;
      if (at_ + 1 < parts_[part_].size && (flags & kHighByte)) low = U16();
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        at_ = save;
        part_ = savePart;
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string BiffCursor::String16() {
  const std::uint16_t count = U16();
  return Chars(count, U8());
}

std::string BiffCursor::String8() {
  const std::uint8_t count = U8();
  return Chars(count, U8());
}

std::string BiffCursor::RichString() {
  const std::uint16_t count = U16();
  const std::uint8_t flags = U8();
  const std::uint16_t runs = flags & kRich ? U16() : 0;
  const std::uint32_t extended = flags & kExtended ? U32() : 0;
  std::string text = Chars(count, flags);
  Skip(std::size_t{runs} * 4);
  Skip(extended);
  return text;
}

}  // namespace marvek::sheets

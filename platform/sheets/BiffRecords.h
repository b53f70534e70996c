// The records of a BIFF8 stream, read with every length checked: a record
// never reaches past the stream, and a string never past its record and
// the CONTINUE records that carry it on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marvek::sheets {

struct BiffRecord {
  std::uint16_t id = 0;
  const std::uint8_t* body = nullptr;
  std::size_t size = 0;
};

class BiffRecords {
public:
  explicit BiffRecords(const std::vector<std::uint8_t>& stream, std::size_t at = 0) : stream_(stream), at_(at) {}
  // The next record; none at the end of the stream. Throws BiffDamage when one is cut off.
  std::optional<BiffRecord> Next();
  // The next record when it is a CONTINUE, consumed; none otherwise.
  std::optional<BiffRecord> NextContinue();

private:
  const std::vector<std::uint8_t>& stream_;
  std::size_t at_;
};

// Thrown on a record that does not hold what its kind needs; the reader turns it into SheetError.
struct BiffDamage {};

// Reads a record's fields and strings, moving on into CONTINUE records when
// a string goes on in one (the first byte there tells the width of its characters).
class BiffCursor {
public:
  explicit BiffCursor(const BiffRecord& record) : parts_{record} {}
  void Continue(const BiffRecord& next) { parts_.push_back(next); }
  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  double F64();
  void Skip(std::size_t bytes);
  bool AtEnd() const;
  // XLUnicodeString (16-bit length), ShortXLUnicodeString (8-bit) and the shared-string form with runs and phonetics, as UTF-8.
  std::string String16();
  std::string String8();
  std::string RichString();

private:
  std::string Chars(std::size_t count, std::uint8_t flags);
  bool NextPart();
  std::vector<BiffRecord> parts_;
  std::size_t part_ = 0, at_ = 0;
};

}  // namespace marvek::sheets

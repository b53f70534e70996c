#include "CompoundFileReader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "SheetReader.h"

namespace marvek::sheets {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kMaxSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderDifat = 109;
constexpr std::size_t kDirEntrySize = 128;
constexpr std::uint8_t kStreamEntry = 2;
constexpr std::uint8_t kRootEntry = 5;

class Compound {
public:
  Compound(const std::vector<std::uint8_t>& file, const std::string& path) : file_(file), path_(path) {
    static const std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (file.size() < kHeaderSize || std::memcmp(file.data(), signature, sizeof signature) != 0)
      ThrowSheetError(path_, "el archivo está dañado o no es un libro de Excel 97-2003");
    const std::uint16_t shift = U16(0x1E), miniShift = U16(0x20);
    if ((shift != 9 && shift != 12) || miniShift != 6) Damaged();
    sector_ = std::size_t{1} << shift;
    sectors_ = (file.size() - kHeaderSize + sector_ - 1) / sector_;
    miniCutoff_ = U32(0x38);
    ReadFat();
    miniFat_ = ChainWords(U32(0x3C));
  }

  std::vector<std::uint8_t> Stream(std::u16string_view name) {
    const std::vector<std::uint8_t> dir = Chain(U32(0x30), std::nullopt);
    const std::size_t entries = dir.size() / kDirEntrySize;
    if (entries == 0 || dir[0x42] != kRootEntry) Damaged();
    for (std::size_t i = 1; i < entries; ++i) {
      const std::uint8_t* e = dir.data() + i * kDirEntrySize;
      if (e[0x42] != kStreamEntry || !NameIs(e, name)) continue;
      const std::uint32_t start = Word(e + 0x74);
      const std::uint64_t size = Word(e + 0x78);  // the high half is not used with our sector sizes
      if (size < miniCutoff_) return MiniStream(dir.data(), start, size);
      return Chain(start, size);
    }
    ThrowSheetError(path_, "el archivo no es un libro de Excel 97-2003 (no tiene el flujo Workbook)");
  }

private:
  [[noreturn]] void Damaged() const { ThrowSheetError(path_, "el archivo está dañado (estructura del archivo compuesto)"); }

  static std::uint32_t Word(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(file_[at] | (file_[at + 1] << 8)); }
  std::uint32_t U32(std::size_t at) const { return Word(file_.data() + at); }

  static bool NameIs(const std::uint8_t* entry, std::u16string_view name) {
    const std::size_t bytes = entry[0x40] | (entry[0x41] << 8);
    if (bytes != (name.size() + 1) * 2) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char16_t c = static_cast<char16_t>(entry[2 * i] | (entry[2 * i + 1] << 8));
      const auto lower = [](char16_t x) { return x >= u'A' && x <= u'Z' ? static_cast<char16_t>(x + 32) : x; };
      if (lower(c) != lower(name[i])) return false;
    }
    return true;
  }

  // The bytes of a sector, which must lie whole inside the file.
  const std::uint8_t* Sector(std::uint32_t n) const {
    if (n >= sectors_ || kHeaderSize + (std::size_t{n} + 1) * sector_ > file_.size()) Damaged();
    return file_.data() + kHeaderSize + std::size_t{n} * sector_;
  }

  void ReadFat() {
    const std::uint32_t fatSectors = U32(0x2C);
    if (fatSectors > sectors_) Damaged();
    std::vector<std::uint32_t> difat;
    for (std::size_t i = 0; i < kHeaderDifat && difat.size() < fatSectors; ++i) difat.push_back(U32(0x4C + 4 * i));
    std::uint32_t next = U32(0x44);
    // Each DIFAT sector holds sector_/4 - 1 FAT sector numbers and the next DIFAT sector; bounded by the file.
    for (std::size_t hops = 0; difat.size() < fatSectors; ++hops) {
      if (hops > sectors_) Damaged();
      const std::uint8_t* s = Sector(next);
      for (std::size_t i = 0; i + 1 < sector_ / 4 && difat.size() < fatSectors; ++i) difat.push_back(Word(s + 4 * i));
      next = Word(s + sector_ - 4);
    }
    fat_.reserve(difat.size() * (sector_ / 4));
    for (const std::uint32_t n : difat) {
      const std::uint8_t* s = Sector(n);
      for (std::size_t i = 0; i < sector_ / 4; ++i) fat_.push_back(Word(s + 4 * i));
    }
  }

  // The sector numbers of a chain; each sector at most once, so a loop is damage.
  std::vector<std::uint32_t> ChainSectors(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                          std::size_t limit) const {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t n = start; n != kEndOfChain;) {
      if (n > kMaxSector || n >= table.size() || chain.size() >= limit) Damaged();
      chain.push_back(n);
      n = table[n];
    }
    return chain;
  }

  // A chain of the FAT, as bytes; cut to size when one is given.
  std::vector<std::uint8_t> Chain(std::uint32_t start, std::optional<std::uint64_t> size) const {
    std::vector<std::uint8_t> out;
    if (size && *size == 0) return out;
    const std::vector<std::uint32_t> chain = ChainSectors(start, fat_, sectors_);
    if (size && *size > chain.size() * sector_) Damaged();
    out.reserve(chain.size() * sector_);
    for (const std::uint32_t n : chain) {
      const std::uint8_t* s = Sector(n);
      out.insert(out.end(), s, s + sector_);
    }
    if (size) out.resize(static_cast<std::size_t>(*size));
    return out;
  }

  std::vector<std::uint32_t> ChainWords(std::uint32_t start) const {
    std::vector<std::uint32_t> words;
    if (start == kEndOfChain || start == 0xFFFFFFFF) return words;
    const std::vector<std::uint8_t> bytes = Chain(start, std::nullopt);
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) words.push_back(Word(bytes.data() + i));
    return words;
  }

  // A small stream: 64-byte sectors inside the root entry's stream.
  std::vector<std::uint8_t> MiniStream(const std::uint8_t* root, std::uint32_t start, std::uint64_t size) const {
    constexpr std::size_t kMini = 64;
    std::vector<std::uint8_t> out;
    if (size == 0) return out;
    const std::vector<std::uint8_t> container = Chain(Word(root + 0x74), Word(root + 0x78));
    const std::vector<std::uint32_t> chain = ChainSectors(start, miniFat_, container.size() / kMini + 1);
    if (size > chain.size() * kMini) Damaged();
    for (const std::uint32_t n : chain) {
      if ((std::size_t{n} + 1) * kMini > container.size()) Damaged();
      out.insert(out.end(), container.begin() + n * kMini, container.begin() + (n + 1) * kMini);
    }
    out.resize(static_cast<std::size_t>(size));
    return out;
  }

  const std::vector<std::uint8_t>& file_;
  const std::string& path_;
  std::size_t sector_ = 512, sectors_ = 0;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_, miniFat_;
};

}  // namespace

std::vector<std::uint8_t> ReadCompoundStream(const std::vector<std::uint8_t>& file, std::u16string_view name,
                                             const std::string& path) {
  return Compound(file, path).Stream(name);
}

}  // namespace marvek::sheets

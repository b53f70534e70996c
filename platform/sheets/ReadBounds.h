// How much of a workbook a reader may take in. A workbook comes from
// outside, so every reader is bounded by construction: the sheets it
// reads, their rows and columns, and a budget of cells, text and bytes
// for the whole file. A file past a budget is refused, not cut.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace marvek::sheets {

constexpr std::size_t kMaxSheetsRead = 3;
constexpr std::size_t kMaxColumnsRead = 256;          // a BIFF8 sheet's columns
constexpr std::size_t kMaxCells = 1'000'000;          // cells kept, all sheets together
constexpr std::size_t kMaxTextBytes = 32u << 20;      // text kept, shared strings included
constexpr std::size_t kMaxSharedStrings = 500'000;
constexpr std::size_t kMaxBytesRead = 64u << 20;      // uncompressed bytes taken from the file

struct ReadBounds {
  std::size_t maxRows = 0;
  // The sheets wanted, by name (trimmed, in any case); when the workbook
  // has none of them, its first kMaxSheetsRead sheets are read instead.
  std::vector<std::string> sheetNames;
};

// The positions of the sheets to read among the workbook's sheet names, in the workbook's order.
std::vector<std::size_t> ChooseSheets(const std::vector<std::string>& names, const ReadBounds& bounds);

// Counts what a read keeps; throws SheetError naming the file when a budget is passed.
class ReadBudget {
public:
  explicit ReadBudget(std::string path) : path_(std::move(path)) {}
  void AddCell(std::size_t textBytes);
  void AddSharedString(std::size_t textBytes);
  void AddBytesRead(std::size_t bytes);

private:
  void AddText(std::size_t bytes);
  std::string path_;
  std::size_t cells_ = 0, text_ = 0, strings_ = 0, bytes_ = 0;
};

}  // namespace marvek::sheets

#include "Worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>

#include "Biff.h"
#include "FormatTable.h"
#include "SharedStrings.h"

namespace marvek::xls {
namespace {

constexpr int kRowBlock = 32;            // rows whose ROW records go together before their cells
constexpr std::uint16_t kDefaultRowTwips = 255;

// The 30-bit RK form of a number when it holds the value exactly.
std::optional<std::uint32_t> EncodeRk(double v) {
  constexpr double kLimit = 536870912.0;  // 2^29
  auto asInteger = [&](double x) -> std::optional<std::uint32_t> {
    if (x != std::floor(x) || x < -kLimit || x >= kLimit) return std::nullopt;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(x)) << 2;
  };
  auto asIeee = [](double x) -> std::optional<std::uint32_t> {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if (bits & 0x3FFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(bits >> 32);
  };
  if (auto i = asInteger(v)) return *i | 2;
  if (auto i = asInteger(v * 100); i && static_cast<std::int32_t>(*i) / 4 / 100.0 == v) return *i | 3;
  if (auto f = asIeee(v)) return *f;
  if (auto f = asIeee(v * 100)) {
    std::uint64_t bits = static_cast<std::uint64_t>(*f) << 32;
    double back;
    std::memcpy(&back, &bits, sizeof back);
    if (back / 100 == v) return *f | 1;
  }
  return std::nullopt;
}

void CellHeader(ByteWriter& b, int row, std::uint16_t col, std::uint16_t format) {
  b.U16(static_cast<std::uint16_t>(row));
  b.U16(col);
  b.U16(FormatTable::XfIndex(format));
}

void WriteFormulaResult(ByteWriter& b, const FormulaValue& v) {
  if (v.kind == FormulaValue::Kind::Number) {
    b.F64(v.number);
    return;
  }
  b.U8(0x02);  // error
  b.U8(0);
  b.U8(v.error);
  b.U8(0);
  b.U8(0);
  b.U8(0);
  b.U16(0xFFFF);
}

void CheckPageSetup(const PageSetup& p) {
  if (p.zoom < 10 || p.zoom > 400) throw std::invalid_argument("el zoom de impresión debe estar entre 10 y 400");
  if (p.paperSize < 0 || p.paperSize > 0xFFFF) throw std::invalid_argument("tamaño de papel no válido");
  for (double m : {p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin, p.headerMargin, p.footerMargin})
    if (!(m >= 0 && m < 49)) throw std::invalid_argument("margen de página no válido");
}

}  // namespace

double ExcelSerial(const DateTime& value) {
  constexpr double kUnixEpochSerial = 25569;  // 1970-01-01
  double serial = kUnixEpochSerial + static_cast<double>(value.Ms()) / DateTime::kMsPerDay;
  if (serial < 0) throw std::out_of_range("fecha anterior a 1900 para Excel: " + value.ToIso());
  // Excel counts a 29 February 1900 that never was: earlier dates of 1900 are one lower.
  if (serial >= 2 && serial < 61) serial -= 1;
  return serial;
}

DateTime FromExcelSerial(double serial, bool date1904) {
  constexpr double kUnixEpochSerial = 25569;
  constexpr double kDays1904 = 1462;  // from 1900-01-01 to 1904-01-01 as Excel counts them
  if (date1904) serial += kDays1904;
  // Below 60 Excel's days are one ahead of the calendar (its 29 February 1900).
  if (serial >= 1 && serial < 60) serial += 1;
  return DateTime::FromMs(std::llround((serial - kUnixEpochSerial) * DateTime::kMsPerDay));
}

// Results of the sheet's formulas for the values stored with them; a formula
// that reaches itself through its references gives 0, as a circular reference does.
class Worksheet::Evaluator : public FormulaContext {
public:
  explicit Evaluator(const Worksheet& sheet) : sheet_(sheet) {}

  FormulaValue ValueOf(const Cell& cell) {
    switch (cell.kind) {
      case CellKind::Blank: return {};
      case CellKind::Text: return {FormulaValue::Kind::Text, 0, 0};
      case CellKind::Number: return FormulaValue::Num(cell.number);
      case CellKind::Formula: break;
    }
    auto known = results_.find(cell.index);
    if (known != results_.end()) return known->second;
    results_[cell.index] = FormulaValue::Num(0);  // in progress
    FormulaValue v = sheet_.formulas_[cell.index].Evaluate(*this);
    results_[cell.index] = v;
    return v;
  }
  FormulaValue ValueAt(int row, int col) override {
    const Cell* cell = sheet_.FindCell(row, col);
    return cell ? ValueOf(*cell) : FormulaValue{};
  }
  void ForEachValue(const CellRange& range, const std::function<void(const FormulaValue&)>& visit) override {
    const int lastRow = std::min(range.lastRow, static_cast<int>(sheet_.rows_.size()) - 1);
    for (int r = range.firstRow; r <= lastRow; ++r)
      for (const Cell& cell : sheet_.rows_[r].cells)
        if (cell.col >= range.firstCol && cell.col <= range.lastCol) visit(ValueOf(cell));
  }

private:
  const Worksheet& sheet_;
  std::map<std::uint32_t, FormulaValue> results_;
};

Worksheet::Worksheet(std::string name, FormatTable& formats, SharedStrings& strings)
    : name_(std::move(name)), formats_(formats), strings_(strings), columns_(kMaxColumns) {}

Worksheet::~Worksheet() = default;

Worksheet::Cell& Worksheet::CellFor(int row, int col) {
  CheckCell(row, col);
  if (static_cast<int>(rows_.size()) <= row) rows_.resize(row + 1);
  auto& cells = rows_[row].cells;
  const auto c = static_cast<std::uint16_t>(col);
  if (cells.empty() || cells.back().col < c) {
    cells.push_back(Cell{c, CellKind::Blank, columns_[col].format});
    return cells.back();
  }
  auto it = std::lower_bound(cells.begin(), cells.end(), c, [](const Cell& a, std::uint16_t b) { return a.col < b; });
  if (it == cells.end() || it->col != c) it = cells.insert(it, Cell{c, CellKind::Blank, columns_[col].format});
  return *it;
}

const Worksheet::Cell* Worksheet::FindCell(int row, int col) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  const auto& cells = rows_[row].cells;
  auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const Cell& a, int b) { return a.col < b; });
  return it != cells.end() && it->col == col ? &*it : nullptr;
}

void Worksheet::Put(int row, int col, CellKind kind, double number, std::uint32_t index, const Format* format) {
  Cell& cell = CellFor(row, col);
  cell.kind = kind;
  cell.number = number;
  cell.index = index;
  if (format) cell.format = formats_.Intern(*format);
}

void Worksheet::WriteText(int row, int col, std::string_view text) {
  CheckCell(row, col);
  Put(row, col, CellKind::Text, 0, strings_.Intern(std::string(text)), nullptr);
}
void Worksheet::WriteText(int row, int col, std::string_view text, const Format& format) {
  CheckCell(row, col);
  Put(row, col, CellKind::Text, 0, strings_.Intern(std::string(text)), &format);
}

namespace {
void CheckFinite(double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("Excel no guarda números infinitos ni indefinidos");
}
}  // namespace

void Worksheet::WriteNumber(int row, int col, double value) {
  CheckFinite(value);
  Put(row, col, CellKind::Number, value, 0, nullptr);
}
void Worksheet::WriteNumber(int row, int col, double value, const Format& format) {
  CheckFinite(value);
  Put(row, col, CellKind::Number, value, 0, &format);
}

void Worksheet::WriteDate(int row, int col, const DateTime& value) {
  Format format = FormatAt(row, col);
  if (format.numberFormat == "General")
    format.numberFormat = value.TimeOfDayMs() == 0 ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm:ss";
  WriteDate(row, col, value, format);
}
void Worksheet::WriteDate(int row, int col, const DateTime& value, const Format& format) {
  CheckCell(row, col);
  Put(row, col, CellKind::Number, ExcelSerial(value), 0, &format);
}

void Worksheet::WriteFormula(int row, int col, std::string_view formula) {
  CheckCell(row, col);
  formulas_.push_back(Formula::Parse(formula));
  Put(row, col, CellKind::Formula, 0, static_cast<std::uint32_t>(formulas_.size() - 1), nullptr);
}
void Worksheet::WriteFormula(int row, int col, std::string_view formula, const Format& format) {
  CheckCell(row, col);
  formulas_.push_back(Formula::Parse(formula));
  Put(row, col, CellKind::Formula, 0, static_cast<std::uint32_t>(formulas_.size() - 1), &format);
}

void Worksheet::WriteBlank(int row, int col, const Format& format) { SetFormat(row, col, format); }

Format Worksheet::FormatAt(int row, int col) const {
  CheckCell(row, col);
  const Cell* cell = FindCell(row, col);
  return formats_.Get(cell ? cell->format : columns_[col].format);
}

void Worksheet::SetFormat(int row, int col, const Format& format) {
  const std::uint16_t id = formats_.Intern(format);
  CellFor(row, col).format = id;
}

void Worksheet::FormatRange(const CellRange& range, const std::function<void(Format&)>& change) {
  CheckCell(range.firstRow, range.firstCol);
  CheckCell(range.lastRow, range.lastCol);
  for (int r = range.firstRow; r <= range.lastRow; ++r)
    for (int c = range.firstCol; c <= range.lastCol; ++c) {
      Cell& cell = CellFor(r, c);
      Format f = formats_.Get(cell.format);
      change(f);
      cell.format = formats_.Intern(f);
    }
}

void Worksheet::FormatColumns(int firstCol, int lastCol, const std::function<void(Format&)>& change) {
  CheckCell(0, firstCol);
  CheckCell(0, lastCol);
  for (int c = firstCol; c <= lastCol; ++c) {
    Format f = formats_.Get(columns_[c].format);
    change(f);
    columns_[c].format = formats_.Intern(f);
  }
  for (Row& row : rows_)
    for (Cell& cell : row.cells)
      if (cell.col >= firstCol && cell.col <= lastCol) {
        Format f = formats_.Get(cell.format);
        change(f);
        cell.format = formats_.Intern(f);
      }
}

void Worksheet::SetColumnWidth(int col, double characters) {
  CheckCell(0, col);
  if (!(characters > 0 && characters <= 255)) throw std::invalid_argument("ancho de columna no válido");
  columns_[col].width = characters;
}

void Worksheet::SetRowHeight(int row, double points) {
  CheckCell(row, 0);
  if (!(points > 0 && points <= 409)) throw std::invalid_argument("alto de renglón no válido");
  if (static_cast<int>(rows_.size()) <= row) rows_.resize(row + 1);
  rows_[row].height = points;
}

void Worksheet::WriteColumns(ByteWriter& out) const {
  WriteU16Record(out, rec::kDefColWidth, 8);
  for (int c = 0; c < kMaxColumns; ++c) {
    const Column& col = columns_[c];
    if (col.width == 0 && col.format == 0) continue;
    // Excel keeps the width in 1/256 of a character including 5 pixels of padding (7-pixel digits).
    const double width = col.width == 0 ? 8.43 : col.width;
    const double pixels = width < 1 ? std::round(width * 12) : std::round(width * 7) + 5;
    ByteWriter b;
    b.U16(static_cast<std::uint16_t>(c));
    b.U16(static_cast<std::uint16_t>(c));
    b.U16(static_cast<std::uint16_t>(std::min(65535.0, std::floor(pixels * 256 / 7))));
    b.U16(FormatTable::XfIndex(col.format));
    b.U16(col.width == 0 ? 0 : 0x0002);  // width set by the user
    b.U16(0);
    WriteRecord(out, rec::kColInfo, b);
  }
}

void Worksheet::WriteDimensions(ByteWriter& out) const {
  int firstRow = -1, lastRow = -1, firstCol = kMaxColumns, lastCol = -1;
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const auto& cells = rows_[r].cells;
    if (cells.empty()) continue;
    if (firstRow < 0) firstRow = r;
    lastRow = r;
    firstCol = std::min<int>(firstCol, cells.front().col);
    lastCol = std::max<int>(lastCol, cells.back().col);
  }
  ByteWriter b;
  b.U32(firstRow < 0 ? 0 : firstRow);
  b.U32(firstRow < 0 ? 0 : lastRow + 1);
  b.U16(static_cast<std::uint16_t>(firstRow < 0 ? 0 : firstCol));
  b.U16(static_cast<std::uint16_t>(firstRow < 0 ? 0 : lastCol + 1));
  b.U16(0);
  WriteRecord(out, rec::kDimensions, b);
}

void Worksheet::WriteCells(ByteWriter& out) const {
  Evaluator evaluator(*this);
  const int rowCount = static_cast<int>(rows_.size());
  for (int block = 0; block < rowCount; block += kRowBlock) {
    const int end = std::min(rowCount, block + kRowBlock);
    for (int r = block; r < end; ++r) {
      const Row& row = rows_[r];
      if (row.cells.empty() && row.height == 0) continue;
      ByteWriter b;
      b.U16(static_cast<std::uint16_t>(r));
      b.U16(row.cells.empty() ? 0 : row.cells.front().col);
      b.U16(row.cells.empty() ? 0 : row.cells.back().col + 1);
      b.U16(row.height == 0 ? kDefaultRowTwips : static_cast<std::uint16_t>(std::round(row.height * 20)));
      b.U32(0);
      b.U32(0x000F0100 | (row.height == 0 ? 0 : 0x40));  // custom height flag
      WriteRecord(out, rec::kRow, b);
    }
    for (int r = block; r < end; ++r)
      for (const Cell& cell : rows_[r].cells) {
        ByteWriter b;
        CellHeader(b, r, cell.col, cell.format);
        switch (cell.kind) {
          case CellKind::Blank: WriteRecord(out, rec::kBlank, b); break;
          case CellKind::Text:
            b.U32(cell.index);
            WriteRecord(out, rec::kLabelSst, b);
            break;
          case CellKind::Number:
            if (auto rk = EncodeRk(cell.number)) {
              b.U32(*rk);
              WriteRecord(out, rec::kRk, b);
            } else {
              b.F64(cell.number);
              WriteRecord(out, rec::kNumber, b);
            }
            break;
          case CellKind::Formula: {
            WriteFormulaResult(b, evaluator.ValueOf(cell));
            b.U16(0x0001);  // always recalculated
            b.U32(0);
            const auto tokens = formulas_[cell.index].Tokens();
            b.U16(static_cast<std::uint16_t>(tokens.size()));
            b.Bytes(tokens.data(), tokens.size());
            WriteRecord(out, rec::kFormula, b);
            break;
          }
        }
      }
  }
}

void Worksheet::WritePageSetup(ByteWriter& out) const {
  CheckPageSetup(page_);
  WriteEmptyRecord(out, rec::kHeader);
  WriteEmptyRecord(out, rec::kFooter);
  WriteU16Record(out, rec::kHCenter, page_.centreHorizontally ? 1 : 0);
  WriteU16Record(out, rec::kVCenter, page_.centreVertically ? 1 : 0);
  WriteF64Record(out, rec::kLeftMargin, page_.leftMargin);
  WriteF64Record(out, rec::kRightMargin, page_.rightMargin);
  WriteF64Record(out, rec::kTopMargin, page_.topMargin);
  WriteF64Record(out, rec::kBottomMargin, page_.bottomMargin);
  ByteWriter b;
  b.U16(static_cast<std::uint16_t>(page_.paperSize));
  b.U16(static_cast<std::uint16_t>(page_.zoom));
  b.U16(1);  // first page number
  b.U16(1);  // fit to width
  b.U16(1);  // fit to height
  b.U16(page_.orientation == PageSetup::Orientation::Portrait ? 0x0002 : 0x0000);
  b.U16(600);
  b.U16(600);
  b.F64(page_.headerMargin);
  b.F64(page_.footerMargin);
  b.U16(1);  // copies
  WriteRecord(out, rec::kSetup, b);
}

void Worksheet::WriteWindow(ByteWriter& out, bool selected) const {
  ByteWriter b;
  // Row and column headings, zeros, automatic grid colour, outline symbols.
  std::uint16_t flags = 0x0004 | 0x0010 | 0x0020 | 0x0080;
  if (gridlinesShown_) flags |= 0x0002;
  if (selected) flags |= 0x0200 | 0x0400;
  b.U16(flags);
  b.U16(0);  // top row
  b.U16(0);  // left column
  b.U32(0x40);
  b.U16(0);
  b.U16(0);
  b.U32(0);
  WriteRecord(out, rec::kWindow2, b);
}

void Worksheet::WriteRecords(ByteWriter& out, bool selected) const {
  WriteBof(out, kBofWorksheet);
  WriteU16Record(out, rec::kCalcMode, 1);
  WriteU16Record(out, rec::kCalcCount, 100);
  WriteU16Record(out, rec::kRefMode, 1);
  WriteU16Record(out, rec::kIteration, 0);
  WriteF64Record(out, rec::kDelta, 0.001);
  WriteU16Record(out, rec::kSaveRecalc, 1);
  WriteU16Record(out, rec::kPrintHeaders, 0);
  WriteU16Record(out, rec::kPrintGridlines, page_.printGridlines ? 1 : 0);
  WriteU16Record(out, rec::kGridSet, 1);
  ByteWriter guts;
  guts.Zeros(8);
  WriteRecord(out, rec::kGuts, guts);
  ByteWriter rowHeight;
  rowHeight.U16(0);
  rowHeight.U16(kDefaultRowTwips);
  WriteRecord(out, rec::kDefaultRowHeight, rowHeight);
  WriteU16Record(out, rec::kWsBool, 0x04C1);
  WritePageSetup(out);
  WriteColumns(out);
  WriteDimensions(out);
  WriteCells(out);
  WriteWindow(out, selected);
  WriteEmptyRecord(out, rec::kEof);
}

}  // namespace marvek::xls

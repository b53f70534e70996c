// One sheet of a workbook: its cells (text, number, date, formula, or a
// formatted blank), column widths, row heights, page setup and view.
// Rows and columns count from 0; A1 is (0, 0).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteWriter.h"
#include "CellRef.h"
#include "DateTime.h"
#include "Format.h"
#include "Formula.h"

namespace marvek::xls {

class FormatTable;
class SharedStrings;

struct PageSetup {
  enum class Orientation : std::uint8_t { Portrait = 1, Landscape = 2 };
  Orientation orientation = Orientation::Portrait;
  int paperSize = 1;  // Excel paper code: 1 letter, 5 legal, 9 A4
  int zoom = 100;     // print scale in per cent, 10..400
  // Inches.
  double leftMargin = 0.75;
  double rightMargin = 0.75;
  double topMargin = 1.0;
  double bottomMargin = 1.0;
  double headerMargin = 0.5;
  double footerMargin = 0.5;
  bool centreHorizontally = false;
  bool centreVertically = false;
  bool printGridlines = false;
};

// The serial number Excel gives a date and time (1900 date system); throws
// std::out_of_range for dates before 1899-12-30.
double ExcelSerial(const DateTime& value);
// The date and time of a serial number, to the millisecond; serials below 1
// are times of day on 30 December 1899. date1904: the workbook counts from 1904.
DateTime FromExcelSerial(double serial, bool date1904 = false);

class Worksheet {
public:
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;
  ~Worksheet();

  const std::string& Name() const { return name_; }

  // The overloads without a format keep the cell's format (a new cell takes
  // its column's). Cells outside 65,536 rows x 256 columns throw std::out_of_range.
  void WriteText(int row, int col, std::string_view text);
  void WriteText(int row, int col, std::string_view text, const Format& format);
  void WriteNumber(int row, int col, double value);
  void WriteNumber(int row, int col, double value, const Format& format);
  // A cell whose number format is "General" gets "dd/mm/yyyy", or
  // "dd/mm/yyyy hh:mm:ss" when the value has a time of day.
  void WriteDate(int row, int col, const DateTime& value);
  void WriteDate(int row, int col, const DateTime& value, const Format& format);
  // Throws std::invalid_argument when the formula cannot be parsed.
  void WriteFormula(int row, int col, std::string_view formula);
  void WriteFormula(int row, int col, std::string_view formula, const Format& format);
  // An empty cell that still shows its format (borders, fill).
  void WriteBlank(int row, int col, const Format& format);

  Format FormatAt(int row, int col) const;
  void SetFormat(int row, int col, const Format& format);
  // Changes the format of every cell of the range, creating blank cells where needed.
  void FormatRange(const CellRange& range, const std::function<void(Format&)>& change);
  // Changes the format of whole columns: their cells and the cells written there later.
  void FormatColumns(int firstCol, int lastCol, const std::function<void(Format&)>& change);

  // Width in characters of the default font, as Excel shows it (8.43 is the default).
  void SetColumnWidth(int col, double characters);
  void SetRowHeight(int row, double points);
  PageSetup& Page() { return page_; }
  const PageSetup& Page() const { return page_; }
  void SetGridlinesShown(bool shown) { gridlinesShown_ = shown; }

  // The sheet's substream; `selected` marks the sheet shown when the book opens.
  void WriteRecords(ByteWriter& out, bool selected) const;

private:
  friend class Workbook;
  Worksheet(std::string name, FormatTable& formats, SharedStrings& strings);

  enum class CellKind : std::uint8_t { Blank, Text, Number, Formula };
  struct Cell {
    std::uint16_t col = 0;
    CellKind kind = CellKind::Blank;
    std::uint16_t format = 0;
    double number = 0;
    std::uint32_t index = 0;  // shared string or formula
  };
  struct Row {
    std::vector<Cell> cells;  // ascending column
    double height = 0;        // points; 0 = default
  };
  struct Column {
    double width = 0;  // characters; 0 = default
    std::uint16_t format = 0;
  };
  class Evaluator;

  Cell& CellFor(int row, int col);
  const Cell* FindCell(int row, int col) const;
  void Put(int row, int col, CellKind kind, double number, std::uint32_t index, const Format* format);
  void WriteColumns(ByteWriter& out) const;
  void WriteDimensions(ByteWriter& out) const;
  void WriteCells(ByteWriter& out) const;
  void WritePageSetup(ByteWriter& out) const;
  void WriteWindow(ByteWriter& out, bool selected) const;

  std::string name_;
  FormatTable& formats_;
  SharedStrings& strings_;
  std::vector<Row> rows_;
  std::vector<Column> columns_;
  std::vector<Formula> formulas_;
  PageSetup page_;
  bool gridlinesShown_ = true;
};

}  // namespace marvek::xls

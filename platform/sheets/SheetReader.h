// Reading the sheets of a workbook file: one interface, one reader per file
// format (Excel 97-2003 .xls and Excel 2007 .xlsx), chosen by the file's
// extension. Each sheet read comes back as rows of cells, row 1 first.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "DateTime.h"
#include "ReadBounds.h"

namespace marvek::sheets {

// Empty, number, text, or a cell formatted as a date or time.
using Cell = std::variant<std::monostate, double, std::string, DateTime>;

struct Sheet {
  std::string name;
  std::vector<std::vector<Cell>> rows;  // rows[0] is row 1; a row holds its cells up to the last one used
  friend bool operator==(const Sheet&, const Sheet&) = default;
};

// A file that cannot be read as a workbook; the message says which file and why.
class SheetError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Throws SheetError: "No se pudo leer el libro <path>: <why>".
[[noreturn]] void ThrowSheetError(const std::string& path, const std::string& why);

class WorkbookReader {
public:
  virtual ~WorkbookReader() = default;
  // The sheets the bounds choose, in the workbook's order, each with at most
  // maxRows rows and kMaxColumnsRead columns. Throws SheetError, also for a
  // file past a budget of ReadBounds.h.
  virtual std::vector<Sheet> Read(const std::string& path, const ReadBounds& bounds) const = 0;
};

// The reader of the file's format by its extension (".xls", ".xlsx", in any case); null for others.
std::unique_ptr<WorkbookReader> ReaderFor(const std::string& path);
// Reads the file with the reader of its format; throws SheetError, also for an unknown format.
std::vector<Sheet> ReadWorkbook(const std::string& path, const ReadBounds& bounds);
// The first sheets of the workbook.
std::vector<Sheet> ReadWorkbook(const std::string& path, std::size_t maxRows);

// Puts a cell at row and column (zero-based), growing the sheet as needed.
void PutCell(Sheet& sheet, std::size_t row, std::size_t column, Cell cell);

}  // namespace marvek::sheets

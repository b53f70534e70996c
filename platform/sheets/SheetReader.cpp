#include "SheetReader.h"

#include "Text.h"
#include "XlsReader.h"
#include "XlsxReader.h"

namespace marvek::sheets {

namespace {

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

}  // namespace

void ThrowSheetError(const std::string& path, const std::string& why) {
  throw SheetError("No se pudo leer el libro " + path + ": " + why);
}

std::unique_ptr<WorkbookReader> ReaderFor(const std::string& path) {
  if (EndsWithNoCase(path, ".xls")) return std::make_unique<XlsReader>();
  if (EndsWithNoCase(path, ".xlsx")) return std::make_unique<XlsxReader>();
  return nullptr;
}

std::vector<Sheet> ReadWorkbook(const std::string& path, const ReadBounds& bounds) {
  const std::unique_ptr<WorkbookReader> reader = ReaderFor(path);
  if (!reader) throw SheetError("Solo se pueden abrir libros .xls y .xlsx: " + path);
  return reader->Read(path, bounds);
}

std::vector<Sheet> ReadWorkbook(const std::string& path, std::size_t maxRows) {
  return ReadWorkbook(path, ReadBounds{maxRows, {}});
}

void PutCell(Sheet& sheet, std::size_t row, std::size_t column, Cell cell) {
  if (sheet.rows.size() <= row) sheet.rows.resize(row + 1);
  std::vector<Cell>& cells = sheet.rows[row];
  if (cells.size() <= column) cells.resize(column + 1);
  cells[column] = std::move(cell);
}

}  // namespace marvek::sheets

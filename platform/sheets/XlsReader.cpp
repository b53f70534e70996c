#include "XlsReader.h"

#include <freexl.h>

#include <cstdio>
#include <memory>

namespace marvek::sheets {
namespace {

struct CloseXls {
  void operator()(const void* handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, CloseXls>;

void Check(int rc, const std::string& path) {
  if (rc == FREEXL_OK) return;
  if (rc == FREEXL_FILE_NOT_FOUND) ThrowSheetError(path, "el archivo no existe o no se puede abrir");
  ThrowSheetError(path, "el archivo está dañado o no es un libro de Excel 97-2003 (código " + std::to_string(rc) + ")");
}

// FreeXL gives dates as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
Cell DateCell(const FreeXL_CellValue& value) {
  int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
  const char* text = value.value.text_value;
  const bool read = value.type == FREEXL_CELL_DATE       ? std::sscanf(text, "%d-%d-%d", &y, &mo, &d) == 3
                    : value.type == FREEXL_CELL_DATETIME ? std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6
                                                         : std::sscanf(text, "%d:%d:%d", &h, &mi, &s) == 3;
  const std::optional<DateTime> moment = read ? DateTime::TryFromParts(y, mo, d, h, mi, s) : std::nullopt;
  if (!moment) return std::string(text);
  return *moment;
}

Cell CellOf(const FreeXL_CellValue& value) {
  switch (value.type) {
    case FREEXL_CELL_INT: return static_cast<double>(value.value.int_value);
    case FREEXL_CELL_DOUBLE: return value.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return std::string(value.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return DateCell(value);
    default: return std::monostate{};
  }
}

Sheet ReadSheet(const void* handle, unsigned short index, std::size_t maxRows, const std::string& path) {
  Sheet sheet;
  const char* name = nullptr;
  Check(freexl_get_worksheet_name(handle, index, &name), path);
  sheet.name = name ? name : "";
  Check(freexl_select_active_worksheet(handle, index), path);
  unsigned int rows = 0;
  unsigned short columns = 0;
  Check(freexl_worksheet_dimensions(handle, &rows, &columns), path);
  for (unsigned int r = 0; r < rows && r < maxRows; ++r)
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue value;
      Check(freexl_get_cell_value(handle, r, c, &value), path);
      Cell cell = CellOf(value);
      if (!std::holds_alternative<std::monostate>(cell)) PutCell(sheet, r, c, std::move(cell));
    }
  return sheet;
}

}  // namespace

std::vector<Sheet> XlsReader::Read(const std::string& path, std::size_t maxRows) const {
  const void* raw = nullptr;
  const int rc = freexl_open(path.c_str(), &raw);
  XlsHandle handle(raw);  // closed even when opening failed, as FreeXL asks
  Check(rc, path);
  unsigned int info = 0;
  Check(freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &info), path);
  if (info == FREEXL_BIFF_OBFUSCATED) ThrowSheetError(path, "el libro está protegido con contraseña");
  Check(freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &info), path);
  std::vector<Sheet> sheets;
  for (unsigned int i = 0; i < info; ++i) sheets.push_back(ReadSheet(raw, static_cast<unsigned short>(i), maxRows, path));
  return sheets;
}

}  // namespace marvek::sheets

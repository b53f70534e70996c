#include "SheetFixtures.h"

#include <xlsxwriter.h>

#include <stdexcept>

#include "Workbook.h"

namespace marvek::test {
namespace {

void WriteXls(const std::string& path, const std::vector<sheets::Sheet>& sheets) {
  xls::Workbook book;
  for (const sheets::Sheet& s : sheets) {
    xls::Worksheet& out = book.AddWorksheet(s.name);
    for (std::size_t r = 0; r < s.rows.size(); ++r)
      for (std::size_t c = 0; c < s.rows[r].size(); ++c) {
        const int row = static_cast<int>(r), col = static_cast<int>(c);
        const sheets::Cell& cell = s.rows[r][c];
        if (const auto* n = std::get_if<double>(&cell)) out.WriteNumber(row, col, *n);
        if (const auto* t = std::get_if<std::string>(&cell); t && !t->empty()) out.WriteText(row, col, *t);
        if (const auto* d = std::get_if<DateTime>(&cell)) out.WriteDate(row, col, *d);
      }
  }
  book.Save(path);
}

void WriteXlsx(const std::string& path, const std::vector<sheets::Sheet>& sheets, bool inlineStrings) {
  lxw_workbook_options options{};
  options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (!book) throw std::runtime_error("no se pudo crear " + path);
  lxw_format* fecha = workbook_add_format(book);
  format_set_num_format(fecha, "dd/mm/yyyy");
  for (const sheets::Sheet& s : sheets) {
    lxw_worksheet* out = workbook_add_worksheet(book, s.name.c_str());
    for (std::size_t r = 0; r < s.rows.size(); ++r)
      for (std::size_t c = 0; c < s.rows[r].size(); ++c) {
        const auto row = static_cast<lxw_row_t>(r);
        const auto col = static_cast<lxw_col_t>(c);
        const sheets::Cell& cell = s.rows[r][c];
        if (const auto* n = std::get_if<double>(&cell)) worksheet_write_number(out, row, col, *n, nullptr);
        if (const auto* t = std::get_if<std::string>(&cell); t && !t->empty())
          worksheet_write_string(out, row, col, t->c_str(), nullptr);
        if (const auto* d = std::get_if<DateTime>(&cell)) {
          lxw_datetime when{d->Year(), d->Month(), d->Day(), d->Hour(), d->Minute(), static_cast<double>(d->Second())};
          worksheet_write_datetime(out, row, col, &when, fecha);
        }
      }
  }
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("no se pudo escribir " + path);
}

}  // namespace

std::string ExtensionOf(SheetFormat format) { return format == SheetFormat::Xls ? ".xls" : ".xlsx"; }

void WriteSheets(SheetFormat format, const std::string& path, const std::vector<sheets::Sheet>& sheets) {
  if (format == SheetFormat::Xls) return WriteXls(path, sheets);
  WriteXlsx(path, sheets, format == SheetFormat::XlsxInlineStrings);
}

}  // namespace marvek::test

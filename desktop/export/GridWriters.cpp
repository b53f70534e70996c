#include "GridWriters.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "FileReplace.h"
#include "Workbook.h"

namespace marvek {
namespace {

const GridCell& CellAt(const std::vector<GridCell>& row, std::size_t col) {
  static const GridCell kEmpty;
  return col < row.size() ? row[col] : kEmpty;
}

// Characters XML 1.0 cannot carry are left out.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
  }
  return out;
}

const char* KindName(GridColumnKind kind) {
  switch (kind) {
    case GridColumnKind::Number: return "number";
    case GridColumnKind::Date: return "date";
    case GridColumnKind::DateTime: return "datetime";
    case GridColumnKind::Time: return "time";
    default: return "text";
  }
}

std::string XmlValue(const GridCell& cell) {
  switch (cell.kind) {
    case GridCell::Kind::Text: return Escape(cell.text);
    case GridCell::Kind::Number: return ShortestNumber(cell.number);
    case GridCell::Kind::Date: return cell.date.Format("yyyy-MM-ddTHH:mm:ss");
    default: return {};
  }
}

std::string FlatText(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string NumberFormat(const GridColumn& column, const GridCell& cell) {
  if (cell.kind == GridCell::Kind::Date) {
    switch (column.kind) {
      case GridColumnKind::Date: return "dd/mm/yyyy";
      case GridColumnKind::Time: return "hh:mm";
      case GridColumnKind::DateTime: return "dd/mm/yyyy hh:mm:ss";
      default: return cell.date.TimeOfDayMs() == 0 ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm:ss";
    }
  }
  if (column.decimals <= 0) return column.decimals == 0 ? "0" : "General";
  return "0." + std::string(static_cast<std::size_t>(column.decimals), '0');
}

// Sheet names cannot hold : \ / ? * [ ].
std::string SheetNameFor(const std::string& path) {
  std::string name = std::filesystem::path(path).stem().string();
  for (char& c : name)
    if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos) c = '_';
  return name.empty() ? "Hoja1" : name;
}

}  // namespace

std::string GridToHtml(const GridSnapshot& grid, const std::string& title) {
  std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escape(title) +
                     "</title>\n</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<thead>\n<tr>";
  for (const GridColumn& c : grid.columns)
    html += "<th style=\"width:" + std::to_string(c.width) + "px\">" + Escape(c.caption) + "</th>";
  html += "</tr>\n</thead>\n<tbody>\n";
  for (const auto& row : grid.rows) {
    html += "<tr>";
    for (std::size_t i = 0; i < grid.columns.size(); ++i) {
      const GridCell& cell = CellAt(row, i);
      html += cell.kind == GridCell::Kind::Number ? "<td align=\"right\">" : "<td>";
      html += Escape(DisplayText(grid.columns[i], cell)) + "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n</body>\n</html>\n";
  return html;
}

std::string GridToXml(const GridSnapshot& grid) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<grid>\n  <columns>\n";
  for (const GridColumn& c : grid.columns)
    xml += "    <column caption=\"" + Escape(c.caption) + "\" kind=\"" + KindName(c.kind) + "\" width=\"" +
           std::to_string(c.width) + "\"/>\n";
  xml += "  </columns>\n  <rows>\n";
  for (const auto& row : grid.rows) {
    xml += "    <row>";
    for (std::size_t i = 0; i < grid.columns.size(); ++i) {
      const std::string value = XmlValue(CellAt(row, i));
      xml += value.empty() ? "<cell/>" : "<cell>" + value + "</cell>";
    }
    xml += "</row>\n";
  }
  xml += "  </rows>\n</grid>\n";
  return xml;
}

std::string GridToText(const GridSnapshot& grid) {
  std::string text;
  for (std::size_t i = 0; i < grid.columns.size(); ++i) text += (i ? "\t" : "") + FlatText(grid.columns[i].caption);
  text += "\r\n";
  for (const auto& row : grid.rows) {
    for (std::size_t i = 0; i < grid.columns.size(); ++i)
      text += (i ? "\t" : "") + FlatText(DisplayText(grid.columns[i], CellAt(row, i)));
    text += "\r\n";
  }
  return text;
}

void WriteGridFile(const std::string& path, const std::string& content) { xls::ReplaceFileContents(path, content); }

void WriteGridXls(const GridSnapshot& grid, const std::string& path) {
  if (grid.rows.size() + 1 > static_cast<std::size_t>(xls::kMaxRows))
    throw std::length_error("El grid tiene más renglones de los que caben en un archivo XLS (65,535)");
  if (grid.columns.size() > static_cast<std::size_t>(xls::kMaxColumns))
    throw std::length_error("El grid tiene más columnas de las que caben en un archivo XLS (256)");
  xls::Workbook book;
  xls::Worksheet& sheet = book.AddWorksheet(SheetNameFor(path));
  xls::Format heading;
  heading.font.bold = true;
  for (std::size_t i = 0; i < grid.columns.size(); ++i) {
    const int col = static_cast<int>(i);
    sheet.WriteText(0, col, grid.columns[i].caption, heading);
    // Excel's character width is 7 pixels plus 5 of padding.
    sheet.SetColumnWidth(col, std::clamp((grid.columns[i].width - 5) / 7.0, 1.0, 255.0));
  }
  for (std::size_t r = 0; r < grid.rows.size(); ++r) {
    const int row = static_cast<int>(r + 1);
    for (std::size_t i = 0; i < grid.columns.size(); ++i) {
      const GridCell& cell = CellAt(grid.rows[r], i);
      const int col = static_cast<int>(i);
      xls::Format format;
      format.numberFormat = NumberFormat(grid.columns[i], cell);
      switch (cell.kind) {
        case GridCell::Kind::Text:
          // An empty string in the shared strings makes the workbook unreadable to the import; empty stays empty.
          if (!cell.text.empty()) sheet.WriteText(row, col, cell.text);
          break;
        case GridCell::Kind::Number:
          if (std::isfinite(cell.number)) sheet.WriteNumber(row, col, cell.number, format);
          break;
        case GridCell::Kind::Date: sheet.WriteDate(row, col, cell.date, format); break;
        case GridCell::Kind::Empty: break;
      }
    }
  }
  book.Save(path);
}

}  // namespace marvek

#include "XlsxReader.h"

#include <charconv>
#include <map>
#include <set>

#include "ReadBounds.h"
#include "Settings.h"
#include "Worksheet.h"
#include "XlsxPackage.h"

namespace marvek::sheets {
namespace {

constexpr const char* kWorkbook = "xl/workbook.xml";
constexpr const char* kWorkbookRelations = "xl/_rels/workbook.xml.rels";
constexpr const char* kSharedStrings = "xl/sharedStrings.xml";
constexpr const char* kStyles = "xl/styles.xml";

std::optional<double> Number(const std::string& text) {
  double out = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() ? std::optional<double>(out) : std::nullopt;
}

struct CellAddress {
  long long row = 0, col = 0;
};

// "B12" as row 11, column 1: any address of an .xlsx sheet, not only those a BIFF8 sheet holds.
std::optional<CellAddress> ParseAddress(std::string_view text) {
  CellAddress at;
  std::size_t i = 0;
  for (; i < text.size() && i < 3 && text[i] >= 'A' && text[i] <= 'Z'; ++i) at.col = at.col * 26 + (text[i] - 'A' + 1);
  const std::size_t digits = i;
  for (; i < text.size() && i - digits < 7 && text[i] >= '0' && text[i] <= '9'; ++i) at.row = at.row * 10 + (text[i] - '0');
  if (digits == 0 || i == digits || i != text.size() || at.row == 0) return std::nullopt;
  return CellAddress{at.row - 1, at.col - 1};
}

struct SheetEntry {
  std::string name, relation;
};

struct Workbook {
  std::vector<SheetEntry> sheets;
  bool date1904 = false;
};

Workbook ReadWorkbookPart(const XlsxPackage& package) {
  Workbook book;
  const auto part = package.Open(kWorkbook);
  while (part->Next()) {
    if (part->IsStart("workbookPr")) {
      const std::string d = part->Attribute("date1904");
      book.date1904 = d == "1" || d == "true";
    } else if (part->IsStart("sheet")) {
      book.sheets.push_back({part->Attribute("name"), part->Attribute("id")});
    }
  }
  return book;
}

// Relation id to the part's path inside the package.
std::map<std::string, std::string> ReadRelations(const XlsxPackage& package) {
  std::map<std::string, std::string> targets;
  const auto part = package.Open(kWorkbookRelations);
  while (part->Next()) {
    if (!part->IsStart("Relationship")) continue;
    const std::string target = part->Attribute("Target");
    targets[part->Attribute("Id")] = !target.empty() && target[0] == '/' ? target.substr(1) : "xl/" + target;
  }
  return targets;
}

// The text of a string item: its own <t> or the <t> of each run, without phonetic runs.
std::string ReadStringItem(XmlPart& part, std::string_view end) {
  std::string text;
  int phonetic = 0;
  bool inText = false;
  while (part.Next() && !part.IsEnd(end)) {
    if (part.IsStart("rPh") && !part.IsEmptyElement()) ++phonetic;
    else if (part.IsEnd("rPh")) --phonetic;
    else if (part.IsStart("t")) inText = !part.IsEmptyElement();
    else if (part.IsEnd("t")) inText = false;
    else if (inText && phonetic == 0) text += part.Text();
  }
  return text;
}

std::vector<std::string> ReadSharedStrings(const XlsxPackage& package, ReadBudget& budget) {
  std::vector<std::string> strings;
  if (!package.Has(kSharedStrings)) return strings;
  const auto part = package.Open(kSharedStrings);
  while (part->Next())
    if (part->IsStart("si")) {
      strings.push_back(part->IsEmptyElement() ? std::string() : ReadStringItem(*part, "si"));
      budget.AddSharedString(strings.back().size());
    }
  return strings;
}

// The cell styles (indexes of cellXfs) whose number format is a date or time.
std::set<int> ReadDateStyles(const XlsxPackage& package) {
  std::set<int> dates;
  if (!package.Has(kStyles)) return dates;
  std::map<int, std::string> codes;
  const auto part = package.Open(kStyles);
  bool inCellXfs = false;
  int style = 0;
  while (part->Next()) {
    if (part->IsStart("numFmt")) {
      codes[ToIntDef(part->Attribute("numFmtId"), -1)] = part->Attribute("formatCode");
    } else if (part->IsStart("cellXfs")) {
      inCellXfs = !part->IsEmptyElement();
    } else if (part->IsEnd("cellXfs")) {
      inCellXfs = false;
    } else if (inCellXfs && part->IsStart("xf")) {
      const int id = ToIntDef(part->Attribute("numFmtId"), 0);
      if (IsDateFormat(id, codes.count(id) ? codes[id] : std::string())) dates.insert(style);
      ++style;
    }
  }
  return dates;
}

struct Context {
  const std::vector<std::string>& strings;
  const std::set<int>& dateStyles;
  bool date1904;
  ReadBudget& budget;
};

std::size_t TextBytes(const Cell& cell) {
  const auto* text = std::get_if<std::string>(&cell);
  return text ? text->size() : 0;
}

Cell ValueOf(const std::string& type, const std::string& value, int style, const Context& ctx) {
  if (type == "s") {
    const int index = ToIntDef(value, -1);
    return index >= 0 && static_cast<std::size_t>(index) < ctx.strings.size() ? Cell(ctx.strings[index]) : Cell();
  }
  if (type == "str" || type == "inlineStr" || type == "e" || type == "d") return value;
  if (value.empty()) return std::monostate{};
  const std::optional<double> number = Number(value);
  if (!number) return value;
  if (type != "b" && ctx.dateStyles.count(style)) return xls::FromExcelSerial(*number, ctx.date1904);
  return *number;
}

// One <c> element: its value, from <v> or from the inline string's <is>.
Cell ReadCell(XmlPart& part, const Context& ctx) {
  const std::string type = part.Attribute("t");
  const int style = ToIntDef(part.Attribute("s"), 0);
  std::string value;
  if (!part.IsEmptyElement()) {
    bool inValue = false;
    while (part.Next() && !part.IsEnd("c")) {
      if (part.IsStart("v")) inValue = !part.IsEmptyElement();
      else if (part.IsEnd("v")) inValue = false;
      else if (part.IsStart("is") && !part.IsEmptyElement()) value = ReadStringItem(part, "is");
      else if (inValue) value += part.Text();
    }
  }
  return ValueOf(type, value, style, ctx);
}

Sheet ReadSheet(const XlsxPackage& package, const std::string& name, const std::string& partName,
                std::size_t maxRows, const Context& ctx) {
  Sheet sheet;
  sheet.name = name;
  const auto part = package.Open(partName);
  long long row = -1, column = -1;
  bool inRow = false;
  while (part->Next()) {
    if (part->IsStart("row")) {
      const int r = ToIntDef(part->Attribute("r"), 0);
      row = r > 0 ? r - 1 : row + 1;
      column = -1;
      inRow = !part->IsEmptyElement();
      // Rows come in order: past the rows asked for, nothing more is read.
      if (row >= static_cast<long long>(maxRows)) break;
    } else if (part->IsEnd("row")) {
      inRow = false;
    } else if (part->IsStart("c")) {
      const std::optional<CellAddress> ref = ParseAddress(part->Attribute("r"));
      // A cell belongs inside its row; one elsewhere could make the reader run on past every bound.
      if (!inRow || (ref && ref->row != row)) ThrowSheetError(package.Path(), "el archivo está dañado (" + partName + ")");
      column = ref ? ref->col : column + 1;
      Cell cell = ReadCell(*part, ctx);
      if (column >= static_cast<long long>(kMaxColumnsRead) || std::holds_alternative<std::monostate>(cell)) continue;
      ctx.budget.AddCell(TextBytes(cell));
      PutCell(sheet, static_cast<std::size_t>(row), static_cast<std::size_t>(column), std::move(cell));
    }
  }
  return sheet;
}

}  // namespace

bool IsDateFormat(int id, const std::string& code) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
    return true;
  // A custom code shows a date when it has d, m, y, h or s outside quoted text, escapes and [colour] blocks.
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') quoted = !quoted;
    else if (quoted) continue;
    else if (c == '\\' || c == '_' || c == '*') ++i;
    else if (c == '[') {
      const std::size_t close = code.find(']', i);
      const std::string block = code.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      // [h], [mm], [ss] are elapsed times; [Red], [$-409] are not dates.
      if (!block.empty() && std::string("hHmMsS").find(block[0]) != std::string::npos) return true;
      if (close == std::string::npos) break;
      i = close;
    } else if (std::string("dDmMyYhHsS").find(c) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::vector<Sheet> XlsxReader::Read(const std::string& path, const ReadBounds& bounds) const {
  ReadBudget budget(path);
  const XlsxPackage package(path, budget);
  const Workbook book = ReadWorkbookPart(package);
  const std::map<std::string, std::string> relations = ReadRelations(package);
  const std::vector<std::string> strings = ReadSharedStrings(package, budget);
  const std::set<int> dateStyles = ReadDateStyles(package);
  const Context ctx{strings, dateStyles, book.date1904, budget};
  std::vector<std::string> names;
  for (const SheetEntry& entry : book.sheets) names.push_back(entry.name);
  std::vector<Sheet> sheets;
  for (const std::size_t i : ChooseSheets(names, bounds)) {
    const SheetEntry& entry = book.sheets[i];
    const auto target = relations.find(entry.relation);
    if (target == relations.end()) ThrowSheetError(path, "la hoja " + entry.name + " no tiene su parte en el libro");
    sheets.push_back(ReadSheet(package, entry.name, target->second, bounds.maxRows, ctx));
  }
  return sheets;
}

}  // namespace marvek::sheets

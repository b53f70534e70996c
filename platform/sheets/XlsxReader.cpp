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

// A sheet's rows and cells, taken as the part is read.
class SheetEvents : public XmlEvents {
public:
  SheetEvents(const XlsxPackage& package, const std::string& partName, std::size_t maxRows, const Context& ctx,
              Sheet& sheet)
      : package_(package), partName_(partName), maxRows_(static_cast<long long>(maxRows)), ctx_(ctx), sheet_(sheet) {}

  void Start(std::string_view name, const std::vector<Attribute>& attributes) override {
    if (inString_) return StartInString(name);
    if (inCell_) {
      if (name == "v") inValue_ = true;
      else if (name == "is") StartString();
      return;
    }
    if (name == "row") StartRow(attributes);
    else if (name == "c") StartCell(attributes);
  }

  void End(std::string_view name) override {
    if (inString_) return EndInString(name);
    if (inCell_) {
      if (name == "v") inValue_ = false;
      else if (name == "c") EndCell();
      return;
    }
    if (name == "row") inRow_ = false;
  }

  void Text(std::string_view text) override {
    if (inString_) {
      if (inText_ && phonetic_ == 0) string_ += text;
    } else if (inCell_ && inValue_) {
      value_ += text;
    }
  }

  bool Done() const override { return done_; }

private:
  static std::string_view Find(const std::vector<Attribute>& attributes, std::string_view name) {
    for (const Attribute& a : attributes)
      if (a.localName == name) return a.value;
    return {};
  }

  void StartRow(const std::vector<Attribute>& attributes) {
    const int r = ToIntDef(std::string(Find(attributes, "r")), 0);
    row_ = r > 0 ? r - 1 : row_ + 1;
    column_ = -1;
    inRow_ = true;
    // Rows come in order: past the rows asked for, nothing more is read.
    if (row_ >= maxRows_) done_ = true;
  }

  void StartCell(const std::vector<Attribute>& attributes) {
    const std::optional<CellAddress> ref = ParseAddress(Find(attributes, "r"));
    // A cell belongs inside its row; one elsewhere could make the reader run on past every bound.
    if (!inRow_ || (ref && ref->row != row_)) ThrowSheetError(package_.Path(), "el archivo está dañado (" + partName_ + ")");
    column_ = ref ? ref->col : column_ + 1;
    type_ = Find(attributes, "t");
    const std::string_view style = Find(attributes, "s");
    style_ = style.empty() ? 0 : ToIntDef(std::string(style), 0);
    value_.clear();
    inCell_ = true;
    inValue_ = false;
  }

  void EndCell() {
    inCell_ = false;
    Cell cell = ValueOf(type_, value_, style_, ctx_);
    if (column_ >= static_cast<long long>(kMaxColumnsRead) || std::holds_alternative<std::monostate>(cell)) return;
    ctx_.budget.AddCell(TextBytes(cell));
    PutCell(sheet_, static_cast<std::size_t>(row_), static_cast<std::size_t>(column_), std::move(cell));
  }

  // An inline string: its own <t> or the <t> of each run, without phonetic runs.
  void StartString() {
    inString_ = true;
    string_.clear();
    phonetic_ = 0;
    inText_ = false;
  }
  void StartInString(std::string_view name) {
    if (name == "rPh") ++phonetic_;
    else if (name == "t") inText_ = true;
  }
  void EndInString(std::string_view name) {
    if (name == "rPh") --phonetic_;
    else if (name == "t") inText_ = false;
    else if (name == "is") {
      inString_ = false;
      value_ = string_;
    }
  }

  const XlsxPackage& package_;
  const std::string& partName_;
  const long long maxRows_;
  const Context& ctx_;
  Sheet& sheet_;
  long long row_ = -1, column_ = -1;
  bool inRow_ = false, inCell_ = false, inValue_ = false, inString_ = false, inText_ = false, done_ = false;
  int phonetic_ = 0;
  int style_ = 0;
  std::string type_, value_, string_;  // of the cell at hand
};

Sheet ReadSheet(const XlsxPackage& package, const std::string& name, const std::string& partName,
                std::size_t maxRows, const Context& ctx) {
  Sheet sheet;
  sheet.name = name;
  SheetEvents events(package, partName, maxRows, ctx, sheet);
  package.Parse(partName, events);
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

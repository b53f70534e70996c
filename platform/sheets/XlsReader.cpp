#include "XlsReader.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include "BiffRecords.h"
#include "CompoundFileReader.h"
#include "Worksheet.h"
#include "XlsxReader.h"

namespace marvek::sheets {
namespace {

enum : std::uint16_t {
  kBof = 0x0809,
  kEof = 0x000A,
  kFilePass = 0x002F,
  kDateMode = 0x0022,
  kBoundSheet = 0x0085,
  kFormat = 0x041E,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kNumber = 0x0203,
  kRk = 0x027E,
  kMulRk = 0x00BD,
  kLabel = 0x0204,
  kRString = 0x00D6,
  kLabelSst = 0x00FD,
  kBoolErr = 0x0205,
  kFormula = 0x0006,
  kString = 0x0207,
};
constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint8_t kWorksheet = 0x00;

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) ThrowSheetError(path, "el archivo no existe o no se puede abrir");
  const std::streamoff size = in.tellg();
  if (size < 0) ThrowSheetError(path, "el archivo no existe o no se puede abrir");
  if (static_cast<std::uint64_t>(size) > kMaxBytesRead) ThrowSheetError(path, "el libro es demasiado grande para importarlo");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) ThrowSheetError(path, "el archivo no se puede leer");
  return bytes;
}

struct SheetEntry {
  std::string name;
  std::size_t offset = 0;
};

struct Globals {
  std::vector<SheetEntry> sheets;
  std::vector<std::string> strings;
  std::vector<bool> dateXf;  // by XF index: the cell shows a date or time
  bool date1904 = false;
};

void CheckBof(BiffRecords& records) {
  const std::optional<BiffRecord> bof = records.Next();
  if (!bof || bof->id != kBof || bof->size < 4) throw BiffDamage{};
  if (BiffCursor(*bof).U16() != kBiff8) throw BiffDamage{};
}

void ReadSst(BiffRecords& records, const BiffRecord& sst, Globals& g, ReadBudget& budget) {
  BiffCursor cursor(sst);
  while (const std::optional<BiffRecord> more = records.NextContinue()) cursor.Continue(*more);
  cursor.Skip(4);  // total uses
  const std::uint32_t unique = cursor.U32();
  // The count is the file's word: each string is read and paid for before the next.
  for (std::uint32_t i = 0; i < unique && !cursor.AtEnd(); ++i) {
    g.strings.push_back(cursor.RichString());
    budget.AddSharedString(g.strings.back().size());
  }
}

Globals ReadGlobals(const std::vector<std::uint8_t>& stream, const std::string& path, ReadBudget& budget) {
  Globals g;
  std::map<std::uint16_t, std::string> codes;
  std::vector<std::uint16_t> xfFormats;
  BiffRecords records(stream);
  CheckBof(records);
  while (const std::optional<BiffRecord> r = records.Next()) {
    if (r->id == kEof) break;
    BiffCursor c(*r);
    switch (r->id) {
      case kFilePass: ThrowSheetError(path, "el libro está protegido con contraseña");
      case kDateMode: g.date1904 = c.U16() == 1; break;
      case kBoundSheet: {
        SheetEntry e;
        e.offset = c.U32();
        c.U8();  // visibility
        const std::uint8_t type = c.U8();
        e.name = c.String8();
        if (type == kWorksheet) g.sheets.push_back(std::move(e));
        break;
      }
      case kFormat: {
        const std::uint16_t id = c.U16();
        codes[id] = c.String16();
        break;
      }
      case kXf: c.Skip(2); xfFormats.push_back(c.U16()); break;
      case kSst: ReadSst(records, *r, g, budget); break;
      default: break;
    }
  }
  for (const std::uint16_t id : xfFormats) {
    const auto code = codes.find(id);
    g.dateXf.push_back(IsDateFormat(id, code == codes.end() ? std::string() : code->second));
  }
  return g;
}

double RkValue(std::uint32_t rk) {
  double value = 0;
  if (rk & 0x02) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return rk & 0x01 ? value / 100 : value;
}

class SheetBuilder {
public:
  SheetBuilder(const Globals& g, std::size_t maxRows, ReadBudget& budget) : g_(g), maxRows_(maxRows), budget_(budget) {}

  void Number(std::uint16_t row, std::uint16_t col, std::uint16_t xf, double value) {
    if (!std::isfinite(value)) return;
    const bool date = xf < g_.dateXf.size() && g_.dateXf[xf];
    Put(row, col, date ? Cell(xls::FromExcelSerial(value, g_.date1904)) : Cell(value));
  }
  void Boolean(std::uint16_t row, std::uint16_t col, std::uint8_t value) { Put(row, col, value ? 1.0 : 0.0); }
  void Text(std::uint16_t row, std::uint16_t col, std::string text) {
    if (!text.empty()) Put(row, col, std::move(text));
  }
  void SharedText(std::uint16_t row, std::uint16_t col, std::uint32_t index) {
    if (index < g_.strings.size()) Text(row, col, g_.strings[index]);
  }
  bool Within(std::uint16_t row, std::uint16_t col) const { return row < maxRows_ && col < kMaxColumnsRead; }
  Sheet sheet;

private:
  void Put(std::uint16_t row, std::uint16_t col, Cell cell) {
    if (!Within(row, col)) return;
    const auto* text = std::get_if<std::string>(&cell);
    budget_.AddCell(text ? text->size() : 0);
    PutCell(sheet, row, col, std::move(cell));
  }
  const Globals& g_;
  std::size_t maxRows_;
  ReadBudget& budget_;
};

// A formula's cached result: a number, or a kind (text in the STRING record next, a boolean, an error, empty).
void Formula(BiffRecords& records, BiffCursor& c, std::uint16_t row, std::uint16_t col, std::uint16_t xf,
             SheetBuilder& out) {
  std::uint8_t result[8];
  for (std::uint8_t& b : result) b = c.U8();
  if (result[6] != 0xFF || result[7] != 0xFF) {
    double value = 0;
    std::memcpy(&value, result, sizeof value);
    return out.Number(row, col, xf, value);
  }
  if (result[0] == 1) return out.Boolean(row, col, result[2]);
  if (result[0] != 0) return;
  const std::optional<BiffRecord> text = records.Next();
  if (!text || text->id != kString) return;
  BiffCursor s(*text);
  while (const std::optional<BiffRecord> more = records.NextContinue()) s.Continue(*more);
  out.Text(row, col, s.String16());
}

void ReadCellRecord(BiffRecords& records, const BiffRecord& r, SheetBuilder& out) {
  BiffCursor c(r);
  const std::uint16_t row = c.U16(), col = c.U16();
  if (r.id == kMulRk) {
    // Pairs of style and value from col on, then the last column.
    const std::size_t pairs = r.size >= 6 ? (r.size - 6) / 6 : 0;
    for (std::size_t i = 0; i < pairs && col + i <= 0xFFFF; ++i) {
      const std::uint16_t xf = c.U16();
      out.Number(row, static_cast<std::uint16_t>(col + i), xf, RkValue(c.U32()));
    }
    return;
  }
  const std::uint16_t xf = c.U16();
  switch (r.id) {
    case kNumber: return out.Number(row, col, xf, c.F64());
    case kRk: return out.Number(row, col, xf, RkValue(c.U32()));
    case kLabelSst: return out.SharedText(row, col, c.U32());
    case kLabel:
    case kRString: {
      BiffCursor s(r);
      while (const std::optional<BiffRecord> more = records.NextContinue()) s.Continue(*more);
      s.Skip(6);
      return out.Text(row, col, s.String16());
    }
    case kBoolErr: {
      const std::uint8_t value = c.U8();
      if (c.U8() == 0) out.Boolean(row, col, value);
      return;
    }
    case kFormula: return Formula(records, c, row, col, xf, out);
    default: return;
  }
}

Sheet ReadSheet(const std::vector<std::uint8_t>& stream, const SheetEntry& entry, const Globals& g,
                std::size_t maxRows, ReadBudget& budget) {
  if (entry.offset >= stream.size()) throw BiffDamage{};
  BiffRecords records(stream, entry.offset);
  CheckBof(records);
  SheetBuilder out(g, maxRows, budget);
  out.sheet.name = entry.name;
  while (const std::optional<BiffRecord> r = records.Next()) {
    if (r->id == kEof) break;
    switch (r->id) {
      case kNumber: case kRk: case kMulRk: case kLabel: case kRString: case kLabelSst: case kBoolErr: case kFormula:
        ReadCellRecord(records, *r, out);
        break;
      default: break;
    }
  }
  return std::move(out.sheet);
}

}  // namespace

std::vector<Sheet> XlsReader::Read(const std::string& path, const ReadBounds& bounds) const {
  const std::vector<std::uint8_t> stream = ReadCompoundStream(ReadFile(path), u"Workbook", path);
  ReadBudget budget(path);
  try {
    const Globals g = ReadGlobals(stream, path, budget);
    std::vector<std::string> names;
    for (const SheetEntry& e : g.sheets) names.push_back(e.name);
    std::vector<Sheet> sheets;
    for (const std::size_t i : ChooseSheets(names, bounds))
      sheets.push_back(ReadSheet(stream, g.sheets[i], g, bounds.maxRows, budget));
    return sheets;
  } catch (const BiffDamage&) {
    ThrowSheetError(path, "el archivo está dañado o no es un libro de Excel 97-2003");
  }
}

}  // namespace marvek::sheets

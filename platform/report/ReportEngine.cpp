#include "ReportEngine.h"

#include <algorithm>

#include <unordered_map>

#include "Clock.h"
#include "Code128.h"
#include "ReportError.h"
#include "Text.h"

namespace marvek::report {
namespace {

// Stands for the page count in texts until the last page is known.
const std::string kTotalPagesMark = "\x1FTP\x1F";

struct Total {
  double sum = 0;
  long long count = 0;
};

class Filler;

// Names as one band of one row sees them.
class RowScope : public Scope {
public:
  RowScope(const Filler& filler, const DataSet* set, std::size_t row) : filler_(filler), set_(set), row_(row) {}
  Value Name(const std::string& name) const override;
  Value Aggregate(const ExprNode& call) const override;

private:
  const Filler& filler_;
  const DataSet* set_;
  std::size_t row_;
};

class Filler {
public:
  Filler(std::shared_ptr<const ReportDesign> design, const ReportData& data)
      : design_(*design), data_(data) {
    report_.design = std::move(design);
    CollectTotals();
  }

  FilledReport Run();

  const ReportData& Data() const { return data_; }
  std::size_t PageNumber() const { return report_.pages.size(); }
  Value TotalOf(const ExprNode& call) const {
    auto it = totals_.find(&call);
    Total t = it == totals_.end() ? Total() : it->second;
    return call.name == "COUNT" ? Value(static_cast<double>(t.count)) : Value(t.sum);
  }

private:
  void CollectTotals();
  void RunSection(std::size_t index);
  void OpenGroups(const DataSection& section, std::size_t from, const DataSet* set, std::size_t row, bool first);
  void CloseGroups(const DataSection& section, std::size_t from, const DataSet* set, std::size_t row);
  void Accumulate(std::size_t sectionIndex, const DataSection& section, const DataSet* set, std::size_t row);
  void AddTo(std::size_t band, const RowScope& scope);
  void ResetTotals(std::size_t band);
  void Place(std::size_t band, const DataSet* set, std::size_t row);
  void StartPage();
  void EndPage();
  void Emit(const Band& band, const DataSet* set, std::size_t row, double top);
  std::shared_ptr<const std::string> Picture(const Value& value);
  double Bottom() const;

  const ReportDesign& design_;
  const ReportData& data_;
  FilledReport report_;
  double y_ = 0;
  double bodyTop_ = 0;  // below the page header
  bool printedData_ = false;
  const DataSet* currentSet_ = nullptr;
  std::size_t currentRow_ = 0;
  std::vector<std::vector<const ExprNode*>> bandTotals_;  // by band index
  std::unordered_map<const ExprNode*, Total> totals_;
};

Value RowScope::Name(const std::string& name) const {
  if (EqualsNoCase(name, "Page#")) return static_cast<double>(filler_.PageNumber());
  if (EqualsNoCase(name, "TotalPages#")) return kTotalPagesMark;
  if (EqualsNoCase(name, "Line#")) return static_cast<double>(row_ + 1);
  if (EqualsNoCase(name, "Date")) return Now().DatePart();
  const ReportData& data = filler_.Data();
  auto fieldOf = [](const DataSet& set, std::size_t row, const std::string& field) -> std::optional<Value> {
    auto column = set.FieldIndex(field);
    if (!column) return std::nullopt;
    return row < set.RowCount() ? set.Row(row)[*column] : Value();
  };
  if (auto dot = name.find('.'); dot != std::string::npos) {
    if (const DataSet* set = data.Find(name.substr(0, dot))) {
      std::size_t row = set == set_ ? row_ : 0;
      if (auto value = fieldOf(*set, row, name.substr(dot + 1))) return *value;
    }
  }
  if (const Value* variable = data.Variable(name)) return *variable;
  if (set_) {
    if (auto value = fieldOf(*set_, row_, name)) return *value;
  }
  for (const DataSet& set : data.DataSets()) {
    if (auto value = fieldOf(set, 0, name)) return *value;
  }
  throw ReportError("Nombre desconocido en el reporte: '" + name + "'");
}

Value RowScope::Aggregate(const ExprNode& call) const { return filler_.TotalOf(call); }

void Filler::CollectTotals() {
  bandTotals_.resize(design_.bands.size());
  for (std::size_t b = 0; b < design_.bands.size(); ++b) {
    for (const ReportObject& o : design_.bands[b].objects) {
      o.value.CollectAggregates(bandTotals_[b]);
      if (o.visible) CollectAggregates(*o.visible, bandTotals_[b]);
      if (o.width) CollectAggregates(*o.width, bandTotals_[b]);
    }
  }
}

FilledReport Filler::Run() {
  StartPage();
  if (design_.title) Place(*design_.title, nullptr, 0);
  for (std::size_t s = 0; s < design_.sections.size(); ++s) RunSection(s);
  if (design_.summary) Place(*design_.summary, currentSet_, currentRow_);
  EndPage();
  for (FilledPage& page : report_.pages) {
    for (PageItem& item : page.items) {
      for (std::size_t at; (at = item.text.find(kTotalPagesMark)) != std::string::npos;)
        item.text.replace(at, kTotalPagesMark.size(), std::to_string(report_.pages.size()));
    }
  }
  return std::move(report_);
}

void Filler::RunSection(std::size_t index) {
  const DataSection& section = design_.sections[index];
  const Band& dataBand = design_.bands[section.data];
  const DataSet* set = data_.Find(dataBand.dataSet);
  if (!set) throw ReportError("No existe el conjunto de datos '" + dataBand.dataSet + "' del reporte");
  currentSet_ = set;
  currentRow_ = 0;
  if (section.header) Place(*section.header, set, 0);
  std::vector<Value> previous;
  for (std::size_t row = 0; row < set->RowCount(); ++row) {
    RowScope scope(*this, set, row);
    std::vector<Value> keys;
    for (std::size_t g : section.groupHeaders) keys.push_back(Evaluate(*design_.bands[g].condition, scope));
    std::size_t changed = 0;
    if (row > 0) {
      while (changed < keys.size() && keys[changed] == previous[changed]) ++changed;
      CloseGroups(section, changed, set, row - 1);
    }
    currentRow_ = row;
    OpenGroups(section, changed, set, row, row == 0);
    Place(section.data, set, row);
    printedData_ = true;
    Accumulate(index, section, set, row);
    previous = std::move(keys);
  }
  if (set->RowCount() > 0) CloseGroups(section, 0, set, set->RowCount() - 1);
}

void Filler::OpenGroups(const DataSection& section, std::size_t from, const DataSet* set, std::size_t row, bool first) {
  if (first) from = 0;
  else if (from >= section.groupHeaders.size()) return;
  for (std::size_t g = from; g < section.groupHeaders.size(); ++g) {
    if (section.groupFooters[g]) ResetTotals(*section.groupFooters[g]);
    const std::size_t header = section.groupHeaders[g];
    if (design_.bands[header].newPage && printedData_) {
      EndPage();
      StartPage();
    }
    Place(header, set, row);
  }
}

void Filler::CloseGroups(const DataSection& section, std::size_t from, const DataSet* set, std::size_t row) {
  for (std::size_t g = section.groupHeaders.size(); g-- > from;)
    if (section.groupFooters[g]) Place(*section.groupFooters[g], set, row);
}

void Filler::Accumulate(std::size_t sectionIndex, const DataSection& section, const DataSet* set, std::size_t row) {
  RowScope scope(*this, set, row);
  for (const auto& footer : section.groupFooters)
    if (footer) AddTo(*footer, scope);
  if (sectionIndex != 0) return;  // the summary and the page footer total the first data band
  if (design_.summary) AddTo(*design_.summary, scope);
  if (design_.pageFooter) AddTo(*design_.pageFooter, scope);
}

void Filler::AddTo(std::size_t band, const RowScope& scope) {
  for (const ExprNode* call : bandTotals_[band]) {
    Total& t = totals_[call];
    ++t.count;
    if (call->name == "SUM") t.sum += Evaluate(*call->args[0], scope).AsNumber();
  }
}

void Filler::ResetTotals(std::size_t band) {
  for (const ExprNode* call : bandTotals_[band]) totals_[call] = Total();
}

double Filler::Bottom() const {
  double footer = design_.pageFooter ? design_.bands[*design_.pageFooter].height : 0;
  return design_.page.height - design_.page.bottom - footer;
}

void Filler::Place(std::size_t band, const DataSet* set, std::size_t row) {
  const Band& b = design_.bands[band];
  const bool pageHasContent = y_ > bodyTop_ + 1e-9;
  const bool breakBefore = b.newPage && b.kind != Band::Kind::GroupHeader && pageHasContent;
  if (breakBefore || y_ + b.height > Bottom() + 1e-9) {
    EndPage();
    StartPage();
  }
  Emit(b, set, row, y_);
  y_ += b.height;
}

void Filler::StartPage() {
  if (report_.pages.size() >= kMaxReportPages)
    throw ReportError("El reporte excede " + std::to_string(kMaxReportPages) + " páginas");
  report_.pages.emplace_back();
  y_ = design_.page.top;
  if (design_.pageFooter) ResetTotals(*design_.pageFooter);
  if (design_.pageHeader) {
    const Band& header = design_.bands[*design_.pageHeader];
    Emit(header, currentSet_, currentRow_, y_);
    y_ += header.height;
  }
  bodyTop_ = y_;
}

void Filler::EndPage() {
  if (design_.pageFooter) Emit(design_.bands[*design_.pageFooter], currentSet_, currentRow_, Bottom());
}

void Filler::Emit(const Band& band, const DataSet* set, std::size_t row, double top) {
  RowScope scope(*this, set, row);
  std::vector<PageItem>& items = report_.pages.back().items;
  for (const ReportObject& o : band.objects) {
    if (o.visible && !Evaluate(*o.visible, scope).AsBool()) continue;
    PageItem item{&o, design_.page.left + o.x, top + o.y, {}, nullptr, o.w};
    if (o.width) item.w = std::clamp(Evaluate(*o.width, scope).AsNumber(), 0.0, 2000.0);
    if (o.kind == ReportObject::Kind::Text || o.kind == ReportObject::Kind::Barcode) item.text = o.value.Evaluate(scope);
    if (o.kind == ReportObject::Kind::Barcode) Code128Values(item.text);  // refuses what it cannot encode now, not while drawing
    if (o.kind == ReportObject::Kind::Image) {
      item.image = Picture(Evaluate(*o.field, scope));
      if (!item.image) continue;
    }
    items.push_back(std::move(item));
  }
}

std::shared_ptr<const std::string> Filler::Picture(const Value& value) {
  const std::string& bytes = value.AsBytes();
  if (bytes.empty()) return nullptr;
  return std::make_shared<const std::string>(bytes);
}

}  // namespace

FilledReport FillReport(std::shared_ptr<const ReportDesign> design, const ReportData& data) {
  if (!design) throw ReportError("No hay diseño de reporte");
  return Filler(std::move(design), data).Run();
}

}  // namespace marvek::report

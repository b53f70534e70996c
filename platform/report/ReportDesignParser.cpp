// Reads the design text described in ReportDesign.h.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "ReportDesign.h"
#include "ReportError.h"
#include "Text.h"

namespace marvek::report {
namespace {

constexpr std::size_t kMaxDesignBytes = 1 << 20;
constexpr std::size_t kMaxObjects = 20000;
constexpr int kFormat = 1;

using Attributes = std::map<std::string, std::string>;

struct Statement {
  std::string word;
  std::string kind;  // the band's kind after "band"
  Attributes attributes;
};

class DesignParser {
public:
  ReportDesign Parse(std::string_view text);

private:
  static constexpr const char* kPrefix = "Diseño de reporte no válido";

  [[noreturn]] void Fail(const std::string& what) const {
    throw ReportError(std::string(kPrefix) + ", línea " + std::to_string(line_) + ": " + what);
  }

  Statement Tokenize(std::string_view line);
  std::string ReadValue(std::string_view line, std::size_t& pos);
  void Apply(Statement& s);
  void ApplyReport(Attributes& a);
  void ApplyPage(Attributes& a);
  void ApplyBand(const std::string& kind, Attributes& a);
  void ApplyObject(const std::string& word, Attributes& a);
  void ApplyStyle(TextStyle& style, Attributes& a);
  void AttachBand(std::size_t index);
  void Finish();
  void CheckAggregates(const Band& band);

  std::string Take(Attributes& a, const std::string& name, const std::string& fallback = {});
  std::string Require(Attributes& a, const std::string& name);
  double Number(const std::string& text, double low, double high);
  double TakeNumber(Attributes& a, const std::string& name, double fallback, double low, double high);
  bool TakeBool(Attributes& a, const std::string& name, bool fallback);
  std::uint32_t ParseColor(const std::string& text);
  std::shared_ptr<const ExprNode> Expression(const std::string& text);
  void NoneLeft(const Attributes& a);

  ReportDesign design_;
  TextStyle defaultStyle_;
  int line_ = 0;
  bool sawReport_ = false;
  std::size_t objects_ = 0;
  std::optional<std::size_t> pendingHeader_;
  std::vector<std::size_t> pendingGroups_;
  std::size_t footersOfLastSection_ = 0;
};

ReportDesign DesignParser::Parse(std::string_view text) {
  if (text.size() > kMaxDesignBytes) throw ReportError("Diseño de reporte no válido: excede el tamaño permitido");
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++line_;
    std::string_view raw = text.substr(start, end - start);
    std::string trimmed = Trim(raw);
    if (!trimmed.empty() && trimmed[0] != '#') {
      try {
        Statement s = Tokenize(trimmed);
        Apply(s);
      } catch (const ReportError& e) {
        if (StartsWith(e.what(), kPrefix)) throw;
        Fail(e.what());  // an expression's fault, with the line it is on
      }
    }
    start = end + 1;
  }
  Finish();
  return std::move(design_);
}

Statement DesignParser::Tokenize(std::string_view line) {
  Statement s;
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
  };
  auto readWord = [&] {
    std::size_t begin = pos;
    while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos])) && line[pos] != '=') ++pos;
    return ToLowerAscii(line.substr(begin, pos - begin));
  };
  s.word = readWord();
  skipBlanks();
  if (s.word == "band") {
    s.kind = readWord();
    skipBlanks();
  }
  while (pos < line.size()) {
    std::string name = readWord();
    if (name.empty() || pos >= line.size() || line[pos] != '=') Fail("se esperaba nombre=valor");
    ++pos;
    if (s.attributes.count(name)) Fail("atributo repetido '" + name + "'");
    s.attributes[name] = ReadValue(line, pos);
    skipBlanks();
  }
  return s;
}

std::string DesignParser::ReadValue(std::string_view line, std::size_t& pos) {
  std::string value;
  if (pos < line.size() && line[pos] == '"') {
    for (++pos;; ++pos) {
      if (pos >= line.size()) Fail("falta cerrar las comillas");
      char c = line[pos];
      if (c == '"') break;
      if (c == '\\' && pos + 1 < line.size()) {
        char e = line[++pos];
        value += e == 'n' ? '\n' : e;
        continue;
      }
      value += c;
    }
    ++pos;
    if (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) Fail("falta un espacio tras las comillas");
    return value;
  }
  while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) value += line[pos++];
  return value;
}

void DesignParser::Apply(Statement& s) {
  if (!sawReport_ && s.word != "report") Fail("el diseño debe empezar con 'report'");
  if (s.word == "report") return ApplyReport(s.attributes);
  if (s.word == "page") return ApplyPage(s.attributes);
  if (s.word == "font") {
    ApplyStyle(defaultStyle_, s.attributes);
    return NoneLeft(s.attributes);
  }
  if (s.word == "band") return ApplyBand(s.kind, s.attributes);
  return ApplyObject(s.word, s.attributes);
}

void DesignParser::ApplyReport(Attributes& a) {
  if (sawReport_) Fail("'report' repetido");
  sawReport_ = true;
  if (Number(Require(a, "format"), 1, 1000) != kFormat) Fail("versión de formato no soportada");
  design_.name = Take(a, "name");
  NoneLeft(a);
}

void DesignParser::ApplyPage(Attributes& a) {
  static const std::map<std::string, std::pair<double, double>> sizes = {
      {"letter", {215.9, 279.4}}, {"a4", {210, 297}}, {"legal", {215.9, 355.6}}};
  PageSetup& p = design_.page;
  std::string size = ToLowerAscii(Take(a, "size", "letter"));
  auto known = sizes.find(size);
  if (known == sizes.end() && size != "custom") Fail("tamaño de página desconocido '" + size + "'");
  if (known != sizes.end()) std::tie(p.width, p.height) = known->second;
  p.width = TakeNumber(a, "width", p.width, 20, 2000);
  p.height = TakeNumber(a, "height", p.height, 20, 2000);
  std::string orientation = ToLowerAscii(Take(a, "orientation", "portrait"));
  if (orientation == "landscape") std::swap(p.width, p.height);
  else if (orientation != "portrait") Fail("orientación desconocida '" + orientation + "'");
  std::string margins = Take(a, "margins", "10,10,10,10");
  auto parts = Split(margins, ',');
  if (parts.size() != 4) Fail("los márgenes son cuatro números: izquierdo,superior,derecho,inferior");
  p.left = Number(parts[0], 0, 500);
  p.top = Number(parts[1], 0, 500);
  p.right = Number(parts[2], 0, 500);
  p.bottom = Number(parts[3], 0, 500);
  if (p.left + p.right >= p.width || p.top + p.bottom >= p.height) Fail("los márgenes no dejan espacio en la página");
  NoneLeft(a);
}

void DesignParser::ApplyBand(const std::string& kind, Attributes& a) {
  static const std::map<std::string, Band::Kind> kinds = {
      {"title", Band::Kind::Title},           {"pageheader", Band::Kind::PageHeader},
      {"pagefooter", Band::Kind::PageFooter}, {"dataheader", Band::Kind::DataHeader},
      {"groupheader", Band::Kind::GroupHeader}, {"masterdata", Band::Kind::MasterData},
      {"groupfooter", Band::Kind::GroupFooter}, {"summary", Band::Kind::Summary}};
  auto known = kinds.find(kind);
  if (known == kinds.end()) Fail("banda desconocida '" + kind + "'");
  Band band;
  band.kind = known->second;
  band.line = line_;
  band.height = TakeNumber(a, "height", -1, 0.1, 2000);
  if (band.height < 0) Fail("falta el atributo 'height'");
  if (band.kind == Band::Kind::GroupHeader) band.condition = Expression(Require(a, "condition"));
  if (band.kind != Band::Kind::PageHeader && band.kind != Band::Kind::PageFooter)
    band.newPage = TakeBool(a, "newpage", false);
  if (band.kind == Band::Kind::MasterData) band.dataSet = Require(a, "dataset");
  NoneLeft(a);
  design_.bands.push_back(std::move(band));
  AttachBand(design_.bands.size() - 1);
}

void DesignParser::AttachBand(std::size_t index) {
  const Band& band = design_.bands[index];
  auto single = [&](std::optional<std::size_t>& slot, const char* what) {
    if (slot) Fail(std::string("banda '") + what + "' repetida");
    slot = index;
  };
  switch (band.kind) {
    case Band::Kind::Title: return single(design_.title, "title");
    case Band::Kind::PageHeader: return single(design_.pageHeader, "pageheader");
    case Band::Kind::PageFooter: return single(design_.pageFooter, "pagefooter");
    case Band::Kind::Summary: return single(design_.summary, "summary");
    case Band::Kind::DataHeader:
      if (pendingHeader_ || !pendingGroups_.empty()) Fail("'dataheader' va antes de los grupos de su banda de datos");
      pendingHeader_ = index;
      return;
    case Band::Kind::GroupHeader: pendingGroups_.push_back(index); return;
    case Band::Kind::MasterData: {
      DataSection section;
      section.header = pendingHeader_;
      section.groupHeaders = std::move(pendingGroups_);
      section.data = index;
      section.groupFooters.resize(section.groupHeaders.size());
      design_.sections.push_back(std::move(section));
      pendingHeader_.reset();
      pendingGroups_.clear();
      footersOfLastSection_ = 0;
      return;
    }
    case Band::Kind::GroupFooter: {
      if (design_.sections.empty() || pendingHeader_ || !pendingGroups_.empty())
        Fail("'groupfooter' debe seguir a su banda 'masterdata'");
      DataSection& section = design_.sections.back();
      std::size_t groups = section.groupHeaders.size();
      if (footersOfLastSection_ >= groups) Fail("'groupfooter' sin su 'groupheader'");
      section.groupFooters[groups - 1 - footersOfLastSection_++] = index;
      return;
    }
  }
}

void DesignParser::ApplyObject(const std::string& word, Attributes& a) {
  static const std::map<std::string, ReportObject::Kind> kinds = {
      {"text", ReportObject::Kind::Text},   {"line", ReportObject::Kind::Line},
      {"box", ReportObject::Kind::Box},     {"image", ReportObject::Kind::Image},
      {"barcode", ReportObject::Kind::Barcode}};
  auto known = kinds.find(word);
  if (known == kinds.end()) Fail("instrucción desconocida '" + word + "'");
  if (design_.bands.empty()) Fail("objeto fuera de una banda");
  if (++objects_ > kMaxObjects) Fail("demasiados objetos");
  ReportObject o;
  o.kind = known->second;
  o.line = line_;
  const bool isLine = o.kind == ReportObject::Kind::Line;
  o.x = Number(Require(a, isLine ? "x1" : "x"), -2000, 2000);
  o.y = Number(Require(a, isLine ? "y1" : "y"), -2000, 2000);
  if (isLine) {
    o.w = Number(Require(a, "x2"), -2000, 2000) - o.x;
    o.h = Number(Require(a, "y2"), -2000, 2000) - o.y;
  } else {
    const std::string w = Require(a, "w");
    if (w.size() > 2 && w.front() == '[' && w.back() == ']')
      o.width = Expression(w.substr(1, w.size() - 2));
    else
      o.w = Number(w, 0, 2000);
    o.h = Number(Require(a, "h"), 0, 2000);
  }
  if (a.count("visible")) o.visible = Expression(Take(a, "visible"));
  o.style = defaultStyle_;
  switch (o.kind) {
    case ReportObject::Kind::Text: o.value = TextTemplate::Parse(Require(a, "value")); ApplyStyle(o.style, a); break;
    case ReportObject::Kind::Barcode:
      o.value = TextTemplate::Parse(Require(a, "value"));
      o.showText = TakeBool(a, "text", true);
      ApplyStyle(o.style, a);
      break;
    case ReportObject::Kind::Image: o.field = Expression(Require(a, "field")); break;
    case ReportObject::Kind::Line:
    case ReportObject::Kind::Box:
      o.lineWidth = TakeNumber(a, "width", o.lineWidth, 0, 50);
      if (a.count("color")) o.style.color = ParseColor(Take(a, "color"));
      if (a.count("fill")) o.fill = ParseColor(Take(a, "fill"));
      break;
  }
  NoneLeft(a);
  design_.bands.back().objects.push_back(std::move(o));
}

void DesignParser::ApplyStyle(TextStyle& style, Attributes& a) {
  static const std::map<std::string, TextStyle::Align> aligns = {
      {"left", TextStyle::Align::Left}, {"center", TextStyle::Align::Center}, {"right", TextStyle::Align::Right}};
  static const std::map<std::string, TextStyle::VAlign> valigns = {
      {"top", TextStyle::VAlign::Top}, {"middle", TextStyle::VAlign::Middle}, {"bottom", TextStyle::VAlign::Bottom}};
  style.family = Take(a, "family", style.family);
  style.size = TakeNumber(a, "size", style.size, 1, 200);
  style.bold = TakeBool(a, "bold", style.bold);
  style.italic = TakeBool(a, "italic", style.italic);
  style.wrap = TakeBool(a, "wrap", style.wrap);
  style.border = TakeBool(a, "border", style.border);
  if (a.count("color")) style.color = ParseColor(Take(a, "color"));
  if (a.count("align")) {
    auto it = aligns.find(ToLowerAscii(Take(a, "align")));
    if (it == aligns.end()) Fail("alineación desconocida");
    style.align = it->second;
  }
  if (a.count("valign")) {
    auto it = valigns.find(ToLowerAscii(Take(a, "valign")));
    if (it == valigns.end()) Fail("alineación vertical desconocida");
    style.valign = it->second;
  }
}

void DesignParser::Finish() {
  if (!sawReport_) throw ReportError("Diseño de reporte no válido: está vacío");
  if (pendingHeader_ || !pendingGroups_.empty()) {
    line_ = design_.bands[pendingHeader_ ? *pendingHeader_ : pendingGroups_.front()].line;
    Fail("banda sin su banda 'masterdata'");
  }
  const PageSetup& p = design_.page;
  auto heightOf = [&](const std::optional<std::size_t>& band) { return band ? design_.bands[*band].height : 0.0; };
  const double room = p.height - p.top - p.bottom - heightOf(design_.pageHeader) - heightOf(design_.pageFooter);
  for (const Band& band : design_.bands) {
    bool framing = band.kind == Band::Kind::PageHeader || band.kind == Band::Kind::PageFooter;
    if (!framing && band.height > room + 1e-9) {
      line_ = band.line;
      Fail("la banda no cabe en la página");
    }
  }
  if (room <= 0) Fail("el encabezado y el pie de página no dejan espacio");
  for (const Band& band : design_.bands) CheckAggregates(band);
}

// Totals run over rows already printed, so only the bands that close rows can show them.
void DesignParser::CheckAggregates(const Band& band) {
  bool allowed = band.kind == Band::Kind::GroupFooter || band.kind == Band::Kind::Summary ||
                 band.kind == Band::Kind::PageFooter;
  for (const ReportObject& o : band.objects) {
    std::vector<const ExprNode*> found;
    o.value.CollectAggregates(found);
    if (o.visible) CollectAggregates(*o.visible, found);
    if (o.width) CollectAggregates(*o.width, found);
    if (o.field) CollectAggregates(*o.field, found);
    if (!found.empty() && !allowed) {
      line_ = o.line;
      Fail("Sum y Count solo van en groupfooter, summary y pagefooter");
    }
  }
}

std::string DesignParser::Take(Attributes& a, const std::string& name, const std::string& fallback) {
  auto it = a.find(name);
  if (it == a.end()) return fallback;
  std::string value = std::move(it->second);
  a.erase(it);
  return value;
}

std::string DesignParser::Require(Attributes& a, const std::string& name) {
  if (!a.count(name)) Fail("falta el atributo '" + name + "'");
  return Take(a, name);
}

double DesignParser::Number(const std::string& text, double low, double high) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
    Fail("número no válido '" + text + "'");
  if (value < low || value > high) Fail("número fuera de rango '" + text + "'");
  return value;
}

double DesignParser::TakeNumber(Attributes& a, const std::string& name, double fallback, double low, double high) {
  if (!a.count(name)) return fallback;
  return Number(Take(a, name), low, high);
}

bool DesignParser::TakeBool(Attributes& a, const std::string& name, bool fallback) {
  if (!a.count(name)) return fallback;
  std::string value = ToLowerAscii(Take(a, name));
  if (value == "yes" || value == "si" || value == "true") return true;
  if (value == "no" || value == "false") return false;
  Fail("valor de '" + name + "' no válido: use yes o no");
}

std::uint32_t DesignParser::ParseColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    Fail("color no válido '" + text + "': use #RRGGBB");
  return static_cast<std::uint32_t>(std::strtoul(text.c_str() + 1, nullptr, 16));
}

std::shared_ptr<const ExprNode> DesignParser::Expression(const std::string& text) {
  return ParseExpression(text);
}

void DesignParser::NoneLeft(const Attributes& a) {
  if (!a.empty()) Fail("atributo desconocido '" + a.begin()->first + "'");
}

}  // namespace

ReportDesign ParseReportDesign(std::string_view text) { return DesignParser().Parse(text); }

}  // namespace marvek::report

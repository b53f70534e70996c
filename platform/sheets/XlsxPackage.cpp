#include "XlsxPackage.h"

#include <libxml/xmlreader.h>
#include <zip.h>

#include "ReadBounds.h"
#include "SheetReader.h"

namespace marvek::sheets {
namespace {

std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// What the parser's callbacks share: the handler, and what stopped the read.
struct SaxRead {
  XmlEvents& events;
  std::exception_ptr failure;
  std::vector<XmlEvents::Attribute> attributes;
  xmlParserCtxtPtr parser = nullptr;
  bool Stopped() const { return failure || events.Done(); }
};

// Nothing may be thrown through libxml2: the exception waits in the read and the parser stops.
template <class F>
void Guarded(void* context, F&& f) {
  auto* read = static_cast<SaxRead*>(context);
  if (read->Stopped()) return;
  try {
    f(*read);
  } catch (...) {
    read->failure = std::current_exception();
  }
  if (read->Stopped()) xmlStopParser(read->parser);
}

void OnStart(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
             int count, int, const xmlChar** attributes) {
  Guarded(context, [&](SaxRead& read) {
    read.attributes.clear();
    // Five pointers each: local name, prefix, namespace, value start, value end.
    for (int i = 0; i < count; ++i) {
      const xmlChar** a = attributes + 5 * i;
      read.attributes.push_back({View(a[0]), std::string_view(reinterpret_cast<const char*>(a[3]),
                                                              static_cast<std::size_t>(a[4] - a[3]))});
    }
    read.events.Start(View(localName), read.attributes);
  });
}

void OnEnd(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*) {
  Guarded(context, [&](SaxRead& read) { read.events.End(View(localName)); });
}

void OnText(void* context, const xmlChar* text, int length) {
  Guarded(context, [&](SaxRead& read) {
    read.events.Text(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
  });
}

}  // namespace

XmlPart::XmlPart(zip_file* file, std::string path, std::string name, ReadBudget& budget)
    : file_(file), path_(std::move(path)), name_(std::move(name)), budget_(budget) {
  // No network and no messages on the console: a broken part is reported through SheetError.
  reader_ = xmlReaderForIO(&XmlPart::ReadChunk, nullptr, this, name_.c_str(), nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!reader_) {
    zip_fclose(file_);
    ThrowSheetError(path_, "no se pudo leer " + name_);
  }
}

XmlPart::~XmlPart() {
  xmlFreeTextReader(reader_);
  zip_fclose(file_);
}

int XmlPart::ReadChunk(void* context, char* buffer, int length) {
  auto* self = static_cast<XmlPart*>(context);
  const zip_int64_t read = zip_fread(self->file_, buffer, static_cast<zip_uint64_t>(length));
  if (read < 0) self->zipFailed_ = true;
  try {
    if (read > 0) self->budget_.AddBytesRead(static_cast<std::size_t>(read));
  } catch (...) {
    self->overBudget_ = std::current_exception();
    return -1;
  }
  return static_cast<int>(read);
}

void XmlPart::Broken() const {
  if (overBudget_) std::rethrow_exception(overBudget_);
  ThrowSheetError(path_, zipFailed_ ? "el archivo está dañado (" + name_ + ")" : "el XML de " + name_ + " está dañado");
}

bool XmlPart::Next() {
  const int rc = xmlTextReaderRead(reader_);
  if (rc < 0 || zipFailed_ || overBudget_) Broken();
  type_ = kOther;
  node_ = {};
  if (rc != 1) return false;
  switch (xmlTextReaderNodeType(reader_)) {
    case XML_READER_TYPE_ELEMENT: type_ = kStart; break;
    case XML_READER_TYPE_END_ELEMENT: type_ = kEnd; break;
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
    case XML_READER_TYPE_WHITESPACE: type_ = kText; return true;
    default: return true;
  }
  node_ = View(xmlTextReaderConstLocalName(reader_));
  return true;
}

bool XmlPart::IsEmptyElement() const { return xmlTextReaderIsEmptyElement(reader_) == 1; }

std::string XmlPart::Attribute(std::string_view localName) const {
  std::string value;
  while (xmlTextReaderMoveToNextAttribute(reader_) == 1)
    if (View(xmlTextReaderConstLocalName(reader_)) == localName) value = View(xmlTextReaderConstValue(reader_));
  xmlTextReaderMoveToElement(reader_);
  return value;
}

std::string_view XmlPart::Text() const { return type_ == kText ? View(xmlTextReaderConstValue(reader_)) : std::string_view(); }

XlsxPackage::XlsxPackage(std::string path, ReadBudget& budget) : path_(std::move(path)), budget_(budget) {
  int error = 0;
  archive_ = zip_open(path_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive_) return;
  zip_error_t z;
  zip_error_init_with_code(&z, error);
  const std::string why = error == ZIP_ER_NOENT || error == ZIP_ER_OPEN
                              ? "el archivo no existe o no se puede abrir"
                              : std::string("el archivo está dañado o no es un libro .xlsx (") + zip_error_strerror(&z) + ")";
  zip_error_fini(&z);
  ThrowSheetError(path_, why);
}

XlsxPackage::~XlsxPackage() { zip_discard(archive_); }

bool XlsxPackage::Has(const std::string& name) const { return zip_name_locate(archive_, name.c_str(), 0) >= 0; }

void XlsxPackage::Parse(const std::string& name, XmlEvents& events) const {
  zip_file* file = zip_fopen(archive_, name.c_str(), 0);
  if (!file) ThrowSheetError(path_, "falta " + name + " en el libro");
  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = OnStart;
  handler.endElementNs = OnEnd;
  handler.characters = OnText;
  handler.cdataBlock = OnText;
  handler.ignorableWhitespace = OnText;  // blanks are a text's own
  SaxRead read{events, nullptr, {}, nullptr};
  read.parser = xmlCreatePushParserCtxt(&handler, &read, nullptr, 0, name.c_str());
  if (!read.parser) {
    zip_fclose(file);
    ThrowSheetError(path_, "no se pudo leer " + name);
  }
  // No network and no messages on the console: a broken part is reported through SheetError.
  xmlCtxtUseOptions(read.parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  bool zipFailed = false, broken = false;
  char buffer[64 * 1024];
  try {
    for (;;) {
      const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
      if (got < 0) {
        zipFailed = true;
        break;
      }
      if (got > 0) budget_.AddBytesRead(static_cast<std::size_t>(got));
      const int rc = xmlParseChunk(read.parser, buffer, static_cast<int>(got), got == 0 ? 1 : 0);
      if (read.Stopped()) break;
      if (rc != 0 || !read.parser->wellFormed) {
        broken = true;
        break;
      }
      if (got == 0) break;
    }
  } catch (...) {
    read.failure = std::current_exception();
  }
  xmlFreeParserCtxt(read.parser);
  zip_fclose(file);
  if (read.failure) std::rethrow_exception(read.failure);
  if (zipFailed) ThrowSheetError(path_, "el archivo está dañado (" + name + ")");
  if (broken) ThrowSheetError(path_, "el XML de " + name + " está dañado");
}

std::unique_ptr<XmlPart> XlsxPackage::Open(const std::string& name) const {
  zip_file* file = zip_fopen(archive_, name.c_str(), 0);
  if (!file) ThrowSheetError(path_, "falta " + name + " en el libro");
  return std::make_unique<XmlPart>(file, path_, name, budget_);
}

}  // namespace marvek::sheets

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
  return rc == 1;
}

bool XmlPart::IsStart(std::string_view localName) const {
  return xmlTextReaderNodeType(reader_) == XML_READER_TYPE_ELEMENT &&
         View(xmlTextReaderConstLocalName(reader_)) == localName;
}

bool XmlPart::IsEnd(std::string_view localName) const {
  return xmlTextReaderNodeType(reader_) == XML_READER_TYPE_END_ELEMENT &&
         View(xmlTextReaderConstLocalName(reader_)) == localName;
}

bool XmlPart::IsEmptyElement() const { return xmlTextReaderIsEmptyElement(reader_) == 1; }

std::string XmlPart::Attribute(std::string_view localName) const {
  std::string value;
  while (xmlTextReaderMoveToNextAttribute(reader_) == 1)
    if (View(xmlTextReaderConstLocalName(reader_)) == localName) value = View(xmlTextReaderConstValue(reader_));
  xmlTextReaderMoveToElement(reader_);
  return value;
}

std::string XmlPart::Text() const {
  switch (xmlTextReaderNodeType(reader_)) {
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
    case XML_READER_TYPE_WHITESPACE: return std::string(View(xmlTextReaderConstValue(reader_)));
    default: return {};
  }
}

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

std::unique_ptr<XmlPart> XlsxPackage::Open(const std::string& name) const {
  zip_file* file = zip_fopen(archive_, name.c_str(), 0);
  if (!file) ThrowSheetError(path_, "falta " + name + " en el libro");
  return std::make_unique<XmlPart>(file, path_, name, budget_);
}

}  // namespace marvek::sheets

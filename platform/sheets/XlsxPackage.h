// The zip package of an .xlsx workbook and its XML parts, each read as a
// stream straight out of the archive, so that a sheet is never held whole
// in memory and reading can stop at any row.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_file;
struct _xmlTextReader;

namespace marvek::sheets {

class ReadBudget;

class XmlPart {
public:
  // Every byte taken out of the archive counts against the budget.
  XmlPart(zip_file* file, std::string path, std::string name, ReadBudget& budget);
  ~XmlPart();
  XmlPart(const XmlPart&) = delete;
  XmlPart& operator=(const XmlPart&) = delete;

  // The next node; false at the end. Throws SheetError on broken XML or archive data.
  bool Next();
  // An element's start (or an empty element), by its name without namespace prefix.
  bool IsStart(std::string_view localName) const { return type_ == kStart && node_ == localName; }
  bool IsEnd(std::string_view localName) const { return type_ == kEnd && node_ == localName; }
  bool IsEmptyElement() const;
  // An attribute of the current element by its name without prefix; empty when absent.
  std::string Attribute(std::string_view localName) const;
  // The text of a text node (also CDATA and significant blanks); empty for
  // other nodes. Valid until the next node.
  std::string_view Text() const;

private:
  // The kinds of node the readers look at; every other one is kOther.
  enum Kind { kOther, kStart, kEnd, kText };
  // Each node's kind and name are asked of the reader once.
  Kind type_ = kOther;
  std::string_view node_;

  static int ReadChunk(void* context, char* buffer, int length);
  [[noreturn]] void Broken() const;
  zip_file* file_;
  std::string path_, name_;
  ReadBudget& budget_;
  bool zipFailed_ = false;
  std::exception_ptr overBudget_;  // kept here: nothing may be thrown through libxml2
  _xmlTextReader* reader_ = nullptr;
};

// The events of a part read in one pass (a sheet is millions of nodes: no
// node is built for them). A handler may throw: the read stops there and the
// exception comes out of XlsxPackage::Parse.
class XmlEvents {
public:
  struct Attribute {
    std::string_view localName, value;
  };
  virtual ~XmlEvents() = default;
  // An element's start; an empty element gives its start and its end.
  virtual void Start(std::string_view localName, const std::vector<Attribute>& attributes) = 0;
  virtual void End(std::string_view localName) = 0;
  // Text inside an element (also CDATA), perhaps in several pieces.
  virtual void Text(std::string_view text) = 0;
  // True once the handler has all it wants: the rest of the part is not read.
  virtual bool Done() const = 0;
};

class XlsxPackage {
public:
  // Throws SheetError when the file is no zip archive.
  XlsxPackage(std::string path, ReadBudget& budget);
  ~XlsxPackage();
  XlsxPackage(const XlsxPackage&) = delete;
  XlsxPackage& operator=(const XlsxPackage&) = delete;

  bool Has(const std::string& name) const;
  // Throws SheetError when the part is missing.
  std::unique_ptr<XmlPart> Open(const std::string& name) const;
  // Reads the part through the handler; throws SheetError when it is missing or broken, or what the handler threw.
  void Parse(const std::string& name, XmlEvents& events) const;
  const std::string& Path() const { return path_; }

private:
  std::string path_;
  ReadBudget& budget_;
  zip* archive_ = nullptr;
};

}  // namespace marvek::sheets

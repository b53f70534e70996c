// Excel 2007 and later workbooks (.xlsx): the zip package through libzip,
// its XML parts through libxml2's streaming reader.
#pragma once

#include "SheetReader.h"

namespace marvek::sheets {

class XlsxReader : public WorkbookReader {
public:
  std::vector<Sheet> Read(const std::string& path, const ReadBounds& bounds) const override;
};

// Whether a number format shows a date or time: the built-in ones by id, others by their code.
bool IsDateFormat(int id, const std::string& code);

}  // namespace marvek::sheets

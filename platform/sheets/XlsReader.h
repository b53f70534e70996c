// Excel 97-2003 workbooks (BIFF8 in a compound file) through Debian's FreeXL.
#pragma once

#include "SheetReader.h"

namespace marvek::sheets {

class XlsReader : public WorkbookReader {
public:
  std::vector<Sheet> Read(const std::string& path, std::size_t maxRows) const override;
};

}  // namespace marvek::sheets

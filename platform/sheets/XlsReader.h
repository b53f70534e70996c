// Excel 97-2003 workbooks: BIFF8 records inside an OLE2 compound file, read
// by our own code from the file held in memory, keeping only the cells
// within the bounds.
#pragma once

#include "SheetReader.h"

namespace marvek::sheets {

class XlsReader : public WorkbookReader {
public:
  std::vector<Sheet> Read(const std::string& path, const ReadBounds& bounds) const override;
};

}  // namespace marvek::sheets

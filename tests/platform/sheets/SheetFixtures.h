// Workbook files for the tests of the readers, written at run time by
// writers that share no code with them: our BIFF8 writer for .xls and
// libxlsxwriter for .xlsx (shared strings, or inline strings when written
// in its constant-memory mode).
#pragma once

#include <string>
#include <vector>

#include "SheetReader.h"

namespace marvek::test {

enum class SheetFormat { Xls, Xlsx, XlsxInlineStrings };

// ".xls" or ".xlsx".
std::string ExtensionOf(SheetFormat format);
// Writes the sheets, dates with the format dd/mm/yyyy; throws std::runtime_error when writing fails.
// Empty texts are left out, as Excel keeps no empty text in a cell.
void WriteSheets(SheetFormat format, const std::string& path, const std::vector<sheets::Sheet>& sheets);

}  // namespace marvek::test

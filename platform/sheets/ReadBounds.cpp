#include "ReadBounds.h"

#include "SheetReader.h"
#include "Text.h"

namespace marvek::sheets {

std::vector<std::size_t> ChooseSheets(const std::vector<std::string>& names, const ReadBounds& bounds) {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < names.size() && chosen.size() < kMaxSheetsRead; ++i)
    for (const std::string& wanted : bounds.sheetNames)
      if (EqualsNoCase(Trim(names[i]), wanted)) {
        chosen.push_back(i);
        break;
      }
  if (!chosen.empty()) return chosen;
  for (std::size_t i = 0; i < names.size() && i < kMaxSheetsRead; ++i) chosen.push_back(i);
  return chosen;
}

void ReadBudget::AddCell(std::size_t textBytes) {
  if (++cells_ > kMaxCells)
    ThrowSheetError(path_, "el libro tiene más de " + std::to_string(kMaxCells) + " celdas con datos");
  AddText(textBytes);
}

void ReadBudget::AddSharedString(std::size_t textBytes) {
  if (++strings_ > kMaxSharedStrings)
    ThrowSheetError(path_, "el libro tiene más de " + std::to_string(kMaxSharedStrings) + " textos compartidos");
  AddText(textBytes);
}

void ReadBudget::AddText(std::size_t bytes) {
  text_ += bytes;
  if (text_ > kMaxTextBytes) ThrowSheetError(path_, "el libro tiene más texto del que se puede importar");
}

void ReadBudget::AddBytesRead(std::size_t bytes) {
  bytes_ += bytes;
  if (bytes_ > kMaxBytesRead) ThrowSheetError(path_, "el libro es demasiado grande para importarlo");
}

}  // namespace marvek::sheets

// A workbook file (.xlsx or .xls, by MARVEK_FUZZ_EXTENSION): read within the
// import's bounds, or refused with SheetError.
#include <cstddef>
#include <cstdint>

#include "SheetReader.h"
#include "TempInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const marvek::fuzz::TempInput file(MARVEK_FUZZ_EXTENSION);
  const std::string& path = file.Write(data, size);
  try {
    marvek::sheets::ReadWorkbook(path, marvek::sheets::ReadBounds{10001, {"Empleados", "Departamentos", "Puestos"}});
  } catch (const marvek::sheets::SheetError&) {
  }
  return 0;
}

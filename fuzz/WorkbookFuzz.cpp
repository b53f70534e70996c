// A workbook file (.xlsx or .xls, by MARVEK_FUZZ_EXTENSION): read within the
// import's bounds, or refused with SheetError.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "SheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/marvek-fuzz-" + std::to_string(::getpid()) + MARVEK_FUZZ_EXTENSION;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  try {
    marvek::sheets::ReadWorkbook(path, marvek::sheets::ReadBounds{10001, {"Empleados", "Departamentos", "Puestos"}});
  } catch (const marvek::sheets::SheetError&) {
  }
  return 0;
}

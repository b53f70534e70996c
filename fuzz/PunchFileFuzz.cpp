// The lines of punch files: a terminal's attendance file and the loader's
// record file, each line decoded or refused with its reason.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "ArchivoZKLine.h"
#include "RegistroArchivo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t from = 0;
  for (long long n = 1; from <= text.size(); ++n) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(from, end - from);
    const marvek::zkteco::DecodedLine decoded = marvek::zkteco::DecodePunchFileLine(line);
    marvek::zkteco::LineFaultLog(decoded.fault, n);
    try {
      marvek::LeeRegistro(line);
    } catch (const std::invalid_argument&) {
    }
    marvek::LeeHoraDeChecada(line);
    from = end + 1;
  }
  return 0;
}

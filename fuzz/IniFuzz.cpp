// A settings file: every section and key it names read back, and a key written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "IniFile.h"
#include "Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/marvek-fuzz-" + std::to_string(::getpid()) + ".ini";
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  const marvek::Settings settings(path);
  for (const char* section : {"Firebird", "Server", "Marvek", "Consultas"})
    for (const char* key : {"Server", "Password", "Port", "TiempoMaximo"}) {
      settings.Get(section, key);
      settings.GetInt(section, key, 0);
    }
  marvek::IniFile(path).Write("Marvek", "Skin", "Blue");
  return 0;
}

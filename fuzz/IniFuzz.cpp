// A settings file: every section and key it names read back, and a key written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IniFile.h"
#include "Settings.h"
#include "TempInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const marvek::fuzz::TempInput file(".ini");
  const std::string& path = file.Write(data, size);
  const marvek::Settings settings(path);
  for (const char* section : {"Firebird", "Server", "Marvek", "Consultas"})
    for (const char* key : {"Server", "Password", "Port", "TiempoMaximo"}) {
      settings.Get(section, key);
      settings.GetInt(section, key, 0);
    }
  marvek::IniFile(path).Write("Marvek", "Skin", "Blue");
  return 0;
}

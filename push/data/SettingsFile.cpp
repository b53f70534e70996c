#include "data/SettingsFile.h"

#include <algorithm>
#include <vector>

#include "Objects.h"
#include "Settings.h"
#include "Text.h"

namespace marvek::push {

std::optional<std::filesystem::path> FindSettingsFile(const std::filesystem::path& folder) {
  static constexpr const char* kName = "marvek.ini";
  std::vector<std::filesystem::path> matches;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (EqualsNoCase(name, kName) && entry.is_regular_file(ec)) matches.push_back(entry.path());
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  const auto exact = std::find_if(matches.begin(), matches.end(),
                                  [](const auto& p) { return p.filename() == kName; });
  return exact != matches.end() ? *exact : matches.front();
}

ConnectionParams DatabaseSettings(const std::filesystem::path& settingsFile, const std::string& password) {
  const marvek::Settings ini(settingsFile.string());
  ConnectionParams params;
  params.database = ini.Get("Firebird", "DataBase");
  params.server = ini.Get("Firebird", "Server", "localhost");
  params.user = ini.Get("Firebird", "UserName");
  params.port = ini.GetInt("Firebird", "Port", ConnectionParams::kDefaultPort);
  params.password = password;
  // The tables are granted to the suite's role, not to each login.
  params.role = schema::kSuiteRole;
  return params;
}

int ChecadasPorTransaccion(const std::filesystem::path& settingsFile) {
  return marvek::ChecadasPorTransaccion(marvek::Settings(settingsFile.string()));
}

}  // namespace marvek::push

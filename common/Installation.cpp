#include "Installation.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>

#include "AppPath.h"
#include "IniFile.h"
#include "Text.h"

namespace marvek {
namespace {

bool AllOf(const std::string& s, int (*pred)(int)) {
  for (char c : s)
    if (!pred(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsGuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::string RandomFrom(const char* alphabet, std::size_t count) {
  std::random_device rd;
  const std::string chars(alphabet);
  std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += chars[pick(rd)];
  return out;
}

constexpr const char* kQueryPasswordKey = "PasswordConsultas";
constexpr const char* kPasswordAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";

std::mutex gMutex;
std::unique_ptr<Installation> gCurrent;

}  // namespace

Installation Installation::Load(const std::string& path) {
  IniFile ini(path);
  if (!ini.Exists())
    throw InstallationError("No se encontró el archivo de instalación " + path +
                            "; prepare la carpeta del programa con scripts/new-program-folder");
  auto need = [&](const char* key) {
    std::string v = Trim(ini.ReadString(kSection, key));
    if (v.empty()) throw InstallationError("Falta el valor " + std::string(key) + " en " + path);
    return v;
  };
  Installation inst;
  inst.passwordPassphrase = need("ClavePasswords");
  inst.rightsPassphrase = need("ClavePermisos");
  inst.defaultDbPassword = need("PasswordDB");
  inst.scrambleTable = need("TablaOfusca");
  inst.supremaArgument = need("ArgumentoSuprema");
  inst.queryLoginPassword = Trim(ini.ReadString(kSection, kQueryPasswordKey));
  if (inst.passwordPassphrase.size() != 6 || !AllOf(inst.passwordPassphrase, std::isxdigit))
    throw InstallationError("ClavePasswords debe tener 6 caracteres hexadecimales en " + path);
  if (inst.rightsPassphrase.size() != 8 || !AllOf(inst.rightsPassphrase, std::isxdigit))
    throw InstallationError("ClavePermisos debe tener 8 caracteres hexadecimales en " + path);
  if (inst.scrambleTable.size() != 104 || !AllOf(inst.scrambleTable, std::isdigit))
    throw InstallationError("TablaOfusca debe tener 104 dígitos en " + path);
  if (!IsGuid(inst.supremaArgument))
    throw InstallationError("ArgumentoSuprema debe tener la forma de un GUID en " + path);
  return inst;
}

Installation Installation::Generate() {
  Installation inst;
  inst.passwordPassphrase = RandomFrom("0123456789ABCDEF", 6);
  inst.rightsPassphrase = RandomFrom("0123456789ABCDEF", 8);
  inst.defaultDbPassword = RandomFrom(kPasswordAlphabet, 16);
  inst.queryLoginPassword = RandomFrom(kPasswordAlphabet, 20);
  inst.scrambleTable = RandomFrom("0123456789", 104);
  const std::string hex = RandomFrom("0123456789ABCDEF", 32);
  inst.supremaArgument = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                         hex.substr(16, 4) + "-" + hex.substr(20, 12);
  return inst;
}

void Installation::Save(const std::string& path) const {
  {
    std::ofstream out(path, std::ios::trunc);
    out << "[" << kSection << "]\n";
  }
  ::chmod(path.c_str(), 0600);
  IniFile ini(path);
  ini.Write(kSection, "ClavePasswords", passwordPassphrase);
  ini.Write(kSection, "ClavePermisos", rightsPassphrase);
  ini.Write(kSection, "PasswordDB", defaultDbPassword);
  ini.Write(kSection, "TablaOfusca", scrambleTable);
  ini.Write(kSection, "ArgumentoSuprema", supremaArgument);
  ini.Write(kSection, kQueryPasswordKey, queryLoginPassword);
  ::chmod(path.c_str(), 0600);
}

bool Installation::AddMissingValues(const std::string& path) {
  IniFile ini(path);
  if (!ini.Exists() || !Trim(ini.ReadString(kSection, kQueryPasswordKey)).empty()) return false;
  ini.Write(kSection, kQueryPasswordKey, RandomFrom(kPasswordAlphabet, 20));
  ::chmod(path.c_str(), 0600);
  return true;
}

const Installation& CurrentInstallation() {
  std::lock_guard lock(gMutex);
  if (!gCurrent) gCurrent = std::make_unique<Installation>(Installation::Load(AppPath() + Installation::kFileName));
  return *gCurrent;
}

void SetCurrentInstallation(const Installation& installation) {
  std::lock_guard lock(gMutex);
  gCurrent = std::make_unique<Installation>(installation);
}

}  // namespace marvek

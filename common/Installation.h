// The installation file Instalacion.ini beside the executables: the values
// that every program of one installation shares and that must never be
// constants of the code (cipher passphrases, the default database password,
// the scrambler's table, the Suprema sibling's argument). A missing or
// malformed file is an error at start, never a silent default.
#pragma once

#include <stdexcept>
#include <string>

namespace marvek {

class InstallationError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct Installation {
  static constexpr const char* kFileName = "Instalacion.ini";
  static constexpr const char* kSection = "Instalacion";

  std::string passwordPassphrase;  // 6 hexadecimal characters
  std::string rightsPassphrase;    // 8 hexadecimal characters
  std::string defaultDbPassword;
  std::string scrambleTable;       // 104 decimal digits
  std::string supremaArgument;     // 36 characters in GUID form
  // The password of the server login of the custom queries. Files made before
  // it existed lack it: Load leaves it empty and the folder preparation adds it.
  std::string queryLoginPassword;

  // Reads and checks the file; throws InstallationError naming the path and the problem.
  static Installation Load(const std::string& path);
  // Fresh random values for a new installation.
  static Installation Generate();
  void Save(const std::string& path) const;
  // Adds a fresh query login password to a file that lacks one; true when it did.
  static bool AddMissingValues(const std::string& path);
};

// The installation of the running program, read once from AppPath().
const Installation& CurrentInstallation();
// Replaces the cached installation (tests, programs that load it themselves).
void SetCurrentInstallation(const Installation& installation);

}  // namespace marvek

// Packs one file into a zip archive, protected by a password with the
// classic zip encryption (so that common unzip tools open it), reporting
// its progress. The archive is written beside its final name and renamed
// over it at the end, so a failed write leaves no half-written archive.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace marvek::admin {

class ZipError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Adds the file under entryName, replacing an entry of that name when the
// archive exists already. An empty password leaves the entry unprotected;
// the password is used as the bytes given. progress receives 0.0 to 1.0.
void ZipOneFile(const std::string& archivePath, const std::string& filePath, const std::string& entryName,
                const std::string& password, const std::function<void(double)>& progress = {});

}  // namespace marvek::admin

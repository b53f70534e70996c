// The fuzz input as a file, for readers that take a path: one file per
// process, rewritten for each input and removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace marvek::fuzz {

class TempInput {
public:
  explicit TempInput(const std::string& extension)
      : path_("/tmp/marvek-fuzz-" + std::to_string(::getpid()) + extension) {}
  ~TempInput() { std::remove(path_.c_str()); }
  TempInput(const TempInput&) = delete;
  TempInput& operator=(const TempInput&) = delete;

  const std::string& Write(const std::uint8_t* data, std::size_t size) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path_;
  }

private:
  std::string path_;
};

}  // namespace marvek::fuzz

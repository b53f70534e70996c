// The text of a PDF as pdftotext reads it, for tests that check what was printed.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace marvek::test {

inline std::string PdfText(const std::string& file) {
  std::string out;
  const std::string command = "pdftotext -layout '" + file + "' -";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
  return out;
}

}  // namespace marvek::test

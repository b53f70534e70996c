// The text of a PDF as pdftotext reads it, for tests that check what was printed.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace marvek::test {

inline std::string PdfToText(const std::string& options, const std::string& file) {
  std::string out;
  const std::string command = "pdftotext " + options + " '" + file + "' -";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
  return out;
}

inline std::string PdfText(const std::string& file) { return PdfToText("-layout", file); }

// Each word of the first page with its box in points, as pdftotext's HTML: <word xMin="" yMin="" xMax="" yMax="">.
inline std::string PdfWordBoxes(const std::string& file) { return PdfToText("-bbox -f 1 -l 1", file); }

}  // namespace marvek::test

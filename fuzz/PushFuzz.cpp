// What a terminal sends the push server that is decoded without the
// database: the request path and its redirect, base64 pictures, and the
// date texts of uploads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "main/CleanPath.h"
#include "tools/Base64.h"
#include "tools/TimeRoutines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t query = text.find('?');
  const std::string path = text.substr(0, query);
  const std::string clean = marvek::push::CleanPath(path);
  marvek::push::RedirectLocation(clean, query == std::string::npos ? std::string() : text.substr(query));
  marvek::push::DecodeBase64(text);
  marvek::push::StrToDate(text);
  return 0;
}

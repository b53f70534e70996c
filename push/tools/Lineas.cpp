#include "tools/Lineas.h"

namespace marvek::push {

std::vector<std::string> LineasDelCuerpo(std::string_view body) {
  constexpr std::string_view kMarca = "\xEF\xBB\xBF";
  if (body.substr(0, kMarca.size()) == kMarca) body.remove_prefix(kMarca.size());
  std::vector<std::string> lines;
  while (!body.empty()) {
    const auto end = body.find_first_of("\r\n");
    lines.emplace_back(body.substr(0, end));
    if (end == std::string_view::npos) break;
    const bool crlf = body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n';
    body.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

}  // namespace marvek::push

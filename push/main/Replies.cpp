#include "main/Replies.h"

#include <httplib.h>

#include <cctype>

#include "tools/Bitacora.h"

namespace marvek::push {

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) body += line + "\n";
  return body;
}

void ReplyLines(httplib::Response& res, const std::vector<std::string>& lines, const char* contentType) {
  res.status = 200;
  res.set_content(JoinLines(lines), contentType);
}

void ReplyRefusal(httplib::Response& res) {
  res.status = 403;
  res.set_content("ERROR\n", kTextPlain);
}

void ReplyUnreadable(httplib::Response& res) {
  res.status = 400;
  res.set_content("ERROR\n", kTextPlain);
}

bool QueryReadable(const httplib::Request& req, const std::string& label, httplib::Response& res) {
  const auto error = QueryError(req);
  if (!error) return true;
  Bitacora(label + *error);
  ReplyUnreadable(res);
  return false;
}

std::optional<std::string> EncodedTextError(const std::string& query) {
  for (std::size_t i = 0; i < query.size(); ++i) {
    if (query[i] == ';') return std::string("invalid semicolon separator in query");
    if (query[i] != '%') continue;
    const bool valid = i + 2 < query.size() && std::isxdigit(static_cast<unsigned char>(query[i + 1])) &&
                       std::isxdigit(static_cast<unsigned char>(query[i + 2]));
    if (!valid) return "invalid URL escape \"" + query.substr(i, 3) + "\"";
  }
  return std::nullopt;
}

std::optional<std::string> QueryError(const httplib::Request& req) {
  const auto mark = req.target.find('?');
  if (mark == std::string::npos) return std::nullopt;
  return EncodedTextError(req.target.substr(mark + 1));
}

std::optional<std::string> FormError(const httplib::Request& req) {
  if (auto error = QueryError(req)) return error;
  if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) return std::nullopt;
  return EncodedTextError(req.body);
}

std::string Param(const httplib::Request& req, const char* name) { return req.get_param_value(name); }

}  // namespace marvek::push

// The reply conventions of the push protocol: text in lines, each ended by a
// line feed; "OK" acknowledges, status 403 with "ERROR" refuses. The server
// never sends a Date header.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "main/Handler.h"

namespace marvek::push {

inline constexpr const char* kTextPlain = "text/plain";

// Joins the lines, each ended by a line feed.
std::string JoinLines(const std::vector<std::string>& lines);
void ReplyLines(httplib::Response& res, const std::vector<std::string>& lines, const char* contentType = kTextPlain);
void ReplyRefusal(httplib::Response& res);
// The answer to a request that cannot be read: status 400 and "ERROR", so
// that no terminal takes it for delivered.
void ReplyUnreadable(httplib::Response& res);
// Logs an unreadable query under the handler's label and answers it with
// ReplyUnreadable; true when the query is readable.
bool QueryReadable(const httplib::Request& req, const std::string& label, httplib::Response& res);
// Why a URL-encoded text cannot be read (a bad escape, a semicolon), or nothing.
std::optional<std::string> EncodedTextError(const std::string& text);
// Why the query of the request cannot be read, or nothing.
std::optional<std::string> QueryError(const httplib::Request& req);
// Why the query or the URL-encoded form body of the request cannot be read, or nothing.
std::optional<std::string> FormError(const httplib::Request& req);
// The first value of a query parameter, or empty.
std::string Param(const httplib::Request& req, const char* name);

}  // namespace marvek::push

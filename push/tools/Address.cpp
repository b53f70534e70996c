#include "tools/Address.h"

#include <arpa/inet.h>
#include <httplib.h>

#include "Text.h"

namespace marvek::push {

bool IsIpAddress(std::string_view text) {
  const std::string s(text);
  unsigned char buffer[sizeof(in6_addr)];
  return inet_pton(AF_INET, s.c_str(), buffer) == 1 || inet_pton(AF_INET6, s.c_str(), buffer) == 1;
}

bool IsLoopback(std::string_view address) {
  const std::string s(address);
  in_addr v4{};
  if (inet_pton(AF_INET, s.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, s.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

namespace {

// "192.0.2.1", "\"[2001:db8::1]:80\"", " 10.0.0.1:5000" as a bare address.
std::string BareAddress(std::string_view text) {
  std::string s = Trim(text);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  if (!s.empty() && s.front() == '[') {
    const auto close = s.find(']');
    return close == std::string::npos ? s : s.substr(1, close - 1);
  }
  if (const auto colon = s.find(':'); colon != std::string::npos && s.find(':', colon + 1) == std::string::npos)
    return s.substr(0, colon);  // IPv4 with a port
  return s;
}

// The addresses that the forwarding headers of the request name.
std::vector<std::string> ForwardedAddresses(const httplib::Request& request) {
  std::vector<std::string> addresses;
  for (const char* name : {"X-Forwarded-For", "X-Real-IP"}) {
    const auto range = request.headers.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
      for (const std::string& piece : Split(it->second, ',')) addresses.push_back(BareAddress(piece));
  }
  const auto range = request.headers.equal_range("Forwarded");
  for (auto it = range.first; it != range.second; ++it)
    for (const std::string& element : Split(it->second, ','))
      for (const std::string& pair : Split(element, ';')) {
        const std::string p = Trim(pair);
        if (p.size() > 4 && EqualsNoCase(p.substr(0, 4), "for=")) addresses.push_back(BareAddress(p.substr(4)));
      }
  return addresses;
}

}  // namespace

bool IsLocalCaller(const httplib::Request& request) {
  if (!IsLoopback(request.remote_addr)) return false;
  for (const std::string& address : ForwardedAddresses(request))
    if (!IsLoopback(address)) return false;
  return true;
}

std::string GetIP(const httplib::Request& request) {
  // httplib keeps the host and the port of the connection apart already.
  const std::string& remote = request.remote_addr;
  if (IsLoopback(remote)) {
    const std::string realIp = request.get_header_value("X-REAL-IP");
    if (IsIpAddress(realIp)) return realIp;
    // Pieces are taken as they stand: one that starts with a blank is no address.
    for (const std::string& piece : Split(request.get_header_value("X-FORWARDED-FOR"), ','))
      if (IsIpAddress(piece)) return piece;
  }
  return IsIpAddress(remote) ? remote : std::string();
}

}  // namespace marvek::push

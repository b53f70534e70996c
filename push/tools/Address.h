// The caller's address as the push server logs and stores it.
#pragma once

#include <string>
#include <string_view>

namespace httplib {
struct Request;
}

namespace marvek::push {

// True for a text that is an IPv4 or IPv6 address.
bool IsIpAddress(std::string_view text);
// True for 127.0.0.0/8, ::1 and IPv4-mapped loopback addresses.
bool IsLoopback(std::string_view address);
// True when the request comes from this machine and no forwarding header
// (X-Forwarded-For, X-Real-IP, Forwarded) names another address: behind a
// local reverse proxy the connection is always from loopback, whoever sent
// the request. A forwarded address that does not parse counts as foreign.
bool IsLocalCaller(const httplib::Request& request);
// The caller's address. The proxy headers X-REAL-IP and X-FORWARDED-FOR are
// believed only when the connection itself comes from this machine (a local
// reverse proxy): anyone else could write any address into them.
std::string GetIP(const httplib::Request& request);

}  // namespace marvek::push

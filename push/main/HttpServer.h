// The HTTP listener of the push server: httplib's server with deadlines on
// reading a request. A client that sends its headers or its body slowly (a
// line every few seconds) would otherwise hold a worker for as long as it
// likes, and enough of them stop every terminal and /status.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace marvek::push {

// Connections served at once; each one holds a worker while it is kept
// alive between requests, and a site's terminals poll all day.
inline constexpr std::size_t kConnectionWorkers = 256;
// The largest request body taken, whatever its content type: well above the
// largest punch batch or picture a terminal sends. Larger bodies get 413.
inline constexpr std::size_t kMaxBody = 8 * 1024 * 1024;
// From the first byte of a request to the end of its headers.
inline constexpr std::chrono::seconds kHeaderDeadline{10};
// From the end of the headers to the end of the body.
inline constexpr std::chrono::seconds kBodyDeadline{60};

// Whether the client of the request this thread is serving has closed its
// connection (a terminal that gave up waiting); false outside a request.
bool ClientGone();

// Writes a log line for a request refused for the size of its body.
void LogIfTooLarge(const httplib::Request& req, const httplib::Response& res);

class AdmsHttpServer : public httplib::Server {
public:
  AdmsHttpServer();
  // bind_to_port with a listen queue for many terminals connecting at the
  // same moment (httplib's own queue holds 5: the others' connections wait
  // for the retry of their first packet, a second or more). Empty when the
  // port is held, else why not.
  std::string BindToPort(const std::string& host, int port);

private:
  // Serves the requests of one connection, as httplib does, with the
  // deadlines above on every read.
  bool process_and_close_socket(socket_t sock) override;
};

}  // namespace marvek::push

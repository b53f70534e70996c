// A push server's stand-in on 127.0.0.1: a status route with a fixed answer;
// the shutdown route is answered and ignored, as a server that does not stop.
#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace marvek::push::manager {

class StubServer {
public:
  explicit StubServer(std::string body, int status = 200) {
    server_.Get("/status", [body, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "text/plain");
    });
    server_.Get("/shutdown_velquora", [this](const httplib::Request&, httplib::Response& res) {
      ++shutdowns_;
      res.set_content("Deteniendo el servidor de MarvekADMS...", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~StubServer() {
    server_.stop();
    thread_.join();
  }
  StubServer(const StubServer&) = delete;
  StubServer& operator=(const StubServer&) = delete;
  int Port() const { return port_; }
  int Shutdowns() const { return shutdowns_; }

private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> shutdowns_{0};
};

}  // namespace marvek::push::manager

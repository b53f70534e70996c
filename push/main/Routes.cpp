#include "main/Routes.h"

#include <httplib.h>

#include <string_view>

#include "Text.h"
#include "data/Falla.h"
#include "main/CleanPath.h"
#include "main/Frame.h"
#include "main/Handshake.h"
#include "main/Prueba.h"
#include "main/Replies.h"
#include "main/Request.h"
#include "main/Response.h"
#include "main/ServerContext.h"
#include "main/StaticFiles.h"
#include "main/Uploads.h"
#include "tools/Address.h"
#include "tools/Bitacora.h"
#include "tools/Recorte.h"

namespace marvek::push {
namespace {

// httplib takes patterns; an exact path is the pattern of its escaped text.
std::string ExactPattern(const std::string& path) {
  if (path == "*") return R"([\s\S]*)";
  std::string pattern;
  for (char c : path) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

httplib::Server::Handler Bind(ServerContext& ctx, RouteHandler handler) {
  return [&ctx, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    ActivityCounter::Scope busy(ctx.requests);
    handler(ctx, req, res);
    // httplib would send an empty 200 for a handler that left no answer, and
    // a terminal takes that for delivered.
    if (res.status == -1 && res.body.empty()) {
      Bitacora(Recorta(req.path) + ": petición sin respuesta");
      res.status = 500;
    }
  };
}

void ServeStaticFolder(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  ServeStatic(ctx.workFolder / "public", req, res);
}

void ServeFaviconFile(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  ServeFavicon(ctx.workFolder / "public", req, res);
}

void Register(httplib::Server& server, const std::string& method, const std::string& pattern,
              const httplib::Server::Handler& handler) {
  if (method == "GET") server.Get(pattern, handler);  // HEAD too
  if (method == "POST") server.Post(pattern, handler);
  if (method == "PUT") server.Put(pattern, handler);
  if (method == "PATCH") server.Patch(pattern, handler);
  if (method == "DELETE") server.Delete(pattern, handler);
  if (method == "OPTIONS") server.Options(pattern, handler);
}

}  // namespace

RouteHandler LoopbackOnly(RouteHandler handler) {
  return [handler = std::move(handler)](ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
    if (!IsLocalCaller(req)) return ReplyRefusal(res);
    handler(ctx, req, res);
  };
}

std::vector<Route> RouteTable() {
  return {
      {"GET", "/test_checada", LoopbackOnly(test_checada)},
      {"GET", kShutdownPath, ShutdownHandler},
      {"GET", "/status", StatusHandler},
      {"GET", "/iclock/cdata", iclock_cdata},
      {"POST", "/iclock/cdata", iclock_cdata_post},
      {"POST", "/iclock/registry", iclock_registry},
      {"GET", "/iclock/push", iclock_push},
      {"POST", "/iclock/push", iclock_push_post},
      {"GET", "/iclock/ping", iclock_ping},
      {"POST", "/iclock/ping_post", iclock_ping},
      {"GET", "/iclock/getrequest", iclock_getrequest},
      {"POST", "/iclock/devicecmd", iclock_devicecmd},
      {"POST", "/iclock/querydata", iclock_querydata},
      {"POST", "/iclock/fdata", iclock_fdata},
      {"GET", "/prueba", LoopbackOnly(prueba)},
      {"POST", "/prueba", LoopbackOnly(prueba_post)},
      {"GET", "/prueba_file", LoopbackOnly(file_get)},
      {"*", "/favicon.ico", ServeFaviconFile},
      {"*", "*", ServeStaticFolder},
  };
}

void RegisterRoutes(httplib::Server& server, ServerContext& ctx, const std::vector<Route>& routes) {
  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    // Replies go out as written: terminals read them byte for byte, so
    // httplib must not compress them for a client that offers gzip.
    auto& headers = const_cast<httplib::Request&>(req).headers;
    headers.erase("Accept-Encoding");
    // What terminals post is data, whatever type they give it; read as a
    // form, httplib would refuse such a body over 8 KiB. The test page's
    // form is the only form.
    if (req.path != "/prueba" && StartsWith(ToLowerAscii(req.get_header_value("Content-Type")),
                                            "application/x-www-form-urlencoded"))
      headers.erase("Content-Type");
    const std::string clean = CleanPath(req.path);
    if (clean == req.path) return httplib::Server::HandlerResponse::Unhandled;
    res.set_redirect(RedirectLocation(clean, req.target), 301);
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
    std::string what = "error desconocido";
    try {
      if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = TextoDeFalla(e);
    } catch (...) {
    }
    Bitacora(req.path + ": " + what);
    res.status = 500;
    res.headers.clear();
    res.body.clear();
  });
  static const char* const kAnyMethod[] = {"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
  for (const Route& route : routes) {
    const auto handler = Bind(ctx, route.handler);
    const std::string pattern = ExactPattern(route.path);
    if (route.method == "*") {
      for (const char* method : kAnyMethod) Register(server, method, pattern, handler);
    } else {
      Register(server, route.method, pattern, handler);
    }
  }
}

}  // namespace marvek::push

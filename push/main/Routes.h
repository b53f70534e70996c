// The push server's route table, in the order in which routes are matched.
// A route matches its method and its exact path (case counts); everything
// else is answered from the static folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace marvek::push {

struct ServerContext;

using RouteHandler = std::function<void(ServerContext&, const httplib::Request&, httplib::Response&)>;

struct Route {
  std::string method;  // "GET", "POST", or "*" for any method
  std::string path;    // exact path, or "*" for every other path
  RouteHandler handler;
};

std::vector<Route> RouteTable();
// Serves the handler to callers on this machine only (see IsLocalCaller); others get 403 "ERROR".
RouteHandler LoopbackOnly(RouteHandler handler);
// Registers the table on the server: redirects unclean paths, keeps replies
// uncompressed and counts the requests in progress.
void RegisterRoutes(httplib::Server& server, ServerContext& ctx, const std::vector<Route>& routes);

}  // namespace marvek::push

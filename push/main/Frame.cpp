#include "main/Frame.h"

#include <httplib.h>

#include <iostream>

#include "main/Replies.h"
#include "main/ServerContext.h"
#include "tools/Address.h"

namespace marvek::push {

void StatusHandler(ServerContext& /*ctx*/, const httplib::Request& /*req*/, httplib::Response& res) {
  res.status = 200;
  res.set_content("OK", kTextPlain);
}

void ShutdownHandler(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  // Anyone who reaches the port, or a local proxy's clients, could stop the server otherwise.
  if (!IsLocalCaller(req)) return ReplyRefusal(res);
  std::cout << "Deteniendo el servidor MarvekADMS..." << std::endl;
  std::cout << "Deteniendo el servidor de MarvekADMS..." << std::endl;
  res.status = 200;
  res.set_content("Deteniendo el servidor de MarvekADMS...", "text/plain; charset=utf-8");
  ctx.stopRequested = true;
}

}  // namespace marvek::push

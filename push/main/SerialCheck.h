// The serial check of the routes that store data or hand out commands: only
// a terminal whose serial is registered is served.
#pragma once

#include <string>

#include "main/Handler.h"

namespace marvek::push {

// True when the serial has a terminal row; a failed look-up is logged and
// counts as no. A serial longer than its column is no serial of ours and is
// not looked up.
bool EsSerialRegistrado(ServerContext& ctx, const std::string& serial);
// True when the serial is registered; otherwise logs it and answers 403 "ERROR".
bool SerialRegistrado(ServerContext& ctx, const std::string& serial, httplib::Response& res);

}  // namespace marvek::push

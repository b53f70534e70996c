// The serial check of the routes that store data or hand out commands: only
// a terminal whose serial is registered is served.
#pragma once

#include <string>

#include "main/Handler.h"

namespace marvek::push {

// True when the serial has a terminal row; a failed look-up is logged and
// counts as no, but while the database is away it is only counted (the
// connection pool's once-a-minute line gives the count). A serial longer than
// its column is no serial of ours and is not looked up.
bool EsSerialRegistrado(ServerContext& ctx, const std::string& serial);
// Logs the text that tells why a serial is not served, unless the database is away.
void AnotaNoServido(ServerContext& ctx, const std::string& texto);
// True when the serial is registered; otherwise logs it and answers 403 "ERROR".
bool SerialRegistrado(ServerContext& ctx, const std::string& serial, httplib::Response& res);

}  // namespace marvek::push

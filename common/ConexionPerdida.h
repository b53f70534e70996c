// Whether a database failure means the connection itself is gone: the
// client library's network errors, the server or the database shut down, or
// no connection could be opened. Such a failure comes back on every statement
// until a new connection is made.
#pragma once

#include <exception>

namespace marvek {

bool EsConexionPerdida(const std::exception& error);

}  // namespace marvek

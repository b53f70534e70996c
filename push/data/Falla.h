// What a failed database statement means for the record it was storing:
// whether sending it again can cure it, and how it is told in the log.
#pragma once

#include <exception>
#include <string>

#include "ConexionPerdida.h"

namespace marvek::push {

// True for failures that pass: the connection to the database broke, a
// deadlock, or a lock or update conflict with a concurrent transaction. Any
// other failure (a value the column refuses, a trigger's exception) comes back
// every time the same record is sent.
bool EsReintentable(const std::exception& error);
// The database's message without the statement's text, followed by the
// statement's kind and table ("INSERT INTO Checadas"), cut to a log line.
std::string TextoDeFalla(const std::exception& error);

}  // namespace marvek::push

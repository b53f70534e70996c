// The server login the custom queries attach with, whoever is signed in: one
// per database, so that program folders sharing a server never share it (nor
// its password, the installation's). It owns nothing and holds only the
// read-only role, so neither a generator nor a writing view or procedure can
// run through it.
#pragma once

#include <string>
#include <string_view>

namespace soci {
class session;
}

namespace marvek::schema {

// Every query login starts so; operators may not take such a name.
inline constexpr const char* kQueryLoginPrefix = "MARVEK_LECTOR";

// The login of the database the server names so (its full path): the prefix,
// an underscore and 16 hexadecimal digits of a hash of the name. Built only
// from these characters, it is a plain identifier whatever the path holds.
std::string QueryLoginFor(std::string_view databaseName);

// The login of the database db is attached to, in db's current transaction.
std::string QueryLogin(soci::session& db);

}  // namespace marvek::schema

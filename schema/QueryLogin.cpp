#include "QueryLogin.h"

#include <soci/soci.h>

#include <cstdint>

namespace marvek::schema {

// FNV-1a: the same name gives the same login on every build and machine.
std::string QueryLoginFor(std::string_view databaseName) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : databaseName) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string login = std::string(kQueryLoginPrefix) + "_";
  for (int shift = 60; shift >= 0; shift -= 4) login += kHex[(hash >> shift) & 0xF];
  return login;
}

std::string QueryLogin(soci::session& db) {
  std::string name;
  db << "select trim(mon$database_name) from mon$database", soci::into(name);
  return QueryLoginFor(name);
}

}  // namespace marvek::schema

// A text the tests read back from the database after a window committed:
// the session's view is renewed first; a null reads "(null)".
#pragma once

#include <soci/soci.h>

#include <string>

namespace marvek::test {

inline std::string LeeTexto(soci::session& db, const std::string& sql) {
  db.commit();
  db.begin();
  std::string out;
  soci::indicator ind = soci::i_ok;
  db << sql, soci::into(out, ind);
  return ind == soci::i_ok ? out : "(null)";
}

}  // namespace marvek::test

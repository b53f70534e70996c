#include "data/Statement.h"

#include <soci/soci.h>

#include "data/Falla.h"
#include "data/Pool.h"

namespace marvek::push {
namespace {

// True when the work was done; false when it ran on a connection the pool
// had kept and that connection turned out to be gone (worth one more try).
bool RunOnce(ConnectionPool& db, const std::function<void(soci::session&)>& work) {
  ConnectionPool::Lease lease = db.Borrow();
  try {
    soci::transaction transaction(lease.Session());
    work(lease.Session());
    transaction.commit();
    return true;
  } catch (const std::exception& e) {
    if (!EsConexionPerdida(e)) {
      // The failure may have broken the connection: open a fresh one next time.
      lease.Discard();
      throw;
    }
    lease.Lost();
    if (!lease.Reused()) throw;
    return false;
  }
}

}  // namespace

std::string RunStatement(ConnectionPool* db, const std::function<void(soci::session&)>& work) {
  if (db == nullptr) return kNoPool;
  try {
    // A kept connection may have died with an earlier server: the work runs again on a new one.
    if (!RunOnce(*db, work)) RunOnce(*db, work);
    return {};
  } catch (const soci::soci_error& e) {
    return e.get_error_message();
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace marvek::push

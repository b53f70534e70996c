#include "ConexionPerdida.h"

#include <ibase.h>
#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <algorithm>
#include <iterator>

#include "Database.h"

namespace marvek {
namespace {

constexpr ISC_STATUS kConexionPerdida[] = {
    isc_network_error,      isc_net_read_err, isc_net_write_err, isc_net_connect_err, isc_conn_lost,
    isc_lost_db_connection, isc_shutdown,     isc_att_shutdown,  isc_bad_db_handle,
};

}  // namespace

bool EsConexionPerdida(const std::exception& error) {
  if (const auto* fb = dynamic_cast<const soci::firebird_soci_error*>(&error)) {
    // The status vector holds pairs: a kind (isc_arg_gds for an error code) and its value.
    const std::vector<ISC_STATUS>& status = fb->status_;
    for (std::size_t i = 0; i + 1 < status.size() && status[i] != isc_arg_end; i += 2)
      if (status[i] == isc_arg_gds &&
          std::find(std::begin(kConexionPerdida), std::end(kConexionPerdida), status[i + 1]) !=
              std::end(kConexionPerdida))
        return true;
    return false;
  }
  if (const auto* soci = dynamic_cast<const soci::soci_error*>(&error))
    return soci->get_error_category() == soci::soci_error::connection_error;
  return dynamic_cast<const DatabaseError*>(&error) != nullptr;
}

}  // namespace marvek

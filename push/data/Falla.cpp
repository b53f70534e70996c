#include "data/Falla.h"

#include <ibase.h>
#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "tools/Recorte.h"

namespace marvek::push {
namespace {

constexpr ISC_STATUS kReintentables[] = {
    isc_deadlock,        isc_lock_conflict,      isc_update_conflict,   isc_lock_timeout,
    isc_network_error,   isc_net_read_err,       isc_net_write_err,     isc_net_connect_err,
    isc_conn_lost,       isc_lost_db_connection, isc_shutdown,          isc_att_shutdown,
    isc_bad_db_handle,   isc_io_error,
};

bool CodigoReintentable(ISC_STATUS code) {
  return std::find(std::begin(kReintentables), std::end(kReintentables), code) != std::end(kReintentables);
}

// The status vector holds pairs: a kind (isc_arg_gds for an error code) and its value.
bool StatusReintentable(const std::vector<ISC_STATUS>& status) {
  for (std::size_t i = 0; i + 1 < status.size() && status[i] != isc_arg_end; i += 2)
    if (status[i] == isc_arg_gds && CodigoReintentable(status[i + 1])) return true;
  return false;
}

// "INSERT INTO Checadas", "UPDATE Asistencia", "SELECT ... FROM Empleados"
// from the statement's text that soci keeps as the error's context.
std::string NombreDeSentencia(const std::string& full, const std::string& message) {
  const std::string context = full.size() > message.size() ? full.substr(message.size()) : std::string();
  const auto quote = context.find('"');
  if (quote == std::string::npos) return {};
  std::istringstream words(context.substr(quote + 1));
  std::string verb, word, previous;
  words >> verb;
  std::string upper = verb;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool fromTable = upper == "SELECT" || upper == "DELETE";
  const char* marker = fromTable ? "FROM" : upper == "INSERT" ? "INTO" : upper == "UPDATE" ? "" : nullptr;
  if (marker == nullptr) return upper;
  if (*marker == '\0') {
    words >> word;
    return upper + " " + word;
  }
  for (int n = 0; n < 200 && words >> word; ++n) {
    std::string w = word;
    for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (w == marker && words >> word) {
      const auto end = word.find_first_of("(\"");
      return upper + (fromTable ? " ... FROM " : " INTO ") + word.substr(0, end);
    }
  }
  return upper;
}

}  // namespace

bool EsReintentable(const std::exception& error) {
  if (const auto* fb = dynamic_cast<const soci::firebird_soci_error*>(&error)) return StatusReintentable(fb->status_);
  return EsConexionPerdida(error);
}

std::string TextoDeFalla(const std::exception& error) {
  const auto* soci = dynamic_cast<const soci::soci_error*>(&error);
  if (soci == nullptr) return Recorta(error.what());
  const std::string message = soci->get_error_message();
  const std::string sentencia = NombreDeSentencia(soci->what(), message);
  return Recorta(message) + (sentencia.empty() ? "" : " (" + sentencia + ")");
}

}  // namespace marvek::push

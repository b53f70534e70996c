#include "Database.h"

#include <ibase.h>

#include <cerrno>

#include <soci/soci.h>
#include <soci/firebird/soci-firebird.h>

#include "AppPath.h"
#include "Bitacora.h"
#include "Settings.h"
#include "Text.h"
#include "TextCipher.h"

namespace marvek {
namespace {

// One value of a SOCI connect string, quoted with a quote it does not hold.
std::string ConnectValue(const std::string& value) {
  if (value.find('"') == std::string::npos) return "\"" + value + "\"";
  if (value.find('\'') == std::string::npos) return "'" + value + "'";
  throw DatabaseError("Un valor de la conexión no puede tener comillas simples y dobles a la vez");
}

void ExecuteWithoutAttachment(const std::string& sql) {
  ForgetInterruptedCall();
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.c_str(), SQL_DIALECT_V6, nullptr))
    throw DatabaseError(FirebirdStatusText(status));
  if (db) isc_detach_database(status, &db);
}

std::string DpbBlock(const ConnectionParams& params) {
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  auto add = [&](char tag, const std::string& value) {
    dpb += tag;
    dpb += static_cast<char>(value.size());
    dpb += value;
  };
  add(isc_dpb_user_name, params.user);
  add(isc_dpb_password, params.password);
  return dpb;
}

}  // namespace

void ForgetInterruptedCall() { errno = 0; }

std::string FirebirdStatusText(const ISC_STATUS* status) {
  std::string text;
  char buf[512];
  const ISC_STATUS* p = status;
  while (fb_interpret(buf, sizeof buf, &p) > 0) {
    if (!text.empty()) text += "; ";
    text += buf;
  }
  return text.empty() ? "error desconocido de Firebird" : text;
}

bool ConnectionParams::IsEmbedded() const { return EqualsNoCase(Trim(server), kEmbedded); }

std::string ConnectionParams::Service() const {
  if (IsEmbedded()) return database;
  return Trim(server) + "/" + std::to_string(port) + ":" + database;
}

std::string DefaultDatabasePath() { return AppPath() + "DB/MarvekDB.fdb"; }

ConnectionParams ReadFirebirdSection(const Settings& settings, const std::string& passwordPassphrase,
                                     bool plainPassword) {
  ConnectionParams p;
  p.server = settings.Get("Firebird", "Server", "localhost");
  p.database = settings.Get("Firebird", "DataBase", DefaultDatabasePath());
  p.user = settings.Get("Firebird", "UserName", "sysdba");
  p.port = settings.GetInt("Firebird", "Port", ConnectionParams::kDefaultPort);
  const std::string stored = settings.Get("Firebird", "Password");
  if (plainPassword) p.password = stored;
  else if (!stored.empty()) p.password = DescifraTexto(stored, passwordPassphrase);
  return p;
}

std::unique_ptr<soci::session> OpenSession(const ConnectionParams& params) {
  std::string connect = "service=" + ConnectValue(params.Service()) + " user=" + ConnectValue(Trim(params.user)) +
                        " password=" + ConnectValue(Trim(params.password)) + " charset=UTF8";
  if (!params.role.empty()) connect += " role=" + ConnectValue(params.role);
  ForgetInterruptedCall();
  try {
    return std::make_unique<soci::session>(*soci::factory_firebird(), connect);
  } catch (const soci::soci_error& e) {
    throw DatabaseError(e.get_error_message());
  }
}

bool LoginAccepted(const ConnectionParams& params) {
  ForgetInterruptedCall();
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  const std::string service = params.Service();
  const std::string dpb = DpbBlock(params);
  if (isc_attach_database(status, 0, service.c_str(), &db, static_cast<short>(dpb.size()), dpb.data())) {
    if (status[1] == isc_login) return false;
    throw DatabaseError(FirebirdStatusText(status));
  }
  isc_detach_database(status, &db);
  return true;
}

std::string QuoteLiteral(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

void CreateDatabaseFile(const ConnectionParams& params) {
  ExecuteWithoutAttachment("CREATE DATABASE '" + QuoteLiteral(params.Service()) + "' USER '" +
                           QuoteLiteral(Trim(params.user)) + "' PASSWORD '" +
                           QuoteLiteral(Trim(params.password)) +
                           "' PAGE_SIZE 4096 DEFAULT CHARACTER SET ISO8859_1");
}

void DropDatabaseFile(const ConnectionParams& params) {
  ForgetInterruptedCall();
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  const std::string service = params.Service();
  const std::string dpb = DpbBlock(params);
  if (isc_attach_database(status, 0, service.c_str(), &db, static_cast<short>(dpb.size()), dpb.data()))
    throw DatabaseError(FirebirdStatusText(status));
  if (isc_drop_database(status, &db)) {
    const std::string text = FirebirdStatusText(status);
    isc_detach_database(status, &db);
    throw DatabaseError(text);
  }
}

namespace {

int RefuseShutdownOnSignal(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }

}  // namespace

void KeepConnectionsOnSignals() {
  ISC_STATUS_ARRAY status{};
  if (fb_shutdown_callback(status, RefuseShutdownOnSignal, fb_shut_confirmation, nullptr))
    RegistraError("Base de datos", "No se pudo conservar la conexión ante una señal", FirebirdStatusText(status));
}

}  // namespace marvek

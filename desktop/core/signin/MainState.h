// The main window's one connection to the attendance database and the values
// that every module reads: who is signed in, where the database is, the
// user's rights and scope, the company's name and audit switch. Modules
// borrow the connection and call ConnectDB before their database work.
#pragma once

#include <memory>
#include <string>

#include "Database.h"
#include "MessageBoxes.h"
#include "QuietClose.h"

namespace soci {
class session;
}

namespace marvek {

inline constexpr int kRightsLength = 100;

class MainState {
public:
  explicit MainState(MessageBoxes& boxes);
  ~MainState();
  MainState(const MainState&) = delete;
  MainState& operator=(const MainState&) = delete;

  std::string gAppPath;
  std::string gServer;
  std::string gDataBase;
  int gPort = 3050;
  std::string gLogin;
  std::string gPassword;
  std::string gPermisos = std::string(kRightsLength, '0');
  int gClaveDepartamento = 0;
  int gClavePuesto = 0;
  int gClaveSucursal = 0;
  int gClaveCentroDeCosto = 0;
  std::string gRFC;
  std::string gRazonSocial;
  int gBitacoraActiva = 0;

  // Drops and re-opens the connection with the stored values (login and
  // password trimmed); a failure is logged and shown, and gives false.
  bool ConnectDB();
  // The stored values as connection parameters, with the suite's role.
  ConnectionParams Params() const;
  bool Connected() const { return session_ != nullptr; }
  // The open connection; throws when there is none.
  soci::session& Session();
  void Disconnect();

  // Name, tax number and audit switch of the company (row ID 1).
  void TraeEmpresa();
  // Rights string and scope of a login; the administrator gets every right.
  void TraeUsuario(const std::string& login);
  // Right n (1 to 100) is granted.
  bool TraeMarvek(int right) const;
  // The administrator: the login "sysdba", compared without case.
  bool IsAdministrator() const;
  bool HasScope() const;
  // One audit event while the company's switch is on; never raises.
  void RegBitacora(int concepto, const std::string& referencia);

  MessageBoxes& Boxes() { return boxes_; }

private:
  void NoRights() { gPermisos.assign(kRightsLength, '0'); }
  MessageBoxes& boxes_;
  OwnedSession session_;
};

bool IsAdministratorLogin(const std::string& login);

}  // namespace marvek

// The login's database work: the structure's upgrade of the schema library,
// then the upkeep of the attendance tables at every login: the dates table
// Fechas is rebuilt when it has a gap or ends before 2040, punches stored
// twice for one employee and instant are disabled, the first of each run
// kept, the HIKVISION terminals' second password column emptied, and every
// employee gets its HIKVISION terminal user.
#pragma once

#include "SchemaUpgrade.h"
#include "SignInHost.h"

namespace marvek {

class MainState;

class LoginUpgrade {
public:
  LoginUpgrade(MainState& state, SignInHost& host);
  // The upgrade, then the upkeep; a refused database is left untouched.
  schema::SchemaUpgrade::Result ActualizaDB();
  // A column could not be added: the program ends after the login.
  bool EndRequested() const { return endRequested_; }

private:
  MainState& state_;
  SignInHost& host_;
  bool endRequested_ = false;
};

class LoginMaintenance {
public:
  static constexpr int kFirstYear = 2010;
  static constexpr int kLastYear = 2041;  // up to its first of January
  static constexpr int kRebuildBefore = 2040;

  LoginMaintenance(MainState& state, SignInHost& host);

  // Deletion and new rows commit together, so a failure keeps the old rows.
  void InsertaFechas();
  void ChecadasRepetidas();
  // Disables one punch in its own transaction; a failure is logged and gives false.
  bool MarcaInhabilitado(int numChecada);
  // The HIKVISION terminals' second password column is kept empty, each row
  // in its own transaction; the first failure ends the walk.
  void UpdatePasswordHV();
  // Employees without a HIKVISION terminal user get one, valid 2018 to 2037.
  // When the employees cannot be read, the operator keeps no rights.
  void ChecaUsuariosHV();

private:
  MainState& state_;
  SignInHost& host_;
};

}  // namespace marvek

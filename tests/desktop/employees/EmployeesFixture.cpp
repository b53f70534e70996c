/*
 * Gives the employee tests a seeded database, a program folder and an application state connected
 * to it as the database's own user. Tests add rows and read results through the separate admin
 * connection, while the windows work through the state. Each helper commits, so that both sides
 * see each other's changes. The message boxes are passed on to the toolkit, where a test can
 * answer them.
 */
#include "EmployeesFixture.h"

#include "ui/Ui.h"

namespace marvek::test {

// The toolkit takes the text before the title, the reverse of this interface, so the arguments are
// swapped on the way.
void ToolkitBoxes::Error(const std::string& title, const std::string& text) { ui::MessageError(text, title); }
void ToolkitBoxes::Information(const std::string& title, const std::string& text) {
  ui::MessageInformation(text, title);
}
bool ToolkitBoxes::AskYesNo(const std::string& title, const std::string& text) {
  return ui::AskYesNo(text, title, ui::Answer::No) == ui::Answer::Yes;
}

EmployeesDatabaseTest::EmployeesDatabaseTest() {
  PrepareProgramFolder(dir_);
  db_ = std::make_unique<SeededDatabase>();
  admin_ = db_->Open();
  const ConnectionParams& p = db_->Params();
  state_.gServer = p.server;
  state_.gDataBase = p.database;
  state_.gPort = p.port;
  state_.gLogin = p.user;
  state_.gPassword = p.password;
  state_.gAppPath = dir_.Path();
  state_.gBitacoraActiva = 1;
  state_.TraeUsuario(p.user);
}

// This body runs before the members are destroyed, so both connections are closed while the seeded
// database still exists.
EmployeesDatabaseTest::~EmployeesDatabaseTest() {
  state_.Disconnect();
  admin_.reset();
}

void EmployeesDatabaseTest::SetScope(int departamento, int puesto, int sucursal, int centro) {
  state_.gClaveDepartamento = departamento;
  state_.gClavePuesto = puesto;
  state_.gClaveSucursal = sucursal;
  state_.gClaveCentroDeCosto = centro;
}

void EmployeesDatabaseTest::AddEmployee(const EmployeeRow& e) {
  *admin_ << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, "
             "ClavePuesto, ClaveSucursal, ClaveCentroDeCosto, ClavePlan, Status, RFC, CURP, Referencia) Values "
             "(:c, :n, :p, :m, :d, :pu, :s, :cc, :pl, :st, :rfc, :curp, :ref)",
      soci::use(e.clave, "c"), soci::use(e.nombre, "n"), soci::use(e.paterno, "p"), soci::use(e.materno, "m"),
      soci::use(e.departamento, "d"), soci::use(e.puesto, "pu"), soci::use(e.sucursal, "s"),
      soci::use(e.centro, "cc"), soci::use(e.plan, "pl"), soci::use(e.status, "st"), soci::use(e.rfc, "rfc"),
      soci::use(e.curp, "curp"), soci::use(e.referencia, "ref");
  admin_->commit();
}

long long EmployeesDatabaseTest::Count(const std::string& sql) {
  long long n = 0;
  *admin_ << sql, soci::into(n);
  admin_->commit();
  return n;
}

std::string EmployeesDatabaseTest::Text(const std::string& sql) {
  std::string s;
  // Without an indicator soci throws when the value is null. With one, a null comes back as a
  // marker that differs from an empty text.
  soci::indicator ind = soci::i_ok;
  *admin_ << sql, soci::into(s, ind);
  admin_->commit();
  return ind == soci::i_null ? std::string("<null>") : s;
}

std::string EmployeesDatabaseTest::Log() const { return dir_.Read("Bitacora/Bitacora.txt"); }

}  // namespace marvek::test

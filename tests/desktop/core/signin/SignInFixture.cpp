#include "SignInFixture.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <chrono>
#include <random>
#include <thread>

#include "Clock.h"
#include "Installation.h"
#include "Objects.h"
#include "ProgramFolder.h"
#include "QueryLogin.h"
#include "Settings.h"
#include "Text.h"
#include "TextCipher.h"

namespace marvek::test {


std::string RandomText(std::size_t length) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string s;
  for (std::size_t i = 0; i < length; ++i) s += kChars[pick(rd)];
  return s;
}

void RecordingHost::ShowBrandDialog() {
  events.push_back("brand");
  Settings().SetInt("Marvek", "Marca", brandAnswer);
}

int RecordingHost::Count(const std::string& prefix) const {
  int n = 0;
  for (const std::string& e : events) n += e.rfind(prefix, 0) == 0;
  return n;
}

std::vector<std::string> RecordingHost::Boxes() const {
  std::vector<std::string> out;
  for (const std::string& e : events)
    if (e.rfind("error:", 0) == 0 || e.rfind("info:", 0) == 0) out.push_back(e);
  return out;
}

OperatorLogin::OperatorLogin(soci::session& admin)
    : admin_(admin), login_("OPER" + RandomText(8)), password_(RandomText(12)) {
  RunUserStatement(admin_, "CREATE USER " + login_ + " PASSWORD '" + password_ + "'");
  admin_ << "GRANT " + std::string(schema::kSuiteRole) + " TO " + login_;
  admin_ << "GRANT " + std::string(schema::kQueryRole) + " TO " + login_;
  admin_.commit();
}

OperatorLogin::~OperatorLogin() {
  try {
    RunUserStatement(admin_, "DROP USER " + login_);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "could not drop the operator login: " << e.what();
  }
}

void OperatorLogin::AddSystemUser(soci::session& db, const std::string& rights, int departamento) const {
  const std::string marveks = CifraTexto(rights, CurrentInstallation().rightsPassphrase);
  const std::string copy = CifraTexto(password_, CurrentInstallation().rightsPassphrase);
  // Stored in lower case; the login finds it whatever the case typed.
  const std::string lower = ToLowerAscii(login_);
  db << "Insert Into UsuariosSistema (Login, Password, Nivel, Marveks, ClaveDepartamento) "
        "Values (:Login, :Password, 1, :Marveks, :Dep)",
      soci::use(lower, "Login"), soci::use(copy, "Password"), soci::use(marveks, "Marveks"),
      soci::use(departamento, "Dep");
  db.commit();
}

SignInTest::SignInTest(std::optional<DateTime> moment) {
  if (moment) SetClock(*moment);
  PrepareProgramFolder(dir_);
  db_ = std::make_unique<SeededDatabase>();
  const std::string ini = dir_.File("Marvek.ini");
  dir_.Write("Marvek.ini", "[Marvek]\r\nSkin=Blue\r\nMarca=2\r\n");
  const Settings s(ini);
  s.Set("Firebird", "Server", db_->Params().server);
  s.Set("Firebird", "DataBase", db_->Params().database);
  s.Set("Firebird", "UserName", "sysdba");
  s.Set("Firebird", "GP", "0");
  s.SetInt("Firebird", "Port", db_->Params().port);
  CreateProfileStore(dir_.File("Empresas.db"));
}

SignInTest::~SignInTest() { state_.Disconnect(); }

std::unique_ptr<PasswordLogic> SignInTest::MakeDialog() {
  auto dialog = std::make_unique<PasswordLogic>(state_, host_);
  dialog->FormCreate();
  return dialog;
}

PasswordLogic::Outcome SignInTest::SignIn(const std::string& login, const std::string& password) {
  auto dialog = MakeDialog();
  dialog->edUserName = login;
  dialog->edPassword = password;
  return dialog->btnAceptarClick();
}

void UseQueryLogin(soci::session& admin) {
  Installation inst = CurrentInstallation();
  inst.queryLoginPassword = RandomText(20);
  SetCurrentInstallation(inst);
  const std::string login = schema::QueryLogin(admin);
  RunUserStatement(admin, "CREATE OR ALTER USER " + login + " PASSWORD " + QuotedLiteral(inst.queryLoginPassword));
  int granted = 0;
  admin << "select count(*) from rdb$user_privileges where trim(rdb$user) = :l and rdb$privilege = 'M'",
      soci::use(login, "l"), soci::into(granted);
  if (granted == 0) admin << "GRANT " + std::string(schema::kQueryRole) + " TO USER " + login;
  admin.commit();
}

}  // namespace marvek::test

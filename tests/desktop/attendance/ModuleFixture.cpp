/*
 * Builds the surroundings of a module window and takes them down in reverse: folder and registry
 * first, then the seeded database, an administrator session for checks, and the signed-in state.
 * The helpers read or alter the database through that second session, so they see only what the
 * program committed.
 */
#include "ModuleFixture.h"

#include <fstream>

#include "Text.h"
#include "registry/Registry.h"

namespace marvek::test {

ModuleTest::ModuleTest() {
  PrepareProgramFolder(dir_);
  SetRegistryFolder(dir_.File("config"));
  seeded_ = std::make_unique<SeededDatabase>();
  admin_ = seeded_->Open();
  main_ = SignInAdministrator(state_, seeded_->Params());
}

std::unique_ptr<TfrmMainMarvek> SignInAdministrator(MainState& state, const ConnectionParams& p) {
  state.gServer = p.server;
  state.gDataBase = p.database;
  state.gPort = p.port;
  state.gLogin = p.user;
  state.gPassword = p.password;
  state.gBitacoraActiva = 1;
  auto main = std::make_unique<TfrmMainMarvek>();
  main->State = &state;
  // ADD_FAILURE records the error and goes on, as the ASSERT macros cannot be used in a function
  // that returns a value.
  if (!state.ConnectDB()) ADD_FAILURE() << "no connection to the test database";
  return main;
}

ModuleTest::~ModuleTest() {
  main_.reset();
  state_.Disconnect();
  admin_.reset();
  ResetRegistryFolder();
}

int ModuleTest::Count(const std::string& sql) {
  int n = 0;
  // A new transaction is needed to see rows committed since the last read.
  Db().commit();
  Db().begin();
  Db() << sql, soci::into(n);
  return n;
}

std::vector<std::string> ModuleTest::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream in(dir_.File("Bitacora/Bitacora.txt"));
  for (std::string line; std::getline(in, line);) {
    // Lines ending in CR LF keep the CR after getline, which would break exact comparisons.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(Cp1252ToUtf8(line));
  }
  return lines;
}

bool ModuleTest::LogHas(const std::string& text) const {
  for (const std::string& line : LogLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> ModuleTest::Audit() {
  Db().commit();
  std::vector<std::string> out;
  soci::rowset<soci::row> rows = Db().prepare
                                 << "Select ClaveConcepto, Coalesce(Referencia, '') From Bitacora Order By NumEvento";
  for (const soci::row& r : rows) out.push_back(std::to_string(r.get<int>(0)) + "|" + r.get<std::string>(1));
  return out;
}

void ModuleTest::FailInserts(const std::string& table) {
  Db().commit();
  Db() << "Create Exception TEST_FALLA 'falla de prueba'";
  // The table name is cut to 24 characters to keep the trigger name within the length the database
  // allows.
  Db() << "Create Trigger TF_" + table.substr(0, 24) + " For " + table +
              " Before Insert As Begin Exception TEST_FALLA; End";
  Db().commit();
}

}  // namespace marvek::test

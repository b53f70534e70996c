#include <gtest/gtest.h>
#include <soci/soci.h>

#include <iterator>
#include <regex>
#include <set>

#include "CreateSchema.h"
#include "Installation.h"
#include "Objects.h"
#include "QueryLogin.h"
#include "Tables.h"
#include "schema/Recorder.h"
#include "support/Catalog.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

using namespace marvek;
using namespace marvek::test;

namespace {

std::string Upper(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string StoredTable(const schema::TableDef& t) { return t.QuotedNames() ? std::string(t.name) : Upper(t.name); }

}  // namespace

TEST(SeededDatabase, EveryCopyHoldsTheSchemaAndIsIndependentOfTheOthers) {
  SeededDatabase first;
  SeededDatabase second;
  EXPECT_NE(first.Params().database, second.Params().database);
  auto a = first.Open();
  EXPECT_EQ(CatalogTables(*a).size(), schema::ToolTables().size() + schema::UpgradeOnlyTables().size());
  *a << "insert into Puestos (ClavePuesto, DescripcionPuesto) values (900, 'Prueba')";
  a->commit();
  auto b = second.Open();
  EXPECT_EQ(CountRows(*b, "from Puestos where ClavePuesto = 900"), 0);
  EXPECT_EQ(CountRows(*a, "from Puestos where ClavePuesto = 900"), 1);
}

// A new database (the seed is one) already has what the login's upgrade
// would add, so the push server and the loader work on it before any login.
TEST(SeededDatabase, NewDatabaseHasTheCompleteStructureAndAnUpgradeFindsNothingToDo) {
  TempDir folder;
  PrepareProgramFolder(folder);
  SeededDatabase db;
  auto s = db.Open();
  const auto tables = CatalogTables(*s);
  for (const schema::TableDef& t : schema::UpgradeOnlyTables()) {
    EXPECT_TRUE(tables.count(StoredTable(t))) << t.name;
    EXPECT_FALSE(CatalogPrivileges(*s, schema::kSuiteRole, StoredTable(t)).empty()) << t.name;
  }
  for (const schema::AddedColumn& a : schema::UpgradeAddedColumns()) {
    bool found = false;
    for (const CatalogColumn& c : CatalogColumns(*s, Upper(a.table))) found = found || c.name == Upper(a.column.name);
    EXPECT_TRUE(found) << a.table << "." << a.column.name;
  }
  EXPECT_TRUE(CatalogGenerators(*s).count("NUMLOGADMS"));
  EXPECT_EQ(CatalogPrivileges(*s, schema::kSuiteRole, "NUMLOGADMS"), std::set<std::string>{"G"});
  // The read-only role reads every table and may do nothing else, generators included.
  for (const std::string& t : tables)
    EXPECT_EQ(CatalogPrivileges(*s, schema::kQueryRole, t), std::set<std::string>{"S"}) << t;
  EXPECT_TRUE(CatalogPrivileges(*s, schema::kQueryRole, "NUMLOGADMS").empty());
  s->commit();
  s.reset();

  Recorder recorder;
  schema::SchemaCreator creator(recorder);
  creator.SetConnection(db.Params());
  EXPECT_TRUE(creator.UpgradeSchema());
  creator.Disconnect();
  EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes.front().text;
  EXPECT_EQ(folder.Read("Bitacora/Bitacora.txt"), "");
}

// Each database has a login of its own for the custom queries: an
// administrator's upgrade makes it with the installation's password, the
// read-only role and nothing else, and gives the role back when it is gone.
TEST(SeededDatabase, TheQueryLoginHoldsOnlyTheReadOnlyRoleAndTheUpgradeRestoresIt) {
  TempDir folder;
  PrepareProgramFolder(folder);
  SeededDatabase db;
  auto s = db.Open();
  const std::string login = schema::QueryLogin(*s);
  s->commit();
  const auto heldBy = [&] {
    std::set<std::string> held;
    soci::rowset<soci::row> rows = (s->prepare << "select trim(rdb$relation_name), trim(rdb$privilege) from rdb$user_privileges "
                                                  "where trim(rdb$user) = :u",
                                    soci::use(login, "u"));
    for (const soci::row& r : rows) held.insert(r.get<std::string>(0) + ":" + r.get<std::string>(1));
    s->commit();
    return held;
  };
  const auto upgrade = [&] {
    Recorder recorder;
    schema::SchemaCreator creator(recorder);
    creator.SetConnection(db.Params());
    EXPECT_TRUE(creator.UpgradeSchema());
    creator.Disconnect();
    EXPECT_TRUE(recorder.boxes.empty());
  };
  const std::set<std::string> roleOnly = {std::string(schema::kQueryRole) + ":M"};
  upgrade();
  EXPECT_EQ(heldBy(), roleOnly);
  ConnectionParams asQueries = db.Params();
  asQueries.user = login;
  asQueries.password = CurrentInstallation().queryLoginPassword;
  EXPECT_TRUE(LoginAccepted(asQueries));
  asQueries.password += "x";
  EXPECT_FALSE(LoginAccepted(asQueries));

  *s << "REVOKE " + std::string(schema::kQueryRole) + " FROM USER " + login;
  s->commit();
  EXPECT_TRUE(heldBy().empty());
  upgrade();
  EXPECT_EQ(heldBy(), roleOnly);
  EXPECT_EQ(folder.Read("Bitacora/Bitacora.txt"), "");
}

// The login's name comes from the database's full name: another database,
// another login; whatever the name holds, a plain identifier of the suite's.
TEST(QueryLogin, IsAPlainIdentifierOfItsOwnForEachDatabase) {
  const std::regex plain("MARVEK_LECTOR_[0-9A-F]{16}");
  const std::string names[] = {"/srv/a/DB/MarvekDB.fdb", "/srv/b/DB/MarvekDB.fdb", "/srv/a/DB/MarvekDB.fdb ",
                               "/srv/x\" DROP USER SYSDBA --/'; x.fdb", "/srv/ñandú/año.fdb", ""};
  std::set<std::string> logins;
  for (const std::string& name : names) {
    const std::string login = schema::QueryLoginFor(name);
    EXPECT_TRUE(std::regex_match(login, plain)) << login;
    EXPECT_EQ(schema::QueryLoginFor(name), login);
    logins.insert(login);
  }
  EXPECT_EQ(logins.size(), std::size(names));
}

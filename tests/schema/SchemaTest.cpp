#include <gtest/gtest.h>
#include <soci/soci.h>

#include <algorithm>
#include <cctype>

#include "CreateSchema.h"
#include "Objects.h"
#include "Seeds.h"
#include "Tables.h"
#include "schema/Recorder.h"
#include "support/Catalog.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

using namespace marvek;
using namespace marvek::schema;
using namespace marvek::test;

namespace {

std::string Stored(const TableDef& table, std::string_view name) {
  std::string s(name);
  if (!table.QuotedNames()) std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

std::string Upper(std::string_view name) {
  std::string s(name);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// How the catalogue renders a declared type.
std::string CatalogForm(std::string_view type) {
  if (type == "NUMERIC") return "NUMERIC(9,0)";
  return std::string(type);
}

class SchemaTest : public ::testing::Test {
protected:
  void SetUp() override { PrepareProgramFolder(folder_); }
  bool Create(TestDatabase& db) {
    SchemaCreator creator(recorder_);
    creator.SetConnection(db.Params());
    const bool ok = creator.CreateSchema();
    creator.Disconnect();
    return ok;
  }
  TempDir folder_;
  Recorder recorder_;
};

}  // namespace

TEST(SchemaDefinition, HoldsEveryTableOnceWithItsKeyAmongItsColumns) {
  EXPECT_EQ(ToolTables().size(), 88u);
  EXPECT_EQ(UpgradeOnlyTables().size(), 12u);
  std::set<std::string> names;
  for (const auto* list : {&ToolTables(), &UpgradeOnlyTables()}) {
    for (const TableDef& t : *list) {
      EXPECT_TRUE(names.insert(Upper(t.name)).second) << t.name;
      for (auto key : t.primaryKey) EXPECT_NE(t.FindColumn(key), nullptr) << t.name << "." << key;
    }
  }
  for (const AddedColumn& a : UpgradeAddedColumns()) EXPECT_NO_THROW(Table(a.table)) << a.table;
  EXPECT_EQ(Generators().size(), 15u);
  EXPECT_EQ(Indexes().size(), 11u);
}

TEST(SchemaDefinition, RendersQuotedNamesOnlyForTheWebComponentTables) {
  EXPECT_EQ(CreateTableDdl(Table("AspNetUserRoles")),
            "CREATE TABLE \"AspNetUserRoles\" (\n  \"UserId\" VARCHAR(128) NOT NULL,\n"
            "  \"RoleId\" VARCHAR(128) NOT NULL,\n  PRIMARY KEY (\"UserId\", \"RoleId\")\n)");
  EXPECT_EQ(CreateTableDdl(Table("ZonasTerminal")),
            "CREATE TABLE ZonasTerminal (\n  ClaveZA INTEGER DEFAULT 0 NOT NULL,\n"
            "  Estacion INTEGER DEFAULT 0 NOT NULL,\n  PRIMARY KEY (ClaveZA, Estacion)\n)");
  const TableDef& terminales = Table("terminales");
  EXPECT_EQ(AddColumnDdl(terminales, *terminales.FindColumn("Stamp")),
            "ALTER TABLE Terminales ADD Stamp VARCHAR(20) DEFAULT '1' NOT NULL");
  EXPECT_EQ(GrantTableDdl(Table("AspNetUsers")), std::string("GRANT ALL ON \"AspNetUsers\" TO ROLE ") + kSuiteRole);
  EXPECT_EQ(GrantGeneratorDdl("NumFoto"), std::string("GRANT USAGE ON GENERATOR NumFoto TO ROLE ") + kSuiteRole);
}

TEST(SchemaDefinition, SeedBlocksRenderAsInsertsWithTheirObjectNames) {
  const auto documents = RowStatements("TipoDocumento");
  ASSERT_EQ(documents.size(), 5u);
  EXPECT_EQ(documents[0].text, "INSERT INTO TipoDocumento (ClaveDocumento, Descripcion) VALUES (1, 'INE')");
  EXPECT_EQ(documents[0].objectName, "TipoDocumento");
  const auto religions = RowStatements("Religiones");
  ASSERT_EQ(religions.size(), 30u);
  EXPECT_EQ(religions[26].text, "INSERT INTO Religiones (ClaveReligion, Religion) VALUES (27, 'Bahá''í')");
  const auto schedules = RowStatements("Horarios");
  ASSERT_EQ(schedules.size(), 7u);
  EXPECT_EQ(schedules[1].objectName, "Horario Oficina");
  EXPECT_THROW(RowStatements("NoExiste"), std::logic_error);
}

TEST_F(SchemaTest, NewDatabaseHoldsEveryTableColumnKeyGeneratorIndexAndGrant) {
  TestDatabase db;
  ASSERT_TRUE(Create(db));
  for (const ShownBox& b : recorder_.boxes) ADD_FAILURE() << "box: " << b.text;
  EXPECT_EQ(recorder_.statuses.back(), "Fin");

  auto session = db.Open();
  const auto tables = CatalogTables(*session);
  EXPECT_EQ(tables.size(), 88u);
  for (const TableDef& t : ToolTables()) {
    const std::string stored = Stored(t, t.name);
    ASSERT_TRUE(tables.count(stored)) << t.name;
    const auto columns = CatalogColumns(*session, stored);
    ASSERT_EQ(columns.size(), t.columns.size()) << t.name;
    for (size_t i = 0; i < columns.size(); ++i) {
      const ColumnDef& want = t.columns[i];
      SCOPED_TRACE(std::string(t.name) + "." + std::string(want.name));
      EXPECT_EQ(columns[i].name, Stored(t, want.name));
      EXPECT_EQ(columns[i].type, CatalogForm(want.type));
      EXPECT_EQ(columns[i].notNull, want.notNull);
      EXPECT_EQ(columns[i].defaultSource, want.defaultValue.empty() ? "" : "DEFAULT " + std::string(want.defaultValue));
    }
    std::vector<std::string> key;
    for (auto k : t.primaryKey) key.push_back(Stored(t, k));
    EXPECT_EQ(CatalogPrimaryKey(*session, stored), key) << t.name;
    // Operators read the rights table but never write it.
    const std::set<std::string> granted = t.name == "UsuariosSistema" ? std::set<std::string>{"S"}
                                                                       : std::set<std::string>{"S", "I", "U", "D", "R"};
    EXPECT_EQ(CatalogPrivileges(*session, kSuiteRole, stored), granted) << t.name;
    EXPECT_TRUE(CatalogPrivileges(*session, "PUBLIC", stored).empty()) << t.name;
  }

  std::set<std::string> generators;
  for (const GeneratorDef& g : Generators()) {
    generators.insert(Upper(g.name));
    EXPECT_EQ(CatalogPrivileges(*session, kSuiteRole, Upper(g.name)), std::set<std::string>{"G"}) << g.name;
  }
  EXPECT_EQ(CatalogGenerators(*session), generators);

  std::map<std::string, std::vector<std::string>> indexes;
  for (const IndexDef& i : Indexes())
    for (auto c : i.columns) indexes[Upper(i.name)].push_back(Upper(c));
  EXPECT_EQ(CatalogIndexes(*session), indexes);
}

// A table that is already there makes its CREATE fail: the creation stops or
// goes on as its step says, and every failure is shown and logged.
TEST_F(SchemaTest, ExistingTableStopsTheCreationWhereItsStepSays) {
  struct Case {
    const char* existing;
    bool result;
    long attempts;         // statements shown under the table's name: CREATE, grant when still attempted, rows
    size_t boxes;          // the CREATE's, and those of rows still run into the wrong table
    const char* created;   // a table made after the failure, or that must be missing
    bool createdExists;
  } cases[] = {
      {"BS2User", false, 1, 1, "BS2UserName", false},
      {"Informes", false, 2, 1, "Cuentas", false},
      {"ReglaVacacionalMaestro", true, 1, 1, "ReglaVacacionalDetalle", false},
      {"Deportes", true, 2 + 57, 1 + 57, "Pasatiempos", true},  // its 57 rows still run, and fail
      {"UsersADMS", false, 2, 1, "UsersADMSPropagar", false},
      {"HVTerminales", true, 2, 1, "HVUsuariosTerminal", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existing);
    TestDatabase db;
    {
      auto s = db.Open();
      *s << "create table " + std::string(c.existing) + " (x integer)";
      s->commit();
    }
    recorder_ = Recorder();
    EXPECT_EQ(Create(db), c.result);
    // The table exists, so its CREATE fails while a grant still attempted succeeds.
    ASSERT_EQ(recorder_.boxes.size(), c.boxes);
    EXPECT_EQ(std::count(recorder_.statuses.begin(), recorder_.statuses.end(),
                         "Creando " + std::string(c.existing) + "..."),
              c.attempts);
    for (const ShownBox& b : recorder_.boxes) {
      EXPECT_EQ(b.title, "MarvekDB");
      EXPECT_EQ(b.kind, SchemaFeedback::Box::Error);
      EXPECT_EQ(b.text.rfind("Error al crear la tabla: ", 0), 0u) << b.text;
    }
    auto s = db.Open();
    EXPECT_EQ(CatalogTables(*s).count(Upper(c.created)) == 1, c.createdExists);
    EXPECT_EQ(recorder_.statuses.back() == "Fin", c.result);
    const std::string log = folder_.Read("Bitacora/Bitacora.txt");
    EXPECT_NE(log.find("|MarvekDB|Error al crear la Tabla " + std::string(c.existing) + " |Error: |"),
              std::string::npos);
  }
}

TEST_F(SchemaTest, ConnectionFailureIsReportedAndCountsAsFailed) {
  TestDatabase db;
  ConnectionParams wrong = db.Params();
  wrong.password += "x";
  SchemaCreator creator(recorder_);
  creator.SetConnection(wrong);
  EXPECT_FALSE(creator.ExecSchemaStatement("create table t (x integer)", "t"));
  ASSERT_EQ(recorder_.boxes.size(), 1u);
  EXPECT_EQ(recorder_.boxes[0].text.rfind("Error al conectarse a la DB: ", 0), 0u);
  EXPECT_NE(folder_.Read("Bitacora/Bitacora.txt").find("|MarvekDB|Error al conectarse a la DB|Error: |"),
            std::string::npos);
  EXPECT_EQ(recorder_.statuses, std::vector<std::string>{"Creando t..."});

  creator.SetConnection(db.Params());
  EXPECT_FALSE(creator.ExecSchemaStatement("   ", "vacía"));
  EXPECT_EQ(recorder_.boxes.size(), 1u);  // an empty statement fails without a box
}

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <algorithm>
#include <set>

#include "SignInFixture.h"
#include "Tools.h"
#include "support/Catalog.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Everything of the structure that an upgrade could change, with each
// table's format version, which every ALTER TABLE raises.
std::string Structure(soci::session& db) {
  std::string out;
  for (const std::string& t : CatalogTables(db)) {
    int format = 0;
    db << "select cast(coalesce(rdb$format, 0) as integer) from rdb$relations where rdb$relation_name = :t",
        soci::use(t), soci::into(format);
    out += t + " format " + std::to_string(format) + "\n";
    for (const CatalogColumn& c : CatalogColumns(db, t))
      out += "  " + c.name + " " + c.type + (c.notNull ? " NOT NULL " : " ") + c.defaultSource + "\n";
  }
  for (const std::string& g : CatalogGenerators(db)) out += "generator " + g + "\n";
  for (const auto& [name, cols] : CatalogIndexes(db)) out += "index " + name + "\n";
  db.commit();
  return out;
}

// Tables and columns only: an upgraded older database may keep other types than a new one.
std::string Shape(soci::session& db) {
  std::string out;
  for (const std::string& t : CatalogTables(db)) {
    std::set<std::string> columns;
    for (const CatalogColumn& c : CatalogColumns(db, t)) columns.insert(c.name);
    out += t + ":";
    for (const std::string& c : columns) out += " " + c;
    out += "\n";
  }
  for (const std::string& g : CatalogGenerators(db)) out += "generator " + g + "\n";
  db.commit();
  return out;
}

void RunAll(soci::session& db, std::initializer_list<const char*> statements) {
  for (const char* sql : statements) {
    db << sql;
    db.commit();
  }
}

int Count(soci::session& db, const std::string& fromWhere) {
  const int n = CountRows(db, fromWhere);
  db.commit();
  return n;
}

// The column's type as the DDL writes it; empty when the table lacks it.
std::string ColumnType(soci::session& db, const std::string& table, const std::string& column) {
  std::string type;
  for (const CatalogColumn& c : CatalogColumns(db, table))
    if (c.name == column) type = c.type;
  db.commit();
  return type;
}

// The columns of the table's primary key, in order, joined by ",".
std::string PrimaryKeyColumns(soci::session& db, const std::string& table) {
  std::string columns;
  soci::rowset<std::string> rows =
      (db.prepare << "select trim(s.rdb$field_name) from rdb$relation_constraints c "
                     "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                     "where c.rdb$relation_name = :t and c.rdb$constraint_type = 'PRIMARY KEY' "
                     "order by s.rdb$field_position",
       soci::use(table, "t"));
  for (const std::string& c : rows) columns += (columns.empty() ? "" : ",") + c;
  db.commit();
  return columns;
}

class UpgradeTest : public SignInTest {};

}  // namespace

TEST_F(UpgradeTest, OlderDatabaseIsBroughtToTheFullStructureByOneLoginAndASecondChangesNothing) {
  auto admin = Admin();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  EXPECT_TRUE(host_.Boxes().empty()) << ::testing::PrintToString(host_.events);
  state_.Disconnect();
  const std::string full = Shape(*admin);
  EXPECT_NE(full.find("ZONASMARVEK:"), std::string::npos);
  EXPECT_NE(full.find("generator NUMLOGADMS"), std::string::npos);

  // An older shape: tables, generators and columns of later versions taken away.
  RunAll(*admin, {"DROP PROCEDURE P_R_ASISTENCIA", "DROP TABLE KVChecadas", "DROP TABLE KVProcesos",
               "DROP TABLE Bitacora", "DROP TABLE BitacoraConceptos", "DROP GENERATOR NumEvento",
               "DROP TABLE ChecadasRep", "DROP TABLE Reportes", "DROP TABLE TerminalesComedor",
               "DROP TABLE ChecadasComedor", "DROP GENERATOR NumChecadaComedor", "DROP TABLE GrupoCalendario",
               "ALTER TABLE PlanAsistenciaMaestro DROP DeteccionAutomatica", "DROP TABLE BS2User",
               "DROP TABLE BS2Card", "DROP TABLE ZonasMarvek", "DROP TABLE TareasADMS", "DROP TABLE LogADMS",
               "DROP SEQUENCE NumLogADMS", "DROP TABLE HVUsuariosTerminal", "DROP TABLE Consultas",
               "DROP GENERATOR ClaveConsulta", "ALTER TABLE Checadas DROP Temperatura",
               "ALTER TABLE Terminales DROP RegistryCode", "ALTER TABLE Terminales DROP SessionID",
               "ALTER TABLE Empleados DROP HorarioNocturno", "ALTER TABLE Horarios DROP HorarioDeComidaAbierto",
               "ALTER TABLE Horarios DROP HorarioDeComidaAbiertoHora",
               "ALTER TABLE Horarios DROP HorarioDeComidaAbiertoMinutos", "ALTER TABLE UsuariosTerminal DROP Palm0",
               "ALTER TABLE HVTerminales DROP PasswordB", "DROP INDEX ID_ChecadasEmpleadoFecha"});
  ASSERT_NE(Shape(*admin), full);

  host_.events.clear();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  EXPECT_TRUE(host_.Boxes().empty()) << ::testing::PrintToString(host_.events) << dir_.Read("Bitacora/Bitacora.txt");
  EXPECT_FALSE(host_.Ended());
  state_.Disconnect();
  EXPECT_EQ(Shape(*admin), full);
  EXPECT_EQ(Count(*admin, "from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'P_R_ASISTENCIA'"), 1);
  EXPECT_EQ(Count(*admin, "from BitacoraConceptos"), 83);
  EXPECT_EQ(CatalogIndexes(*admin).count("ID_CHECADASEMPLEADOFECHA"), 1u);
  EXPECT_EQ(CatalogIndexes(*admin).count("ID_CHECADASREPEMPLEADOFECHA"), 1u);
  // The recreated tables are granted to the suite's role.
  EXPECT_FALSE(CatalogPrivileges(*admin, "MARVEK_SUITE", "ZONASMARVEK").empty());
  EXPECT_FALSE(CatalogPrivileges(*admin, "MARVEK_SUITE", "LOGADMS").empty());
  admin->commit();

  const std::string before = Structure(*admin);
  const int dates = Count(*admin, "from Fechas");
  host_.events.clear();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_TRUE(host_.Boxes().empty()) << ::testing::PrintToString(host_.events);
  EXPECT_EQ(Structure(*admin), before);
  EXPECT_EQ(Count(*admin, "from Fechas"), dates);
}

TEST_F(UpgradeTest, NumberingGeneratorsAreAddedCarryingOnAfterTheStoredNumbers) {
  auto admin = Admin();
  RunAll(*admin, {"DROP GENERATOR NumProgramaDia", "DROP GENERATOR NumProceso", "DROP GENERATOR TareaADMS",
                  "DROP GENERATOR NumTareasADMS", "DROP GENERATOR NumLog", "DROP GENERATOR NumKVProceso",
                  "Insert Into ProgramaDia (ID_ProgramaDia) Values (41)",
                  "Insert Into Procesos (ID_Proceso, ID_ProgramaDia) Values (17, 41)",
                  "Insert Into UsersADMSPropagar (Tarea, Estacion, ID) Values (9, 1, 5)",
                  "Insert Into TareasADMS (ID) Values (9)", "Insert Into Logs (NumLog) Values (63)",
                  "Insert Into KVProcesos (ID_Proceso) Values (25)"});
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  EXPECT_TRUE(host_.Boxes().empty()) << ::testing::PrintToString(host_.events);
  state_.Disconnect();
  for (const auto& [generator, next] :
       {std::pair{"NUMPROGRAMADIA", 42}, {"NUMPROCESO", 18}, {"TAREAADMS", 10}, {"NUMTAREASADMS", 10},
        {"NUMLOG", 64}, {"NUMKVPROCESO", 26}}) {
    int value = 0;
    *admin << "select gen_id(" + std::string(generator) + ", 1) from rdb$database", soci::into(value);
    EXPECT_EQ(value, next) << generator;
    EXPECT_EQ(CatalogPrivileges(*admin, "MARVEK_SUITE", generator), std::set<std::string>{"G"}) << generator;
  }
  admin->commit();
}

TEST_F(UpgradeTest, ATableWithASixteenBitKeyIsRebuiltWithAWholeNumberKeyKeepingItsRows) {
  auto admin = Admin();
  std::string pk;
  *admin << "select trim(rdb$constraint_name) from rdb$relation_constraints where rdb$relation_name = 'SUCURSALES' "
            "and rdb$constraint_type = 'PRIMARY KEY'",
      soci::into(pk);
  admin->commit();
  const std::string dropPk = "ALTER TABLE Sucursales DROP CONSTRAINT " + pk;
  RunAll(*admin, {"Delete From Sucursales", dropPk.c_str(), "ALTER TABLE Sucursales DROP ClaveSucursal",
                  "ALTER TABLE Sucursales ADD ClaveSucursal SMALLINT NOT NULL",
                  "ALTER TABLE Sucursales ADD CONSTRAINT PK_VIEJA PRIMARY KEY (ClaveSucursal)",
                  "Insert Into Sucursales (ClaveSucursal, DescripcionSucursal) Values (7, 'Norte')"});
  ASSERT_EQ(ColumnType(*admin, "SUCURSALES", "CLAVESUCURSAL"), "SMALLINT");

  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_TRUE(host_.Boxes().empty()) << ::testing::PrintToString(host_.events);
  EXPECT_EQ(ColumnType(*admin, "SUCURSALES", "CLAVESUCURSAL"), "INTEGER");
  EXPECT_EQ(PrimaryKeyColumns(*admin, "SUCURSALES"), "CLAVESUCURSAL");
  EXPECT_EQ(Count(*admin, "from Sucursales where ClaveSucursal = 7 and DescripcionSucursal = 'Norte'"), 1);
  RunAll(*admin, {"Insert Into Sucursales (ClaveSucursal, DescripcionSucursal) Values (40000, 'Sur')"});
  EXPECT_EQ(Count(*admin, "from Sucursales"), 2);
}

TEST_F(UpgradeTest, TheShortIncidenceDescriptionIsWidenedTo80KeepingItsTexts) {
  auto admin = Admin();
  RunAll(*admin, {"ALTER TABLE CatalogoIncidencias DROP DescripcionIncidenciaCorta",
                  "ALTER TABLE CatalogoIncidencias ADD DescripcionIncidenciaCorta VARCHAR(10)",
                  "Update CatalogoIncidencias Set DescripcionIncidenciaCorta = 'F' || ClaveIncidencia"});
  ASSERT_EQ(ColumnType(*admin, "CATALOGOINCIDENCIAS", "DESCRIPCIONINCIDENCIACORTA"), "VARCHAR(10)");
  const int rows = Count(*admin, "from CatalogoIncidencias");
  ASSERT_GT(rows, 0);

  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_TRUE(host_.Boxes().empty()) << ::testing::PrintToString(host_.events);
  EXPECT_EQ(ColumnType(*admin, "CATALOGOINCIDENCIAS", "DESCRIPCIONINCIDENCIACORTA"), "VARCHAR(80)");
  EXPECT_EQ(Count(*admin, "from CatalogoIncidencias where DescripcionIncidenciaCorta = 'F' || ClaveIncidencia"), rows);
}

TEST_F(UpgradeTest, AColumnAnOperatorCannotAddAsksForTheAdministratorAndEndsTheProgram) {
  auto admin = Admin();
  RunAll(*admin, {"ALTER TABLE Terminales DROP RegistryCode"});
  OperatorLogin op(*admin);
  op.AddSystemUser(*admin, std::string(100, '1'), 0);
  SignIn(op.Login(), op.Password());
  state_.Disconnect();
  const std::vector<std::string> boxes = host_.Boxes();
  const auto refusal = std::find_if(boxes.begin(), boxes.end(), [](const std::string& b) {
    return b.find("Error: Ingrese como SYSDBA.") != std::string::npos &&
           b.find("Tabla: Terminales  Campo: RegistryCode") != std::string::npos;
  });
  EXPECT_NE(refusal, boxes.end()) << ::testing::PrintToString(host_.events);
  EXPECT_TRUE(host_.Ended());
  EXPECT_EQ(ColumnType(*admin, "TERMINALES", "REGISTRYCODE"), "");
}

TEST_F(UpgradeTest, AnOlderAuditCatalogueGetsTheConceptsItLacksAndKeepsItsOwnTexts) {
  auto admin = Admin();
  RunAll(*admin, {"Delete From BitacoraConceptos Where ClaveConcepto In (75, 82, 83, 84)",
                  "Update BitacoraConceptos Set DescripcionConcepto = 'Texto propio' Where ClaveConcepto = 1"});
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_TRUE(host_.Boxes().empty()) << ::testing::PrintToString(host_.events);
  EXPECT_EQ(Count(*admin, "from BitacoraConceptos"), 83);
  EXPECT_EQ(Count(*admin, "from BitacoraConceptos where ClaveConcepto = 83 and DescripcionConcepto = "
                          "'Modificó Tipo de Documento'"),
            1);
  EXPECT_EQ(Count(*admin, "from BitacoraConceptos where ClaveConcepto = 1 and DescripcionConcepto = 'Texto propio'"), 1);
}

TEST_F(UpgradeTest, DatabaseWithoutDatosPersonalesIsRefusedUnchanged) {
  auto admin = Admin();
  RunAll(*admin, {"DROP TABLE DatosPersonales", "Insert Into Terminales (Estacion, Port) Values (7, 0)",
                  "Update Or Insert Into Empresa (ID, Bitacora) Values (1, 1) Matching (ID)"});
  const std::string before = Structure(*admin);
  const int dates = Count(*admin, "from Fechas");

  EXPECT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::Ended);
  state_.Disconnect();
  EXPECT_EQ(host_.Count("info:Marvek:La base de datos es incompatible con esta versión de Marvek, use MarvekDBFB "
                        "para generar una DB válida."),
            1);
  EXPECT_TRUE(host_.Ended());
  EXPECT_EQ(host_.Boxes().size(), 1u) << ::testing::PrintToString(host_.events);
  EXPECT_EQ(Structure(*admin), before);
  EXPECT_EQ(Count(*admin, "from Fechas"), dates);
  EXPECT_EQ(Count(*admin, "from Terminales where Port = 0"), 1);
  EXPECT_EQ(Count(*admin, "from Bitacora"), 0);
}

TEST_F(UpgradeTest, DatesAreRebuiltWhenIncompleteAndAFailedRebuildKeepsTheOldRows) {
  auto admin = Admin();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_EQ(Count(*admin, "from Fechas"), 11324);
  EXPECT_EQ(Count(*admin, "from Fechas where Fecha = DATE '2010-01-01' or Fecha = DATE '2041-01-01'"), 2);

  // A gap makes the next login rebuild; a refused row makes the rebuild fail as a whole.
  RunAll(*admin, {"Delete From Fechas Where Fecha = DATE '2025-05-05'", "CREATE EXCEPTION E_FECHA 'fecha rechazada'",
               "CREATE TRIGGER T_FECHA FOR Fechas BEFORE INSERT AS BEGIN "
               "IF (NEW.Fecha = DATE '2030-06-01') THEN EXCEPTION E_FECHA; END"});
  host_.events.clear();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_EQ(host_.Count("error:MarvekDB:Error al actualizar fechas: "), 1) << ::testing::PrintToString(host_.events);
  EXPECT_EQ(Count(*admin, "from Fechas"), 11323);
  EXPECT_NE(dir_.Read("Bitacora/Bitacora.txt").find("|Marvek|Error al insertar las fechas|Error: |"),
            std::string::npos);

  RunAll(*admin, {"DROP TRIGGER T_FECHA"});
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_EQ(Count(*admin, "from Fechas"), 11324);
}

TEST_F(UpgradeTest, RepeatedPunchesAfter2020AreDisabledKeepingTheFirst) {
  auto admin = Admin();
  struct Punch {
    int num, id;
    const char* when;
    int statusAfter;
  } punches[] = {
      {1, 10, "2023-03-01 08:00:00", 0}, {2, 10, "2023-03-01 08:00:00", 1}, {3, 10, "2023-03-01 08:00:00", 1},
      {4, 10, "2019-03-01 08:00:00", 0}, {5, 10, "2019-03-01 08:00:00", 0},  // before 2021: left alone
      {6, 11, "2023-03-01 08:00:00", 0}, {7, 11, "2023-03-01 08:00:01", 0},  // a second apart
      {8, 12, "2023-03-01 08:00:00.5000", 0}, {9, 12, "2023-03-01 08:00:00", 0},  // half a second apart
      {10, 13, "2024-01-01 00:00:00", 0},
  };
  for (const Punch& p : punches) {
    *admin << "Insert Into Checadas (NumChecada, ID, Status, Fecha) Values (:n, :i, 0, TIMESTAMP '" +
                  std::string(p.when) + "')",
        soci::use(p.num), soci::use(p.id);
  }
  admin->commit();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  for (const Punch& p : punches) {
    int status = -1;
    *admin << "select Status from Checadas where NumChecada = :n", soci::use(p.num), soci::into(status);
    EXPECT_EQ(status, p.statusAfter) << "punch " << p.num;
  }
  admin->commit();
  EXPECT_FALSE(host_.captions.empty());
  EXPECT_EQ(host_.captions.front(), "Actualizando registros 1 de 8");
}

TEST_F(UpgradeTest, AFailureNoStepHandlesEndsTheUpgradeButNotTheSignIn) {
  auto admin = Admin();
  // The repeated-punch check cannot read it (the procedure that stores into it goes first).
  RunAll(*admin, {"DROP PROCEDURE P_R_ASISTENCIA", "DROP TABLE Checadas"});
  EXPECT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_EQ(host_.Count("error:Marvek:Error al actualizar la DB: "), 1) << ::testing::PrintToString(host_.events);
  EXPECT_FALSE(host_.Ended());
  EXPECT_NE(dir_.Read("Bitacora/Bitacora.txt").find("|Marvek|Error al actualizar la DB|Error: |"), std::string::npos);
}

TEST_F(UpgradeTest, AnUnreadableHikvisionTerminalListIsLoggedAndTheLaterStepsStillRun) {
  auto admin = Admin();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  // A station key that is not a number cannot be read as one.
  RunAll(*admin, {"DROP TABLE HVTerminales", "CREATE TABLE HVTerminales (Estacion VARCHAR(20) NOT NULL PRIMARY KEY)",
                  "Insert Into HVTerminales (Estacion) Values ('Norte')",
                  "Insert Into Empleados (ClaveEmpleado, Nombre) Values (601, 'Ana')"});
  host_.events.clear();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_NE(dir_.Read("Bitacora/Bitacora.txt").find("|Empresa|Error al actualizar el Password HV|Error: |"),
            std::string::npos);
  EXPECT_EQ(host_.Count("error:Marvek:Error al actualizar la DB: "), 0) << ::testing::PrintToString(host_.events);
  EXPECT_EQ(Count(*admin, "from HVUsuariosTerminal where ID = 601"), 1);  // the terminal users step ran after it
}

TEST_F(UpgradeTest, HikvisionSecondPasswordsAreEmptiedAndAFailedTerminalUserLeavesTheOthers) {
  auto admin = Admin();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  RunAll(*admin, {"Insert Into HVTerminales (Estacion, Descripcion, PasswordB) Values (1, 'Norte', 'viejo')",
                  "Insert Into HVTerminales (Estacion, Descripcion, PasswordB) Values (2, 'Sur', 'viejo')",
                  "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno) "
                  "Values (501, 'Ana', 'Ruiz', 'Paz')",
                  "Insert Into Empleados (ClaveEmpleado, Nombre) Values (502, 'Luis')",
                  "Insert Into Empleados (ClaveEmpleado, Nombre) Values (503, 'Eva')",
                  "CREATE EXCEPTION E_HV 'usuario rechazado'",
                  "CREATE TRIGGER T_HV FOR HVUsuariosTerminal BEFORE INSERT AS BEGIN "
                  "IF (NEW.ID = 502) THEN EXCEPTION E_HV; END"});
  host_.captions.clear();
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  state_.Disconnect();
  EXPECT_EQ(Count(*admin, "from HVTerminales where PasswordB <> ''"), 0);
  EXPECT_NE(std::find(host_.captions.begin(), host_.captions.end(), "Marvek Zentrove " + TraeVersion()),
            host_.captions.end());
  EXPECT_EQ(Count(*admin, "from HVUsuariosTerminal where ID in (501, 503)"), 2);
  EXPECT_EQ(Count(*admin, "from HVUsuariosTerminal where ID = 502"), 0);
  EXPECT_EQ(Count(*admin, "from HVUsuariosTerminal where ID = 501 and Nombre = 'Ana Ruiz Paz' and Card = '501'"), 1);
  EXPECT_NE(dir_.Read("Bitacora/Bitacora.txt").find("|Enroll|Error al actualizar el Usuario de la Terminal HV en la DB"),
            std::string::npos);
  EXPECT_NE(state_.gPermisos, std::string(kRightsLength, '0'));  // a failed row takes no rights away
}

// An older database kept a previous job's dates as required; they become optional.
TEST_F(UpgradeTest, TheDatesOfAPreviousJobMayStayEmptyAfterTheUpgrade) {
  auto admin = Admin();
  RunAll(*admin, {"ALTER TABLE HistoriaLaboral ALTER Ingreso SET NOT NULL",
                  "ALTER TABLE HistoriaLaboral ALTER Salida SET NOT NULL"});
  auto required = [&] {
    std::string out;
    for (const CatalogColumn& c : CatalogColumns(*admin, "HISTORIALABORAL"))
      if (c.name == "INGRESO" || c.name == "SALIDA") out += c.name + (c.notNull ? " NOT NULL " : " ");
    admin->commit();
    return out;
  };
  ASSERT_EQ(required(), "INGRESO NOT NULL SALIDA NOT NULL ");
  ASSERT_EQ(SignIn("sysdba", AdminPassword()), PasswordLogic::Outcome::SignedIn);
  EXPECT_TRUE(host_.Boxes().empty()) << ::testing::PrintToString(host_.events);
  state_.Disconnect();
  EXPECT_EQ(required(), "INGRESO SALIDA ");
  RunAll(*admin, {"Insert Into HistoriaLaboral (ClaveEmpleado, ID, Empresa, Ingreso, Salida) "
                  "Values (1, 1, 'Acme', Null, Null)"});
  EXPECT_EQ(Count(*admin, "from HistoriaLaboral Where Ingreso Is Null"), 1);
}

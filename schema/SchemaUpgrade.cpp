#include "SchemaUpgrade.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "CreateSchema.h"
#include "Installation.h"
#include "Objects.h"
#include "PunchFileProcedure.h"
#include "QueryLogin.h"
#include "Seeds.h"
#include "Tables.h"
#include "Text.h"

namespace marvek::schema {
namespace {

constexpr const char* kTitle = "Marvek";
constexpr const char* kIncompatible =
    "La base de datos es incompatible con esta versión de Marvek, use MarvekDBFB para generar una DB válida.";
// Line breaks of the "Ingrese como SYSDBA" message: a line feed and a carriage return each.
constexpr const char* kBreak2 = "\n\r\n\r";

struct Widening {
  const char* table;
  const char* column;
  bool primaryKey;
};

constexpr Widening kWidening[] = {
    {"Incidencias", "ClaveIncidencia", false},
    {"CatalogoIncidencias", "ClaveIncidencia", true},
    {"CentrosDeCosto", "ClaveCentroDeCosto", true},
    {"Sucursales", "ClaveSucursal", true},
    {"Puestos", "ClavePuesto", true},
    {"Empleados", "ClaveDepartamento", false},
    {"Empleados", "ClavePuesto", false},
    {"Empleados", "ClaveCentroDeCosto", false},
    {"Empleados", "ClaveSucursal", false},
    {"Empleados", "ClavePlan", false},
    {"Empleados", "ClaveRegla", false},
    {"Empleados", "ClaveVacaciones", false},
    {"UsuariosSistema", "ClaveDepartamento", false},
    {"UsuariosSistema", "ClavePuesto", false},
    {"UsuariosSistema", "ClaveSucursal", false},
    {"UsuariosSistema", "ClaveCentroDeCosto", false},
};

// Column sections of the first pass, with the word their read failure logs.
struct Section {
  const char* table;
  const char* module;
};

constexpr Section kSections[] = {
    {"Checadas", "Foto"},         {"ChecadasRep", "Foto"},          {"Terminales", "Password"},
    {"Empresa", "Password"},      {"Empleados", "Password"},        {"Horarios", "Password"},
    {"UsuariosSistema", "Password"}, {"UsuariosTerminal", "Password"},
};

const char* const kSupremaTables[] = {"BS2User",  "BS2UserName",    "BS2UserSetting", "BS2Card",
                                      "BS2Face",  "BS2Fingerprint", "BS2PinCode"};
const char* const kWebTables[] = {"AspNetRoles",      "AspNetUserTokens", "AspNetUsers",    "AspNetRoleClaims",
                                  "AspNetUserClaims", "AspNetUserLogins", "AspNetUserRoles"};
const char* const kControlTables[] = {"ZonasMarvek", "ZonasTerminal", "ZAUsuario",  "ZHTerminal",
                                      "GruposTerminal", "ZHUsuario", "GrupoUsuario", "TareasADMS", "Documentos"};
const char* const kPushTables[] = {"UsersADMS",       "UsersADMSPropagar", "ZHADMSPropagar", "GruposADMSPropagar",
                                   "UsersADMSEnroll", "ResumenIncidencias"};


// One statement in a transaction of its own; the error text, or empty on success.
std::string RunAlone(soci::session& db, const std::string& statement) {
  try {
    db.begin();
    db << statement;
    db.commit();
    return {};
  } catch (const std::exception& e) {
    const std::string text = ErrorText(e);
    try {
      db.rollback();
    } catch (const std::exception&) {
      // The failed statement left no transaction to roll back.
    }
    return text;
  }
}

}  // namespace

SchemaUpgrade::SchemaUpgrade(soci::session& db, SchemaFeedback& feedback, ConnectionParams connection)
    : db_(db), feedback_(feedback), connection_(std::move(connection)) {}

void SchemaUpgrade::Error(const std::string& title, const std::string& text) {
  ++failures_;
  feedback_.Message(SchemaFeedback::Box::Error, title, text);
}

std::set<std::string> SchemaUpgrade::Tables() {
  soci::session& db = db_;
  soci::transaction tr(db);
  std::set<std::string> names;
  soci::rowset<std::string> rows = db.prepare << "select trim(rdb$relation_name) from rdb$relations "
                                                 "where coalesce(rdb$system_flag, 0) = 0";
  for (const std::string& n : rows) names.insert(n);
  tr.commit();
  return names;
}

void SchemaUpgrade::CreaIndicesFaltantes() {
  std::set<std::string> existing;
  {
    soci::session& db = db_;
    soci::transaction tr(db);
    soci::rowset<std::string> rows = db.prepare << "select trim(rdb$index_name) from rdb$indices "
                                                   "where coalesce(rdb$system_flag, 0) = 0";
    for (const std::string& n : rows) existing.insert(ToUpperAscii(n));
    tr.commit();
  }
  for (const IndexDef& index : Indexes())
    if (!existing.count(ToUpperAscii(index.name))) CreaEstructura(CreateIndexDdl(index));
}

bool SchemaUpgrade::HasTable(const std::set<std::string>& tables, const std::string& name) const {
  // The web component's tables keep quoted mixed-case names.
  if (StartsWith(name, "AspNet")) return tables.count(name) > 0;
  for (const std::string& t : tables)
    if (EqualsNoCase(t, name)) return true;
  return false;
}

std::map<std::string, SchemaUpgrade::ColumnInfo> SchemaUpgrade::Columns(const std::string& table) {
  soci::session& db = db_;
  soci::transaction tr(db);
  const std::string stored = ToUpperAscii(table);
  std::map<std::string, ColumnInfo> out;
  soci::rowset<soci::row> rows =
      (db.prepare << "select trim(rf.rdb$field_name), cast(f.rdb$field_type as integer), "
                     "cast(coalesce(f.rdb$character_length, 0) as integer), "
                     "cast(coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0) as integer) "
                     "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                     "where rf.rdb$relation_name = :Tabla",
       soci::use(stored, "Tabla"));
  for (const soci::row& r : rows)
    out[ToUpperAscii(r.get<std::string>(0))] = ColumnInfo{r.get<int>(1), r.get<int>(2), r.get<int>(3) != 0};
  tr.commit();
  if (out.empty()) throw DatabaseError("Table unknown " + table);
  return out;
}

bool SchemaUpgrade::CreaEstructura(const std::string& statement) {
  const std::string error = RunAlone(db_, statement);
  if (error.empty()) return true;
  EscribeBitacora(BitacoraEvento({"Crea Estructura", "Error: ", error}));
  Error(kTitle, "Error, reportelo a soporte");
  return false;
}

void SchemaUpgrade::CreateTable(const TableDef& table, bool grant) {
  CreaEstructura(CreateTableDdl(table));
  // A failed CREATE is still followed by its grant, which then fails the same way.
  if (grant) CreaEstructura(GrantTableDdl(table));
}

void SchemaUpgrade::CreateGenerator(const std::string& name) {
  if (CreaEstructura(CreateGeneratorDdl(name))) CreaEstructura(GrantGeneratorDdl(name));
}

// Numbers were taken as max+1 before the generator existed: it carries on after the largest stored.
void SchemaUpgrade::CreateGeneratorAfterStored(const GeneratorDef& generator) {
  const std::string name(generator.name);
  CreateGenerator(name);
  CreaEstructura("EXECUTE BLOCK AS DECLARE n BIGINT; BEGIN n = GEN_ID(" + name + ", (SELECT COALESCE(MAX(" +
                 std::string(generator.column) + "), 0) FROM " + std::string(generator.table) + ") - GEN_ID(" +
                 name + ", 0)); END");
}

SchemaUpgrade::Result SchemaUpgrade::ActualizaEstructura() {
  std::set<std::string> tables = Tables();
  // Refused before anything is written: this version cannot work with such a database.
  if (!HasTable(tables, "DatosPersonales")) {
    feedback_.Message(SchemaFeedback::Box::Information, kTitle, kIncompatible);
    return Result::Refused;
  }
  CreaEstructura("Update Terminales Set Port = 4370 Where Port < 2;");
  if (!HasTable(tables, "Bitacora")) CreaBitacora();
  CompletaConceptos();
  if (!HasTable(tables, "TerminalesComedor")) CreateTable(Table("TerminalesComedor"));
  if (!HasTable(tables, "ChecadasComedor")) {
    CreaEstructura(CreateTableDdl(Table("ChecadasComedor")));
    CreateGenerator("NumChecadaComedor");
    CreaEstructura(GrantTableDdl(Table("ChecadasComedor")));
  }
  if (!HasTable(tables, "Reportes")) CreateTable(Table("Reportes"));
  if (!HasTable(tables, "ChecadasRep")) CreateTable(Table("ChecadasRep"));
  if (!HasTable(tables, "GrupoCalendario")) {
    CreateTable(Table("GrupoCalendario"));
    // The two arrived together.
    if (!Columns("PlanAsistenciaMaestro").count("DETECCIONAUTOMATICA"))
      CreaEstructura("Alter Table PlanAsistenciaMaestro Add DeteccionAutomatica integer DEFAULT 0 NOT NULL");
  }
  // Each group is looked for by its first table; of a group found missing only
  // the absent tables are created, so a partly present group raises no error.
  if (!HasTable(tables, "BS2User"))
    for (const char* t : kSupremaTables)
      if (!HasTable(tables, t)) CreateTable(Table(t));
  // Older push managers numbered queued users as max+1: an older queue's numbers are carried on after.
  if (!ExisteGeneratorlogADMS("TareaADMS")) {
    if (HasTable(tables, "UsersADMSPropagar")) CreateGeneratorAfterStored(Generator("TareaADMS"));
    else CreateGenerator("TareaADMS");
  }
  for (const char* g : {"NumProgramaDia", "NumProceso"})
    if (!ExisteGeneratorlogADMS(g)) CreateGeneratorAfterStored(Generator(g));
  if (!HasTable(tables, "AspNetRoles"))
    for (const char* t : kWebTables)
      if (!HasTable(tables, t)) CreateTable(Table(t));
  CreaArchivoZK(tables);
  // Operation logs and punch-file runs were numbered max+1 before: carried on after the stored numbers.
  if (HasTable(tables, "Logs") && !ExisteGeneratorlogADMS("NumLog")) CreateGeneratorAfterStored(Generator("NumLog"));
  if (!ExisteGeneratorlogADMS("NumKVProceso")) CreateGeneratorAfterStored(Generator("NumKVProceso"));
  ActualizaTablas();
  CreaIndicesFaltantes();
  ConcedeRolDeConsulta();
  return Result::Done;
}

void SchemaUpgrade::ConcedeRolDeConsulta() {
  int roles = 0;
  std::set<std::string> granted;
  {
    soci::transaction tr(db_);
    const std::string role = kQueryRole;
    db_ << "select count(*) from rdb$roles where trim(rdb$role_name) = :r", soci::use(role, "r"), soci::into(roles);
    soci::rowset<std::string> rows = (db_.prepare << "select distinct trim(rdb$relation_name) from rdb$user_privileges "
                                                      "where trim(rdb$user) = :r and rdb$privilege = 'S'",
                                      soci::use(role, "r"));
    for (const std::string& n : rows) granted.insert(n);
    tr.commit();
  }
  if (roles == 0 && !CreaEstructura(std::string("CREATE ROLE ") + kQueryRole)) return;
  // The suite's own tables only: what else a database holds is not the suite's to share.
  const std::set<std::string> present = Tables();
  for (const auto* list : {&ToolTables(), &UpgradeOnlyTables()})
    for (const TableDef& table : *list) {
      const std::string stored = table.QuotedNames() ? std::string(table.name) : ToUpperAscii(table.name);
      if (present.count(stored) && !granted.count(stored))
        CreaEstructura("GRANT SELECT ON " + TableName(table) + " TO ROLE " + kQueryRole);
    }
  PreparaLoginDeConsulta();
}

namespace {

struct EstadoLoginConsulta {
  std::string login;
  bool administrador = false;  // the server's administrator or the database's owner is upgrading
  bool existe = false;
  bool tieneRol = false;
};

EstadoLoginConsulta LeeEstadoLoginConsulta(soci::session& db) {
  EstadoLoginConsulta e;
  soci::transaction tr(db);
  std::string user, owner;
  db << "select trim(current_user), trim(mon$owner) from mon$database", soci::into(user), soci::into(owner);
  e.administrador = user == "SYSDBA" || user == owner;
  e.login = QueryLogin(db);
  const std::string role = kQueryRole;
  int n = 0;
  if (e.administrador) {
    db << "select count(*) from sec$users where sec$user_name = :l", soci::use(e.login, "l"), soci::into(n);
    e.existe = n > 0;
  }
  db << "select count(*) from rdb$user_privileges where trim(rdb$user) = :l and trim(rdb$relation_name) = :r "
        "and rdb$privilege = 'M'",
      soci::use(e.login, "l"), soci::use(role, "r"), soci::into(n);
  e.tieneRol = n > 0;
  tr.commit();
  return e;
}

}  // namespace

void SchemaUpgrade::PreparaLoginDeConsulta() {
  EstadoLoginConsulta estado;
  try {
    estado = LeeEstadoLoginConsulta(db_);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraEvento({"Crea Estructura", "Login de consultas", ErrorText(e)}));
    return;
  }
  if (!estado.administrador) return;
  // A server whose logins this program cannot manage (the embedded engine
  // without its security database) still takes the grant: the log says why
  // the login is missing, and sign-ins are not stopped by a box.
  std::string error;
  try {
    const std::string password = CurrentInstallation().queryLoginPassword;
    if (estado.existe) {
      if (!password.empty()) error = RestableceContrasenaDeConsulta(estado.login, password);
    } else if (password.empty()) {
      error = "Falta PasswordConsultas en " + std::string(Installation::kFileName);
    } else {
      // The login is built by QueryLoginFor from its own characters: a plain identifier.
      error = RunAlone(db_, "CREATE USER " + estado.login + " PASSWORD " + QuotedLiteral(password));
    }
  } catch (const InstallationError& e) {
    error = e.what();
  }
  if (!error.empty()) EscribeBitacora(BitacoraEvento({"Crea Estructura", "Login de consultas", error}));
  if (!estado.tieneRol) CreaEstructura(std::string("GRANT ") + kQueryRole + " TO USER " + estado.login);
}

// A login can change its own password, and the custom queries would fail from
// then on: the installation's is tried and, when the server refuses it, set again.
std::string SchemaUpgrade::RestableceContrasenaDeConsulta(const std::string& login, const std::string& password) {
  if (connection_.database.empty()) return {};
  ConnectionParams comoConsulta = connection_;
  comoConsulta.user = login;
  comoConsulta.password = password;
  comoConsulta.role.clear();
  try {
    if (LoginAccepted(comoConsulta)) return {};
  } catch (const DatabaseError& e) {
    return e.what();
  }
  const std::string error = RunAlone(db_, "ALTER USER " + login + " PASSWORD " + QuotedLiteral(password));
  if (error.empty())
    EscribeBitacora(BitacoraEvento({"Crea Estructura", "Login de consultas", "Contraseña restablecida: " + login}));
  return error;
}

// The run tables and the procedure of the punch-file window, each when missing.
void SchemaUpgrade::CreaArchivoZK(const std::set<std::string>& tables) {
  for (const char* t : {"KVProcesos", "KVChecadas"})
    if (!HasTable(tables, t)) CreateTable(Table(t));
  // The procedure stores into these; without them it cannot be made.
  if (!HasTable(tables, "Checadas") || !HasTable(tables, "Empleados")) return;
  int procedures = 0;
  try {
    soci::transaction tr(db_);
    db_ << "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'P_R_ASISTENCIA'", soci::into(procedures);
    tr.commit();
  } catch (const std::exception& e) {
    RegistraError("Actualiza Estructura", "Error al leer los procedimientos", ErrorText(e));
    return;
  }
  if (procedures > 0) return;
  if (!CreaEstructura(PunchFileProcedureDdl())) return;
  for (const std::string& grant : GrantPunchFileProcedureDdl()) CreaEstructura(grant);
}

void SchemaUpgrade::CreaBitacora() {
  CreaEstructura(CreateTableDdl(Table("Bitacora")));
  CreaEstructura(GrantTableDdl(Table("Bitacora")));
  CreateGenerator("NumEvento");
  if (!CreaEstructura(CreateTableDdl(Table("BitacoraConceptos")))) return;
  CreaEstructura(GrantTableDdl(Table("BitacoraConceptos")));
  InsertSeedRows("BitacoraConceptos");
}

void SchemaUpgrade::CompletaConceptos() {
  std::set<int> present;
  try {
    soci::transaction tr(db_);
    soci::rowset<int> rows = db_.prepare << "SELECT ClaveConcepto FROM BitacoraConceptos";
    present.insert(rows.begin(), rows.end());
    tr.commit();
  } catch (const std::exception& e) {
    RegistraError("Actualiza Estructura", "Error al leer la tabla BitacoraConceptos", ErrorText(e));
    return;
  }
  for (const SchemaCreator::Statement& row :
       RowStatements("BitacoraConceptos", [&](int key) { return !present.count(key); }))
    CreaEstructura(row.text);
}

// The first rows come from the same data as a new database's.
void SchemaUpgrade::InsertSeedRows(const char* block) {
  for (const SchemaCreator::Statement& row : RowStatements(block)) CreaEstructura(row.text);
}

void SchemaUpgrade::AddField(const std::string& table, const std::string& column, const std::string& ddl) {
  const std::string error = RunAlone(db_, ddl);
  if (error.empty()) return;
  Error("Marvek 3", std::string("Error: Ingrese como SYSDBA.") + kBreak2 + "Tabla: " + table + "  Campo: " +
                              column + kBreak2 + error);
  endRequested_ = true;
}

bool SchemaUpgrade::EsInteger(const std::string& table, const std::string& column) {
  try {
    const auto cols = Columns(table);
    const auto it = cols.find(ToUpperAscii(column));
    if (it == cols.end()) throw DatabaseError("Column unknown " + column);
    return it->second.fieldType == kInteger;
  } catch (const std::exception& e) {
    RegistraError("Foto", "Error al checar tipo smallInt", ErrorText(e));
    return false;
  }
}

std::string SchemaUpgrade::TraePK(const std::string& table) {
  try {
    soci::session& db = db_;
    soci::transaction tr(db);
    const std::string stored = ToUpperAscii(table);
    std::string name;
    soci::indicator ind = soci::i_null;
    db << "select first 1 trim(rdb$constraint_name) from rdb$relation_constraints "
          "where rdb$relation_name = :Tabla and rdb$constraint_type = 'PRIMARY KEY'",
        soci::use(stored, "Tabla"), soci::into(name, ind);
    tr.commit();
    return db.got_data() && ind == soci::i_ok ? name : std::string();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|Primary Key|Error" + ErrorText(e));
    return {};
  }
}

void SchemaUpgrade::SmallIntToInt(const std::string& table, const std::string& column, bool hasPrimaryKey) {
  soci::session& db = db_;
  auto run = [&](const std::string& sql) {
    const std::string error = RunAlone(db, sql);
    if (error.empty()) return true;
    ++failures_;
    RegistraError("SmallIntToInt", "Error al cambiar a Integer la tabla " + table, error);
    return false;
  };

  std::string constraint;
  if (hasPrimaryKey) {
    constraint = TraePK(table);
    if (!run("ALTER TABLE " + table + " DROP CONSTRAINT " + constraint + ";")) return;
  }
  const bool widened = run("ALTER TABLE " + table + " ALTER COLUMN " + column + " TYPE INTEGER;");
  if (!hasPrimaryKey) return;
  // A failed type change puts the old key back at once, so the table never stays without one.
  const std::string name = widened ? "PK_" + table : constraint;
  run("ALTER TABLE " + table + " ADD CONSTRAINT " + name + " PRIMARY KEY (" + column + ");");
}

std::vector<std::string> SchemaUpgrade::ColumnSection(const std::string& table, const std::string& module) {
  std::map<std::string, ColumnInfo> existing;
  try {
    existing = Columns(table);
  } catch (const std::exception& e) {
    RegistraError(module, "Error al leer la tabla " + table, ErrorText(e));
    return {};
  }
  std::vector<std::string> added;
  const TableDef& def = Table(table);
  // Only the first lunch-window column of Horarios is looked for; the three arrived together.
  const bool lunchMissing = EqualsNoCase(table, "Horarios") && !existing.count("HORARIODECOMIDAABIERTO");
  for (const AddedColumn& a : UpgradeAddedColumns()) {
    if (!EqualsNoCase(a.table, table)) continue;
    const bool missing = EqualsNoCase(table, "Horarios") ? lunchMissing
                                                          : !existing.count(ToUpperAscii(a.column.name));
    if (!missing) continue;
    AddField(table, std::string(a.column.name), AddColumnDdl(def, a.column));
    added.emplace_back(a.column.name);
  }
  return added;
}

void SchemaUpgrade::RebuildNumIncidencia() {
  try {
    const auto cols = Columns("Incidencias");
    const auto it = cols.find("NUMINCIDENCIA");
    if (it == cols.end() || it->second.fieldType != kSmallInt) return;
  } catch (const std::exception& e) {
    RegistraError("Password", "Error al cambiar NumIncidencia", ErrorText(e));
    return;
  }
  // The old column is dropped only after its values were copied.
  for (const char* sql : {"ALTER TABLE INCIDENCIAS ADD NumIncidencia2 int not null;",
                          "Update Incidencias Set NumIncidencia2 = NumIncidencia;",
                          "ALTER TABLE INCIDENCIAS DROP NumIncidencia;",
                          "ALTER TABLE INCIDENCIAS ALTER COLUMN NumIncidencia2 TO NumIncidencia;",
                          "CREATE INDEX ID_NUMINCIDENCIA ON INCIDENCIAS (NumIncidencia);"})
    if (!CreaEstructura(sql)) return;
}

void SchemaUpgrade::ActualizaTablas() {
  for (const Widening& w : kWidening)
    if (!EsInteger(w.table, w.column)) SmallIntToInt(w.table, w.column, w.primaryKey);
  for (const Section& s : kSections) ColumnSection(s.table, s.module);
  RebuildNumIncidencia();
  ActualizaTablasControlMarvek();
  ActualizaHV();
  ColumnSection("HVTerminales", "Password");
  for (const std::string& c : ColumnSection("HVUsuariosTerminal", "VerifyMode"))
    if (EqualsNoCase(c, "IDMask")) CreaEstructura("Update HVUsuariosTerminal Set IDMask = cast(ID as VarChar(20));");
  ColumnSection("LogADMS", "VerifyMode");
  // A previous job's dates may be unknown: they are stored empty, not as a made-up day.
  try {
    const auto cols = Columns("HistoriaLaboral");
    for (const char* c : {"INGRESO", "SALIDA"})
      if (auto it = cols.find(c); it != cols.end() && it->second.notNull)
        CreaEstructura(std::string("ALTER TABLE HistoriaLaboral ALTER ") + c + " DROP NOT NULL;");
  } catch (const std::exception& e) {
    RegistraError("Historia Laboral", "Error al leer la tabla HistoriaLaboral", ErrorText(e));
  }
  try {
    const auto cols = Columns("CatalogoIncidencias");
    const auto it = cols.find("DESCRIPCIONINCIDENCIACORTA");
    if (it != cols.end() && it->second.length < 80)
      CreaEstructura("ALTER TABLE CatalogoIncidencias ALTER DescripcionIncidenciaCorta TYPE varchar(80);");
  } catch (const std::exception& e) {
    RegistraError("Foto", "Error al leer la tabla CatalogoIncidencias", ErrorText(e));
  }
}

void SchemaUpgrade::ActualizaTablasControlMarvek() {
  const std::set<std::string> tables = Tables();
  for (const char* t : kControlTables)
    if (!HasTable(tables, t)) CreateTable(Table(t));
  if (!ExisteGeneratorlogADMS("NumTareasADMS")) CreateGeneratorAfterStored(Generator("NumTareasADMS"));
  if (!HasTable(tables, "TipoDocumento")) {
    CreaEstructura(CreateTableDdl(Table("TipoDocumento")));
    CreaEstructura(GrantTableDdl(Table("TipoDocumento")));
    InsertSeedRows("TipoDocumento");
  }
  if (!HasTable(tables, "Fotos")) {
    CreaEstructura(CreateTableDdl(Table("Fotos")));
    CreateGenerator("NumFoto");
    CreaEstructura(GrantTableDdl(Table("Fotos")));
  }
  // LogADMS gets its grant with its sequence.
  if (!HasTable(tables, "LogADMS")) CreateTable(Table("LogADMS"), false);
  if (!ExisteGeneratorlogADMS("NumLogADMS")) {
    CreaEstructura("Create SEQUENCE NumLogADMS;");
    CreaEstructura("ALTER SEQUENCE NumLogADMS RESTART WITH " + std::to_string(MaxNumLogADMS()) + ";");
    CreaEstructura(GrantTableDdl(Table("LogADMS")));
    CreaEstructura(GrantGeneratorDdl("NumLogADMS"));
  }
  for (const char* t : kPushTables)
    if (!HasTable(tables, t)) CreateTable(Table(t));
  if (!HasTable(tables, "Consultas")) {
    CreaEstructura(CreateTableDdl(Table("Consultas")));
    CreateGenerator("ClaveConsulta");
    CreaEstructura(GrantTableDdl(Table("Consultas")));
  }
}

bool SchemaUpgrade::ExisteGeneratorlogADMS(const std::string& generator) {
  try {
    soci::session& db = db_;
    soci::transaction tr(db);
    const std::string upper = ToUpperAscii(generator);
    int count = 0;
    db << "select count(*) from rdb$generators where trim(rdb$generator_name) = :Nombre", soci::use(upper, "Nombre"),
        soci::into(count);
    tr.commit();
    return count >= 1;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraEvento({"Error al verificar el Generator", ErrorText(e)}));
    return false;
  }
}

int SchemaUpgrade::MaxNumLogADMS() {
  try {
    soci::session& db = db_;
    soci::transaction tr(db);
    long long max = 0;
    db << "Select Coalesce(Max(NumLog),0) as MaxNumLog From LogAdms", soci::into(max);
    tr.commit();
    return static_cast<int>(max) + 1;
  } catch (const std::exception& e) {
    RegistraError("Logs", "Error al leer LogADMS", ErrorText(e));
    return -1;
  }
}

void SchemaUpgrade::ActualizaHV() {
  const std::set<std::string> tables = Tables();
  if (!HasTable(tables, "HVTerminales")) {
    // Created without Card, which the column section adds right after.
    TableDef terminals = Table("HVTerminales");
    std::erase_if(terminals.columns, [](const ColumnDef& c) { return c.name == "Card"; });
    CreateTable(terminals);
  }
  if (!HasTable(tables, "HVUsuariosTerminal")) {
    TableDef users = Table("HVUsuariosTerminal");
    for (ColumnDef& c : users.columns)
      if (c.name == "FechaINI") c.defaultValue = "DATE '1970-01-01'";
    CreateTable(users);
  }
}

}  // namespace marvek::schema

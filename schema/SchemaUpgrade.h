// The upgrade of a database's structure to the one every program of the suite
// expects: it looks at the database itself (tables, columns, types,
// generators), creates and adds only what is missing, so a database on which
// everything exists passes with reads only. The login runs it on every
// sign-in, the database tool and the program-folder preparation right after
// the creation order. A database without DatosPersonales is refused before
// anything is written to it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Database.h"

namespace soci {
class session;
}

namespace marvek::schema {

class SchemaFeedback;
struct TableDef;
struct GeneratorDef;

class SchemaUpgrade {
public:
  // connection: the parameters db was opened with; they let the upgrade try
  // the query login's password (without them it is not tried).
  SchemaUpgrade(soci::session& db, SchemaFeedback& feedback, ConnectionParams connection = {});

  enum class Result { Done, Refused };
  Result ActualizaEstructura();
  // A column could not be added: the login ends the program afterwards.
  bool EndRequested() const { return endRequested_; }
  // Some statement failed (shown and logged as it happened).
  bool Failed() const { return failures_ > 0; }

  // Steps, public for the tests.
  void CreaBitacora();
  // Adds the audit concepts of this version that the catalogue lacks.
  void CompletaConceptos();
  void ActualizaTablas();
  void ActualizaTablasControlMarvek();
  void ActualizaHV();
  // Indexes of a new database that an older one lacks.
  void CreaIndicesFaltantes();
  // The read-only role and its SELECT on every table of the suite that lacks it.
  void ConcedeRolDeConsulta();
  // The database's login of the custom queries with the read-only role and
  // the installation's password, made when an administrator upgrades and it
  // is missing; a password that no longer matches is set again and logged.
  void PreparaLoginDeConsulta();

  // One statement in its own transaction; a failure is logged, shown and rolled back.
  bool CreaEstructura(const std::string& statement);
  void CreaArchivoZK(const std::set<std::string>& tables);
  void AddField(const std::string& table, const std::string& column, const std::string& ddl);
  bool EsInteger(const std::string& table, const std::string& column);
  void SmallIntToInt(const std::string& table, const std::string& column, bool hasPrimaryKey);
  std::string TraePK(const std::string& table);
  bool ExisteGeneratorlogADMS(const std::string& generator);
  int MaxNumLogADMS();

  struct ColumnInfo {
    int fieldType = 0;  // the server's type code: 7 SMALLINT, 8 INTEGER, 37 VARCHAR...
    int length = 0;     // declared length of a text column
    bool notNull = false;
  };
  static constexpr int kSmallInt = 7;
  static constexpr int kInteger = 8;

  // User tables and views, names as stored.
  std::set<std::string> Tables();
  // Upper-cased column name -> type; throws when the table does not exist.
  std::map<std::string, ColumnInfo> Columns(const std::string& table);

private:
  bool HasTable(const std::set<std::string>& tables, const std::string& name) const;
  void CreateTable(const TableDef& table, bool grant = true);
  void CreateGenerator(const std::string& name);
  void CreateGeneratorAfterStored(const GeneratorDef& generator);
  std::vector<std::string> ColumnSection(const std::string& table, const std::string& module);
  void RebuildNumIncidencia();
  void InsertSeedRows(const char* block);
  void Error(const std::string& title, const std::string& text);
  std::string RestableceContrasenaDeConsulta(const std::string& login, const std::string& password);

  soci::session& db_;
  SchemaFeedback& feedback_;
  ConnectionParams connection_;
  bool endRequested_ = false;
  int failures_ = 0;
};

}  // namespace marvek::schema

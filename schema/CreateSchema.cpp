#include "CreateSchema.h"

#include <soci/soci.h>

#include <stdexcept>

#include "Bitacora.h"
#include "CreationOrder.h"
#include "Objects.h"
#include "SchemaUpgrade.h"
#include "Tables.h"
#include "Text.h"

namespace marvek::schema {
namespace {

constexpr const char* kModule = "MarvekDB";
constexpr const char* kTitle = "MarvekDB";

// Runs one entry; false when its CREATE TABLE failed.
bool RunEntry(SchemaCreator& c, const TableEntry& e) {
  const TableDef& table = Table(e.table);
  const std::string shown = e.objectName.empty() ? std::string(table.name) : e.objectName;
  const bool created = c.ExecSchemaStatement(CreateTableDdl(table), shown);
  const bool grant = created || e.grant == TableEntry::Grant::Always;
  const bool additions = created || e.additionsAfterFailure;
  auto runGrant = [&] {
    if (grant) c.ExecSchemaStatement(GrantTableDdl(table), std::string(table.name));
  };
  if (e.grantBeforeAdditions) runGrant();
  if (additions)
    for (const Addition& a : e.additions) a.run(c);
  if (!e.grantBeforeAdditions) runGrant();
  return created;
}

}  // namespace

std::string ErrorText(const std::exception& error) {
  if (const auto* soci = dynamic_cast<const soci::soci_error*>(&error)) return soci->get_error_message();
  return error.what();
}

SchemaCreator::SchemaCreator(SchemaFeedback& feedback) : feedback_(feedback) {}
SchemaCreator::~SchemaCreator() = default;

bool SchemaCreator::EnsureConnected() {
  if (session_) return true;
  try {
    session_ = OpenSession(params_);
    return true;
  } catch (const DatabaseError& e) {
    RegistraError(kModule, "Error al conectarse a la DB", e.what());
    feedback_.Message(SchemaFeedback::Box::Error, kTitle, std::string("Error al conectarse a la DB: ") + e.what());
  } catch (const std::exception& e) {
    RegistraError(kModule, "Error Error al conectarse a la DB", e.what());
    feedback_.Message(SchemaFeedback::Box::Error, kTitle, std::string("Error al conectarse a la DB: ") + e.what());
  }
  return false;
}

void SchemaCreator::Disconnect() { session_.reset(); }

soci::session& SchemaCreator::Session() {
  if (!session_) throw DatabaseError("sin conexión con la base de datos");
  return *session_;
}

void SchemaCreator::ReportStatementFailure(const std::string& objectName, const std::string& text) {
  RegistraError(kModule, "Error al crear la Tabla " + objectName + " ", text);
  feedback_.Message(SchemaFeedback::Box::Error, kTitle, "Error al crear la tabla: " + text);
}

void SchemaCreator::RollBack() {
  try {
    session_->rollback();
  } catch (const std::exception&) {
    // The failed statement may have left no transaction to roll back.
  }
}

bool SchemaCreator::ExecSchemaStatement(const std::string& statement, const std::string& objectName) {
  feedback_.Status("Creando " + objectName + "...");
  feedback_.ProcessMessages();
  if (!EnsureConnected()) return false;
  if (Trim(statement).empty()) return false;
  try {
    session_->begin();
    *session_ << statement;
    session_->commit();
    return true;
  } catch (const std::exception& e) {
    const std::string text = ErrorText(e);
    RollBack();
    ReportStatementFailure(objectName, text);
    return false;
  }
}

int SchemaCreator::ExecSchemaBlock(const std::vector<Statement>& statements) {
  if (statements.empty()) return 0;
  if (!EnsureConnected()) return 0;
  int done = 0;
  try {
    session_->begin();
    for (const Statement& s : statements) {
      feedback_.Status("Creando " + s.objectName + "...");
      feedback_.ProcessMessages();
      if (Trim(s.text).empty()) continue;
      try {
        *session_ << s.text;
        ++done;
      } catch (const soci::soci_error& e) {
        ReportStatementFailure(s.objectName, ErrorText(e));
      }
    }
    session_->commit();
    return done;
  } catch (const std::exception& e) {
    const std::string text = ErrorText(e);
    RollBack();
    ReportStatementFailure(statements.front().objectName, text);
    return 0;
  }
}

bool SchemaCreator::CreateSchema() {
  Disconnect();
  // The suite's role first, so that every grant below has its grantee.
  ExecSchemaStatement(CreateRoleDdl(), std::string("Rol ") + kSuiteRole);
  for (const CreationGroup& group : CreationOrder()) {
    for (const TableEntry& entry : group.entries) {
      if (RunEntry(*this, entry)) continue;
      if (group.stopping) return false;
      if (entry.afterFailure == TableEntry::AfterFailure::EndGroup) break;
    }
  }
  feedback_.Status("Fin");
  return true;
}

bool SchemaCreator::CreateCompleteSchema() { return CreateSchema() && UpgradeSchema(); }

bool SchemaCreator::UpgradeSchema() {
  if (!EnsureConnected()) return false;
  try {
    SchemaUpgrade upgrade(*session_, feedback_, params_);
    return upgrade.ActualizaEstructura() == SchemaUpgrade::Result::Done && !upgrade.Failed();
  } catch (const std::exception& e) {
    // A failure no step handles (a catalogue that cannot be read) ends the upgrade there.
    const std::string text = ErrorText(e);
    RollBack();
    RegistraError(kModule, "Error al actualizar la DB", text);
    feedback_.Message(SchemaFeedback::Box::Error, kTitle, "Error al actualizar la DB: " + text);
    return false;
  }
}

bool CreateDatabaseWithSchema(const ConnectionParams& params, SchemaFeedback& feedback, IncidenceVariant variant) {
  CreateDatabaseFile(params);
  SchemaCreator creator(feedback);
  creator.SetConnection(params);
  creator.SetIncidenceVariant(variant);
  const bool ok = creator.CreateCompleteSchema();
  creator.Disconnect();
  return ok;
}

}  // namespace marvek::schema

// The creation of the whole schema with its first rows in a new, empty
// database: `CreateSchema` runs the creation order, every statement through
// `ExecSchemaStatement` in its own transaction, on one connection made by
// `EnsureConnected`. Progress and failures go to a SchemaFeedback: the
// database tool's status line and message boxes, or a test's recorder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "QuietClose.h"

namespace soci {
class session;
}

namespace marvek::schema {

// The incidence catalogue of a new database, in the order of the tool's
// radio group "Incidencias compatibles con:".
enum class IncidenceVariant { Noi = 0, Contpaqi = 1, Marvek = 2 };

class SchemaFeedback {
public:
  enum class Box { Information, Error };
  virtual ~SchemaFeedback() = default;
  // The status line; an empty text clears it.
  virtual void Status(const std::string& text) = 0;
  virtual void Message(Box kind, const std::string& title, const std::string& text) = 0;
  // Lets a window repaint between statements.
  virtual void ProcessMessages() {}
};

// Feedback that shows nothing (the text log still gets every failure).
class SilentFeedback : public SchemaFeedback {
public:
  void Status(const std::string&) override {}
  void Message(Box, const std::string&, const std::string&) override {}
};

class SchemaCreator {
public:
  explicit SchemaCreator(SchemaFeedback& feedback);
  ~SchemaCreator();
  SchemaCreator(const SchemaCreator&) = delete;
  SchemaCreator& operator=(const SchemaCreator&) = delete;

  // The connection fields; used at the next connection.
  void SetConnection(const ConnectionParams& params) { params_ = params; }
  const ConnectionParams& Connection() const { return params_; }
  void SetIncidenceVariant(IncidenceVariant variant) { variant_ = variant; }
  IncidenceVariant Variant() const { return variant_; }

  // True at once when connected; otherwise connects, reporting a failure
  // (log line and error box) and returning false.
  bool EnsureConnected();
  // Runs one DDL or seed statement in its own transaction; a failure is
  // logged and shown naming the object. An empty statement counts as failed.
  bool ExecSchemaStatement(const std::string& statement, const std::string& objectName);
  // Runs a block of independent row statements in one transaction: each is
  // shown and, when it fails, reported like ExecSchemaStatement while the
  // others go on (the server undoes a failed statement alone). One commit per
  // block instead of one per row. Returns how many succeeded.
  struct Statement {
    std::string text;
    std::string objectName;
  };
  int ExecSchemaBlock(const std::vector<Statement>& statements);
  // The whole creation order; false when a stopping step failed.
  bool CreateSchema();
  // The creation order, then the upgrade that every login runs, so that a new
  // database has the structure every program expects; false when a step of
  // either failed.
  bool CreateCompleteSchema();
  // The upgrade alone, on the database of the connection fields.
  bool UpgradeSchema();
  void Disconnect();
  bool Connected() const { return session_ != nullptr; }

  // The open connection (after EnsureConnected) for the generated blocks.
  soci::session& Session();
  SchemaFeedback& Feedback() { return feedback_; }

private:
  void ReportStatementFailure(const std::string& objectName, const std::string& text);
  void RollBack();

  SchemaFeedback& feedback_;
  ConnectionParams params_;
  IncidenceVariant variant_ = IncidenceVariant::Marvek;
  OwnedSession session_;
};

// Creates the database file named by params and builds the complete schema
// with its first rows in it; throws DatabaseError when the file cannot be
// created, returns CreateCompleteSchema's result otherwise.
bool CreateDatabaseWithSchema(const ConnectionParams& params, SchemaFeedback& feedback,
                              IncidenceVariant variant = IncidenceVariant::Marvek);

// The text of an exception as the log lines and boxes show it: the server's
// message for a database error.
std::string ErrorText(const std::exception& error);

}  // namespace marvek::schema

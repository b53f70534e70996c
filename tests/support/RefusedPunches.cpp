#include "support/RefusedPunches.h"

#include <soci/soci.h>

namespace marvek::test {

namespace {

// Each rule is a sequence: its value outside every transaction, so that a
// connection whose transaction began before the rule changed sees it at once.
// Names are built from a fixed table name and a number, never from input.
std::string Sequence(const std::string& rule, const std::string& table, int employee) {
  return rule + table + std::to_string(employee);
}

bool Exists(soci::session& sql, const std::string& catalogue, const std::string& column, const std::string& name) {
  int n = 0;
  sql << "select count(*) from " + catalogue + " where " + column + " = upper('" + name + "')", soci::into(n);
  return n > 0;
}

void EnsureRules(soci::session& sql, const std::string& table, int employee) {
  const std::string refuse = Sequence("Rechaza", table, employee), fail = Sequence("Falla", table, employee);
  if (Exists(sql, "rdb$generators", "rdb$generator_name", refuse)) return;
  sql << "create or alter exception ChecadaRechazada 'checada rechazada por la prueba'";
  sql << "create sequence " + refuse;
  sql << "create sequence " + fail;
  if (!Exists(sql, "rdb$triggers", "rdb$trigger_name", "FallaAlConfirmar"))
    sql << "create trigger FallaAlConfirmar on transaction commit as begin "
           "if (rdb$get_context('USER_TRANSACTION', 'FallaAlConfirmar') = '1') then exception ChecadaRechazada; end";
  sql << "create trigger Reglas" + table + std::to_string(employee) + " for " + table +
             " before insert as declare n integer; begin if (new.ID = " + std::to_string(employee) +
             ") then begin if (gen_id(" + refuse + ", 0) > 0) then exception ChecadaRechazada; if (gen_id(" + fail +
             ", 0) > 0) then n = rdb$set_context('USER_TRANSACTION', 'FallaAlConfirmar', '1'); end end";
  sql.commit();
}

void SetRule(soci::session& sql, const std::string& sequence, int value) {
  long long now = 0;
  sql << "select gen_id(" + sequence + ", " + std::to_string(value) + " - gen_id(" + sequence +
             ", 0)) from rdb$database",
      soci::into(now);
  sql.commit();
}

}  // namespace

void RefusePunchesOf(soci::session& sql, const std::string& table, int employee) {
  EnsureRules(sql, table, employee);
  SetRule(sql, Sequence("Rechaza", table, employee), 1);
}

void FailCommitsWithPunchesOf(soci::session& sql, const std::string& table, int employee) {
  EnsureRules(sql, table, employee);
  SetRule(sql, Sequence("Falla", table, employee), 1);
}

void AcceptPunchesOf(soci::session& sql, const std::string& table, int employee) {
  EnsureRules(sql, table, employee);
  SetRule(sql, Sequence("Rechaza", table, employee), 0);
  SetRule(sql, Sequence("Falla", table, employee), 0);
}

}  // namespace marvek::test

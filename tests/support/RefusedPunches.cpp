#include "support/RefusedPunches.h"

#include <soci/soci.h>

namespace marvek::test {

namespace {

// The rules live in a table of their own, so that a connection that compiled
// the triggers before sees a rule taken away at once.
void EnsureRuleTable(soci::session& sql) {
  int exists = 0;
  sql << "select count(*) from rdb$relations where rdb$relation_name = 'REGLASPRUEBA'", soci::into(exists);
  if (exists > 0) return;
  sql << "create table ReglasPrueba (Tabla varchar(31), Empleado integer, Regla char(1))";
  sql << "create or alter exception ChecadaRechazada 'checada rechazada por la prueba'";
  sql << "create trigger FallaAlConfirmar on transaction commit as begin "
         "if (rdb$get_context('USER_TRANSACTION', 'FallaAlConfirmar') = '1') then exception ChecadaRechazada; end";
  sql.commit();
}

// Trigger names are built from a fixed table name, never from input.
void EnsureTableTriggers(soci::session& sql, const std::string& table) {
  const std::string name = "Reglas" + table;
  int exists = 0;
  sql << "select count(*) from rdb$triggers where rdb$trigger_name = upper('" + name + "')", soci::into(exists);
  if (exists > 0) return;
  const std::string rule = "exists (select 1 from ReglasPrueba where Tabla = '" + table +
                           "' and Empleado = new.ID and Regla = ";
  sql << "create trigger " + name + " for " + table + " before insert as declare n integer; begin if (" + rule +
             "'R')) then exception ChecadaRechazada; if (" + rule +
             "'C')) then n = rdb$set_context('USER_TRANSACTION', 'FallaAlConfirmar', '1'); end";
  sql.commit();
}

void AddRule(soci::session& sql, const std::string& table, int employee, const std::string& rule) {
  EnsureRuleTable(sql);
  EnsureTableTriggers(sql, table);
  sql << "insert into ReglasPrueba (Tabla, Empleado, Regla) values (:t, :e, :r)", soci::use(table),
      soci::use(employee), soci::use(rule);
  sql.commit();
}

}  // namespace

void RefusePunchesOf(soci::session& sql, const std::string& table, int employee) {
  AddRule(sql, table, employee, "R");
}

void FailCommitsWithPunchesOf(soci::session& sql, const std::string& table, int employee) {
  AddRule(sql, table, employee, "C");
}

void AcceptPunchesOf(soci::session& sql, const std::string& table, int employee) {
  EnsureRuleTable(sql);
  sql << "delete from ReglasPrueba where Tabla = :t and Empleado = :e", soci::use(table), soci::use(employee);
  sql.commit();
}

}  // namespace marvek::test

#include "support/RefusedPunches.h"

#include <soci/soci.h>

namespace marvek::test {

namespace {

void EnsureException(soci::session& sql) {
  sql << "create or alter exception ChecadaRechazada 'checada rechazada por la prueba'";
  sql.commit();
}

// Trigger names are plain identifiers built from a fixed table name and a number, never from input.
std::string Name(const std::string& prefix, const std::string& table, int employee) {
  return prefix + table + std::to_string(employee);
}

}  // namespace

void RefusePunchesOf(soci::session& sql, const std::string& table, int employee) {
  EnsureException(sql);
  sql << "create trigger " + Name("Rechaza", table, employee) + " for " + table +
             " before insert as begin if (new.ID = " + std::to_string(employee) +
             ") then exception ChecadaRechazada; end";
  sql.commit();
}

void FailCommitsWithPunchesOf(soci::session& sql, const std::string& table, int employee) {
  EnsureException(sql);
  const std::string flag = "'" + Name("Marca", table, employee) + "'";
  sql << "create trigger " + Name("Marca", table, employee) + " for " + table +
             " after insert as declare n integer; begin if (new.ID = " + std::to_string(employee) +
             ") then n = rdb$set_context('USER_TRANSACTION', " + flag + ", '1'); end";
  sql << "create trigger " + Name("Confirma", table, employee) +
             " on transaction commit as begin if (rdb$get_context('USER_TRANSACTION', " + flag +
             ") = '1') then exception ChecadaRechazada; end";
  sql.commit();
}

}  // namespace marvek::test

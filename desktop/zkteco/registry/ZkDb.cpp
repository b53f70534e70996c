/*
 * Turns query results into plain ui::Value rows and runs writes under a transaction. Both Select
 * overloads prepare a rowset and pass it to Collect, which converts row by row through ValuesOf,
 * so callers hold no open cursor afterwards. Reads let exceptions through to the caller, while
 * WriteGuarded turns them into a log line and false.
 */
#include "ZkDb.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "DateTime.h"

namespace marvek::zkteco {

std::vector<ui::Value> ValuesOf(const soci::row& row) {
  std::vector<ui::Value> values;
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Tested before the type switch because SOCI's get throws on a null. The empty value keeps
    // later values at their own column index.
    if (row.get_indicator(i) == soci::i_null) {
      values.emplace_back();
      continue;
    }
    switch (row.get_properties(i).get_data_type()) {
      case soci::dt_integer: values.emplace_back(static_cast<long long>(row.get<int>(i))); break;
      case soci::dt_long_long: values.emplace_back(row.get<long long>(i)); break;
      case soci::dt_unsigned_long_long:
        values.emplace_back(static_cast<long long>(row.get<unsigned long long>(i)));
        break;
      case soci::dt_double: values.emplace_back(row.get<double>(i)); break;
      case soci::dt_date: {
        const DateTime t = DateTime::FromTm(row.get<std::tm>(i));
        values.emplace_back(ui::Moment{{t.Year(), t.Month(), t.Day()}, {t.Hour(), t.Minute(), t.Second()}});
        break;
      }
      default: values.emplace_back(row.get<std::string>(i)); break;
    }
  }
  return values;
}

namespace {

Rows Collect(soci::rowset<soci::row>& rs) {
  Rows result;
  // Names come from the first row, so a result without rows has no names either.
  bool first = true;
  for (const soci::row& row : rs) {
    if (first) {
      for (std::size_t i = 0; i < row.size(); ++i) result.names.push_back(row.get_properties(i).get_name());
      first = false;
    }
    result.values.push_back(ValuesOf(row));
  }
  return result;
}

}  // namespace

Rows Select(soci::session& db, const std::string& sql) {
  soci::rowset<soci::row> rs = db.prepare << sql;
  return Collect(rs);
}

Rows Select(soci::session& db, const std::string& sql, int parameter) {
  soci::rowset<soci::row> rs = (db.prepare << sql, soci::use(parameter));
  return Collect(rs);
}

bool WriteGuarded(soci::session& db, std::string_view module, std::string_view message,
                  const std::function<void()>& write) {
  // The commit is inside the try, so a failed commit is also logged. The transaction's destructor
  // rolls back before the handler runs.
  try {
    soci::transaction tr(db);
    write();
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(module, message, e.what()));
    return false;
  }
}

}  // namespace marvek::zkteco

// The database steps of the terminal windows: a select loaded as plain
// values for a grid, and a write in a transaction of its own that is rolled
// back, logged and answered false when it fails.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Value.h"

namespace soci {
class session;
class row;
}  // namespace soci

namespace marvek::zkteco {

struct Rows {
  std::vector<std::string> names;  // the result's column names, as the select spells them
  std::vector<std::vector<ui::Value>> values;
};

// The values of one result row (empty for null).
std::vector<ui::Value> ValuesOf(const soci::row& row);
// Runs a select without parameters, or with one whole-number parameter.
Rows Select(soci::session& db, const std::string& sql);
Rows Select(soci::session& db, const std::string& sql, int parameter);

// Runs write inside one transaction; a failure rolls back, writes the log line
// stamp|module|message|Error: |error and gives false.
bool WriteGuarded(soci::session& db, std::string_view module, std::string_view message,
                  const std::function<void()>& write);

}  // namespace marvek::zkteco

// A statement with named parameters, built from fixed fragments, every value
// bound: the windows' lists, lookups and writes. Rows come back as the
// toolkit's plain values (empty for null), so a list loads into a grid as it is.
#pragma once

#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <soci/soci-backend.h>

#include "ui/Value.h"

namespace soci {
class session;
class statement;
}

namespace marvek::employees {

using DbRow = std::vector<ui::Value>;

class SqlCommand {
public:
  explicit SqlCommand(std::string sql = {}) : sql_(std::move(sql)) {}

  // Appends a fixed fragment of the statement (never a value).
  SqlCommand& operator<<(std::string_view fragment);
  SqlCommand& Bind(const std::string& name, int value);
  SqlCommand& Bind(const std::string& name, double value);
  SqlCommand& Bind(const std::string& name, const std::string& value);
  SqlCommand& Bind(const std::string& name, const std::tm& value);
  // A null of any column type.
  SqlCommand& BindNull(const std::string& name);
  // A plain value: whole numbers, numbers, texts, dates and moments (empty binds as an empty text).
  SqlCommand& BindValue(const std::string& name, const ui::Value& value);

  const std::string& Text() const { return sql_; }

  // Runs a select in a transaction of its own; names, when given, takes the
  // result's column names (left empty without rows).
  std::vector<DbRow> Rows(soci::session& db, std::vector<std::string>* names = nullptr) const;
  // The first column of the first row as a whole number; 0 without rows.
  long long Scalar(soci::session& db) const;
  // The first column of the first row, a blob, as its bytes; none without a row or for null.
  std::optional<std::string> Blob(soci::session& db) const;
  // Runs the statement inside the caller's transaction; the number of rows it changed.
  long long Execute(soci::session& db) const;
  // Runs the statement in a transaction of its own and commits it.
  void Write(soci::session& db) const;

private:
  // Binds the values and prepares the text; nulls holds the null indicators while the statement runs.
  void Exchange(soci::statement& st, std::deque<soci::indicator>& nulls) const;
  enum class Kind { Int, Double, Text, Time, Null };
  struct Param {
    std::string name;
    Kind kind;
    std::size_t index;
  };
  std::string sql_;
  std::vector<Param> params_;
  mutable std::deque<int> ints_;
  mutable std::deque<double> doubles_;
  mutable std::deque<std::string> texts_;
  mutable std::deque<std::tm> times_;
};

}  // namespace marvek::employees

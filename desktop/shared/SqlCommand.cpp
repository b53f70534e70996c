/*
 * Collects a statement's text and its named values, then runs them through SOCI. Each bind stores
 * the value in a container for its type and notes name, kind and position in params_, which the
 * run methods walk to attach the values. Rows, Blob and Write open and commit their own
 * transaction, and Scalar does so through Rows; Execute opens none, which makes it the one to call
 * inside a transaction already begun.
 */
#include "SqlCommand.h"

#include <soci/soci.h>

namespace marvek::employees {
namespace {

ui::Value CellOf(const soci::row& r, std::size_t i) {
  if (r.get_indicator(i) == soci::i_null) return {};
  switch (r.get_properties(i).get_data_type()) {
    case soci::dt_integer: return static_cast<long long>(r.get<int>(i));
    case soci::dt_long_long: return r.get<long long>(i);
    case soci::dt_unsigned_long_long: return static_cast<long long>(r.get<unsigned long long>(i));
    case soci::dt_double: return r.get<double>(i);
    case soci::dt_date: {
      const std::tm t = r.get<std::tm>(i);
      // std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 2 becomes
      // March 2024. BindValue applies the reverse.
      return ui::Moment{{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday}, {t.tm_hour, t.tm_min, t.tm_sec}};
    }
    default: return r.get<std::string>(i);
  }
}

}  // namespace

SqlCommand& SqlCommand::operator<<(std::string_view fragment) {
  sql_ += fragment;
  return *this;
}

SqlCommand& SqlCommand::Bind(const std::string& name, int value) {
  ints_.push_back(value);
  // The index points into the container of that kind, not into params_: binding int 5, a text and
  // int 9 gives the indexes 0, 0 and 1.
  params_.push_back({name, Kind::Int, ints_.size() - 1});
  return *this;
}

SqlCommand& SqlCommand::Bind(const std::string& name, double value) {
  doubles_.push_back(value);
  params_.push_back({name, Kind::Double, doubles_.size() - 1});
  return *this;
}

SqlCommand& SqlCommand::Bind(const std::string& name, const std::string& value) {
  texts_.push_back(value);
  params_.push_back({name, Kind::Text, texts_.size() - 1});
  return *this;
}

SqlCommand& SqlCommand::Bind(const std::string& name, const std::tm& value) {
  times_.push_back(value);
  params_.push_back({name, Kind::Time, times_.size() - 1});
  return *this;
}

SqlCommand& SqlCommand::BindNull(const std::string& name) {
  // The empty text is only a placeholder for soci::use to refer to; the i_null indicator added at
  // run time makes the parameter null.
  texts_.emplace_back();
  params_.push_back({name, Kind::Null, texts_.size() - 1});
  return *this;
}

SqlCommand& SqlCommand::BindValue(const std::string& name, const ui::Value& value) {
  // The value is narrowed to int, so whole numbers passed here must fit that range.
  if (const auto* i = std::get_if<long long>(&value)) return Bind(name, static_cast<int>(*i));
  if (const auto* d = std::get_if<double>(&value)) return Bind(name, *d);
  if (const auto* b = std::get_if<bool>(&value)) return Bind(name, *b ? 1 : 0);
  if (const auto* s = std::get_if<std::string>(&value)) return Bind(name, *s);
  // A date without a time is bound as midnight of that day.
  if (const auto* d = std::get_if<ui::Date>(&value)) return BindValue(name, ui::Moment{*d, {}});
  if (const auto* m = std::get_if<ui::Moment>(&value)) {
    std::tm t{};
    t.tm_year = m->date.year - 1900;
    t.tm_mon = m->date.month - 1;
    t.tm_mday = m->date.day;
    t.tm_hour = m->time.hour;
    t.tm_min = m->time.minute;
    t.tm_sec = m->time.second;
    return Bind(name, t);
  }
  // A null read by CellOf comes through here as an empty text, not as null; writing a null takes
  // BindNull.
  return Bind(name, std::string());
}

std::vector<DbRow> SqlCommand::Rows(soci::session& db, std::vector<std::string>* names) const {
  std::vector<DbRow> out;
  soci::transaction tr(db);
  {
    // SOCI keeps the address of each indicator, and a deque leaves its elements in place as it
    // grows; a vector could move them and leave earlier parameters pointing at freed memory. The
    // block ends the statement and rowset before the commit.
    std::deque<soci::indicator> nulls;
    soci::details::prepare_temp_type prepared = (db.prepare << sql_);
    for (const Param& p : params_) {
      switch (p.kind) {
        case Kind::Int: prepared, soci::use(ints_[p.index], p.name); break;
        case Kind::Double: prepared, soci::use(doubles_[p.index], p.name); break;
        case Kind::Text: prepared, soci::use(texts_[p.index], p.name); break;
        case Kind::Time: prepared, soci::use(times_[p.index], p.name); break;
        case Kind::Null: prepared, soci::use(texts_[p.index], nulls.emplace_back(soci::i_null), p.name); break;
      }
    }
    soci::rowset<soci::row> rows(prepared);
    for (const soci::row& r : rows) {
      // Names are taken while the vector is still empty, in practice from the first row, so a
      // vector that arrives filled keeps its old contents.
      if (names && names->empty())
        for (std::size_t i = 0; i < r.size(); ++i) names->push_back(r.get_properties(i).get_name());
      DbRow row;
      for (std::size_t i = 0; i < r.size(); ++i) row.push_back(CellOf(r, i));
      out.push_back(std::move(row));
    }
  }
  tr.commit();
  return out;
}

long long SqlCommand::Scalar(soci::session& db) const {
  const std::vector<DbRow> rows = Rows(db);
  return rows.empty() || rows.front().empty() ? 0 : ui::ValueToInt(rows.front().front());
}

void SqlCommand::Exchange(soci::statement& st, std::deque<soci::indicator>& nulls) const {
  for (const Param& p : params_) {
    switch (p.kind) {
      case Kind::Int: st.exchange(soci::use(ints_[p.index], p.name)); break;
      case Kind::Double: st.exchange(soci::use(doubles_[p.index], p.name)); break;
      case Kind::Text: st.exchange(soci::use(texts_[p.index], p.name)); break;
      case Kind::Time: st.exchange(soci::use(times_[p.index], p.name)); break;
      case Kind::Null: st.exchange(soci::use(texts_[p.index], nulls.emplace_back(soci::i_null), p.name)); break;
    }
  }
  // The values, and any into target the caller added, must be attached before these three calls,
  // since define_and_bind works on what has been exchanged so far.
  st.alloc();
  st.prepare(sql_);
  st.define_and_bind();
}

long long SqlCommand::Execute(soci::session& db) const {
  soci::statement st(db);
  std::deque<soci::indicator> nulls;
  Exchange(st, nulls);
  st.execute(true);
  return st.get_affected_rows();
}

std::optional<std::string> SqlCommand::Blob(soci::session& db) const {
  std::optional<std::string> out;
  soci::transaction tr(db);
  {
    soci::blob blob(db);
    soci::indicator ind = soci::i_null;
    soci::statement st(db);
    // The output goes in before Exchange, which ends by defining and binding.
    st.exchange(soci::into(blob, ind));
    std::deque<soci::indicator> nulls;
    Exchange(st, nulls);
    if (st.execute(true) && ind == soci::i_ok) {
      // A blob of length zero gives an empty string, which differs from the nullopt of a missing
      // row or a null.
      std::string bytes(blob.get_len(), '\0');
      if (!bytes.empty()) blob.read(0, bytes.data(), bytes.size());
      out = std::move(bytes);
    }
  }
  tr.commit();
  return out;
}

void SqlCommand::Write(soci::session& db) const {
  soci::transaction tr(db);
  // An exception leaves tr uncommitted, so the change is rolled back and the exception reaches the
  // caller.
  Execute(db);
  tr.commit();
}

}  // namespace marvek::employees

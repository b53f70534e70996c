// Reading the columns of a prepared query's current row in order, as the
// calculation's reads return them (numbers cast to INTEGER, times as
// TIMESTAMP), and the column types of such a read.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "Sentencia.h"

namespace marvek::push {

class RowReader {
public:
  explicit RowReader(const Sentencia& row) : row_(row) {}
  int Int() { return static_cast<int>(row_.ColInt(next_++)); }
  std::string Text() { return row_.ColTexto(next_++); }
  DateTime Time() { return row_.ColFecha(next_++); }

private:
  const Sentencia& row_;
  std::size_t next_ = 0;
};

// n integer columns.
inline std::vector<Dato> Enteros(std::size_t n) { return std::vector<Dato>(n, Dato::Int); }

// The types joined in order.
inline std::vector<Dato> Columnas(std::initializer_list<std::vector<Dato>> partes) {
  std::vector<Dato> tipos;
  for (const auto& p : partes) tipos.insert(tipos.end(), p.begin(), p.end());
  return tipos;
}

}  // namespace marvek::push

/*
 * Picks the sheets of an opened workbook that fill the pages and turns their cells into grid
 * values. HojasDelLibro returns pointers into the caller's vector, so that vector must outlive
 * them and stay unchanged. FilasDeHoja takes its row limit from FilasDeDatos and converts each
 * cell through ValorDeCelda.
 */
#include "LibroImportar.h"

#include <cmath>

#include "ModuleWindow.h"
#include "Text.h"

namespace marvek::payroll {
namespace {

constexpr double kEnteroMaximo = 1e15;  // whole numbers a double holds exactly

const sheets::Sheet* HojaLlamada(const std::vector<sheets::Sheet>& libro, const std::string& nombre) {
  for (const sheets::Sheet& h : libro)
    if (EqualsNoCase(Trim(h.name), nombre)) return &h;
  return nullptr;
}

}  // namespace

std::array<const sheets::Sheet*, 3> HojasDelLibro(const std::vector<sheets::Sheet>& libro) {
  std::array<const sheets::Sheet*, 3> hojas{};
  bool porNombre = false;
  for (std::size_t i = 0; i < hojas.size(); ++i) {
    hojas[i] = HojaLlamada(libro, kHojasImportar[i]);
    porNombre = porNombre || hojas[i];
  }
  // One matching name turns the fallback by position off: a workbook with only "Puestos" leaves
  // the other two pages null.
  if (!porNombre)
    for (std::size_t i = 0; i < hojas.size() && i < libro.size(); ++i) hojas[i] = &libro[i];
  return hojas;
}

ui::Value ValorDeCelda(const sheets::Cell& celda) {
  if (const auto* n = std::get_if<double>(&celda)) {
    // 15.0 becomes the integer 15 and 15.5 stays a double; the bound also keeps the cast within
    // range of long long.
    if (std::floor(*n) == *n && std::fabs(*n) < kEnteroMaximo) return static_cast<long long>(*n);
    return *n;
  }
  if (const auto* t = std::get_if<std::string>(&celda)) return *t;
  if (const auto* f = std::get_if<DateTime>(&celda)) {
    // A cell with only a time carries the day 1899-12-30, day zero of spreadsheet dates; with time
    // 0 it is treated as a date.
    if (f->DatePart() == DateTime::FromParts(1899, 12, 30) && f->TimeOfDayMs() != 0) return ToUiTime(*f);
    return ToUiDate(*f);
  }
  return {};
}

std::size_t FilasDeDatos(const sheets::Sheet& hoja, std::size_t filas) {
  return hoja.rows.size() <= 1 ? 0 : std::min(hoja.rows.size() - 1, filas);
}

std::vector<std::vector<ui::Value>> FilasDeHoja(const sheets::Sheet& hoja, std::size_t columnas, std::size_t filas) {
  std::vector<std::vector<ui::Value>> out(filas, std::vector<ui::Value>(columnas));
  // A sheet of 4 rows with filas = 10 fills three rows and leaves seven empty, since the title row
  // is skipped.
  for (std::size_t r = 0; r < FilasDeDatos(hoja, filas); ++r) {
    const std::vector<sheets::Cell>& celdas = hoja.rows[r + 1];
    for (std::size_t c = 0; c < columnas && c < celdas.size(); ++c) out[r][c] = ValorDeCelda(celdas[c]);
  }
  return out;
}

}  // namespace marvek::payroll

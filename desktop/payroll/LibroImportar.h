// A workbook opened in TfrmImportar: which of its sheets fills each page
// and the grid rows of a sheet. Sheets named after the pages go to them;
// a workbook without such names fills the pages with its first sheets in
// order. Row 1 of a sheet holds the titles, as in the grids, so data rows
// start at row 2.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "SheetReader.h"
#include "ui/Value.h"

namespace marvek::payroll {

// The names of the pages, in the order of the pages.
inline const std::array<std::string, 3> kHojasImportar = {"Empleados", "Departamentos", "Puestos"};

// For each page, the sheet that fills it; null leaves the page as it is.
std::array<const sheets::Sheet*, 3> HojasDelLibro(const std::vector<sheets::Sheet>& libro);

// The data rows of a sheet as `filas` grid rows of `columnas` cells, empty where the sheet has none.
std::vector<std::vector<ui::Value>> FilasDeHoja(const sheets::Sheet& hoja, std::size_t columnas, std::size_t filas);
// How many data rows the sheet has, at most `filas`.
std::size_t FilasDeDatos(const sheets::Sheet& hoja, std::size_t filas);

// Whole numbers as whole numbers, so that a key reads "15" and not "15.0";
// date cells as dates (the grids hold no time of day), times of day as times.
ui::Value ValorDeCelda(const sheets::Cell& celda);

}  // namespace marvek::payroll

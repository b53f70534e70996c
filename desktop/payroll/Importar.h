// TfrmImportar ("Importar Datos"): employees, departments and positions that
// the operator types, pastes or opens from a workbook into three grids,
// imported row by row.
#pragma once

#include "ImportaHoja.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::payroll {

// One page: its grid (row 1 of the sheet is the grid's header), its buttons and its choice.
struct HojaImportacion {
  ui::Grid* hoja = nullptr;
  ui::Button* importar = nullptr;
  ui::Button* generarClaves = nullptr;
  ui::RadioGroup* noRepetir = nullptr;
};

class TfrmImportar : public ui::Form {
public:
  // Rows of each grid, as the sheet's rows 2 to 10001.
  static constexpr int kFilas = 10000;

  explicit TfrmImportar(MainState& state);

  ui::Button* btnAbrirArchivo = nullptr;
  ui::PageControl* pcHojas = nullptr;
  ui::Label* lblStatus = nullptr;
  HojaImportacion empleados, departamentos, puestos;

  void Importa(HojaImportacion& hoja);
  void GeneraClaves(HojaImportacion& hoja);
  // "Abrir Archivo": the operator picks an .xls or .xlsx workbook.
  void btnAbrirArchivoClick();
  // Fills the pages from the workbook's sheets; false, shown and logged, when it cannot be read.
  bool CargaLibro(const std::string& path);

private:
  HojaImportacion CreaHoja(const std::string& clave, const std::string& caption, const std::vector<std::string>& titulos);
  std::vector<employees::DbRow> Filas(const HojaImportacion& hoja) const;
  MainState& state_;
};

}  // namespace marvek::payroll

/*
 * Builds a window with three editable grids and hands what they hold to the import functions.
 * CreaHoja makes the pages alike; a page is filled by the operator or by CargaLibro, may get keys
 * from GeneraClaves, and is then read whole by Filas and imported by Importa, which writes the
 * keys used back into the grid. Importa and GeneraClaves tell the pages apart by the address of
 * the struct, so they must be given the form's own empleados, departamentos or puestos, never a
 * copy.
 */
#include "Importar.h"

#include "Bitacora.h"
#include "LibroImportar.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "Scope.h"

namespace marvek::payroll {
namespace {

constexpr int kConceptoImportar = 66;
// The most rows that one click on "Generar Claves" fills, counted from the top of the grid.
constexpr int kClavesGeneradas = 100;

}  // namespace

HojaImportacion TfrmImportar::CreaHoja(const std::string& clave, const std::string& caption,
                                       const std::vector<std::string>& titulos) {
  HojaImportacion h;
  ui::TabSheet* page = pcHojas->AddPage("ts" + clave, caption);
  ui::Panel* botones = page->Add<ui::Panel>("pnl" + clave, ui::Layout::Row);
  h.importar = botones->Add<ui::Button>("btnImporta" + clave, "Importar");
  h.generarClaves = botones->Add<ui::Button>("btnGenerarClaves" + clave, "Generar Claves");
  h.noRepetir = botones->Add<ui::RadioGroup>("rgNoRepetir" + clave, "No Repetir",
                                             std::vector<std::string>{"Clave Alfanumérica", "Descripción"});
  // Index 0 stands for ClaveAlfanumerica and 1 for Descripcion; Importa reads the choice by this
  // order of the captions.
  h.noRepetir->SetItemIndex(0);
  if (clave == "Empleados") {
    // One note a line: side by side they are wider than the screen.
    ui::Panel* formatos = botones->Add<ui::Panel>("pnlFormatos", ui::Layout::Column);
    formatos->Add<ui::Label>("lblFormatoFecha", "El formato de fecha es: dd/MM/aaaa");
    formatos->Add<ui::Label>("lblRelacion", "Relación: 0 = Sindicalizado, 1 = Confianza, 2 = Externo, 3 = Otro");
    formatos->Add<ui::Label>("lblSexo", "Sexo: F = Femenino, M = Masculino");
  }
  h.hoja = page->Add<ui::Grid>("ss" + clave);
  h.hoja->SetStretch(true);
  // Importa writes keys back by row index after a run that keeps processing window messages, so a
  // row must not move meanwhile.
  h.hoja->SetSortable(false);
  for (const std::string& t : titulos) {
    ui::Column c;
    c.name = t;
    c.caption = t;
    c.editable = true;
    // Eight units a byte with a minimum of 80: a title of 3 bytes gets 80, not 24, and one of 15
    // gets 120.
    c.width = std::max(80, static_cast<int>(t.size()) * 8);
    h.hoja->AddColumn(c);
  }
  h.hoja->SetRows(std::vector<std::vector<ui::Value>>(kFilas, std::vector<ui::Value>(titulos.size())));
  return h;
}

TfrmImportar::TfrmImportar(MainState& state) : ui::Form("TfrmImportar"), state_(state) {
  SetCaption("Importar Datos");
  SetDefaultCloseAction(ui::CloseAction::Free);
  ui::Panel* arriba = Add<ui::Panel>("pnlInstrucciones", ui::Layout::Row);
  arriba->Add<ui::Label>("lblInstrucciones", "Los datos se deben introducir a partir de la celda 2A");
  btnAbrirArchivo = arriba->Add<ui::Button>("btnAbrirArchivo", "Abrir Archivo");
  btnAbrirArchivo->OnClick = [this] { btnAbrirArchivoClick(); };
  pcHojas = Add<ui::PageControl>("pcHojas");
  pcHojas->SetStretch(true);
  empleados = CreaHoja("Empleados", "Empleados", TitulosEmpleados());
  departamentos = CreaHoja("Departamentos", "Departamentos", TitulosCatalogo(HojaCatalogo::Departamentos));
  puestos = CreaHoja("Puestos", "Puestos", TitulosCatalogo(HojaCatalogo::Puestos));
  lblStatus = Add<ui::Label>("lblStatus");
  // The pages must exist by now, since their buttons are wired here. The lambdas keep pointers to
  // members of the form, so these structs must stay where they are while the buttons can be
  // clicked.
  for (HojaImportacion* h : {&empleados, &departamentos, &puestos}) {
    h->importar->OnClick = [this, h] { Importa(*h); };
    h->generarClaves->OnClick = [this, h] { GeneraClaves(*h); };
  }
  pcHojas->SetActivePageIndex(0);
}

std::vector<employees::DbRow> TfrmImportar::Filas(const HojaImportacion& h) const {
  std::vector<employees::DbRow> filas;
  // Blank rows are included, so position r in the result is row r of the grid, as the write-back
  // in Importa needs.
  for (int r = 0; r < h.hoja->RowCount(); ++r) filas.push_back(h.hoja->Row(r));
  return filas;
}

void TfrmImportar::GeneraClaves(HojaImportacion& h) {
  int primera = 1;
  try {
    // Keys after the highest existing one: generated keys never land on existing records.
    primera = &h == &empleados ? PrimeraClaveLibreEmpleados(state_.Session())
                               : PrimeraClaveLibre(state_.Session(), &h == &departamentos ? HojaCatalogo::Departamentos
                                                                                          : HojaCatalogo::Puestos);
  } catch (const std::exception& e) {
    // Leaves before the loop, so a failed query changes no cell.
    return ErrorBox(e.what());
  }
  // With 40 as the highest existing key, primera is 41 and the rows get 41 to 140, over whatever
  // column A held.
  for (int r = 0; r < kClavesGeneradas && r < h.hoja->RowCount(); ++r)
    h.hoja->SetCell(r, 0, static_cast<long long>(primera + r));
}

void TfrmImportar::btnAbrirArchivoClick() {
  const auto path =
      ui::OpenFileDialog("Abrir Archivo", {ui::FileFilter{"Libros de Excel (*.xls, *.xlsx)", {"*.xls", "*.xlsx"}}});
  if (path) CargaLibro(*path);
}

bool TfrmImportar::CargaLibro(const std::string& path) {
  std::vector<sheets::Sheet> libro;
  try {
    // The titles' row and the grid's rows of the pages' sheets.
    libro = sheets::ReadWorkbook(path, sheets::ReadBounds{kFilas + 1, {kHojasImportar.begin(), kHojasImportar.end()}});
  } catch (const std::exception& e) {
    RegistraError("Importar Datos", "Error al abrir el archivo", e.what());
    ErrorBox(std::string("No se pudo abrir el archivo.\r\r") + e.what());
    return false;
  }
  const auto hojas = HojasDelLibro(libro);
  // hojas, paginas and kHojasImportar are read with one index, so the three must keep the same
  // order.
  HojaImportacion* paginas[] = {&empleados, &departamentos, &puestos};
  std::string leidas;
  for (std::size_t i = 0; i < hojas.size(); ++i) {
    // A page without a sheet in the workbook keeps the rows it had.
    if (!hojas[i]) continue;
    ui::Grid& g = *paginas[i]->hoja;
    g.SetRows(FilasDeHoja(*hojas[i], static_cast<std::size_t>(g.ColumnCount()), kFilas));
    leidas += (leidas.empty() ? "" : ", ") + kHojasImportar[i] + " " + std::to_string(FilasDeDatos(*hojas[i], kFilas));
  }
  lblStatus->SetCaption("Filas leídas del archivo: " + leidas);
  return true;
}

void TfrmImportar::Importa(HojaImportacion& h) {
  ui::ProcessMessages();
  const NoRepetir modo = h.noRepetir->ItemIndex() == 1 ? NoRepetir::Descripcion : NoRepetir::ClaveAlfanumerica;
  const Avance avance = [this](int i, int) {
    lblStatus->SetCaption(std::to_string(i) + "/" + std::to_string(i));
    ui::ProcessMessages();
  };
  ResultadoHoja r;
  const char* referencia = "Importó Empleados";
  if (&h == &empleados) {
    r = ImportaEmpleadosHoja(state_.Session(), Filas(h), modo, employees::OperatorScope::Of(state_), avance);
  } else {
    const bool deptos = &h == &departamentos;
    r = ImportaCatalogoHoja(state_.Session(), deptos ? HojaCatalogo::Departamentos : HojaCatalogo::Puestos, Filas(h),
                            modo, avance);
    referencia = deptos ? "Importó Departamentos" : "Importó Puestos";
  }
  // Done before the error is looked at, so the keys reported by a run that failed midway also show
  // in column A.
  for (const auto& [fila, clave] : r.claves) h.hoja->SetCell(static_cast<int>(fila), 0, std::to_string(clave));
  // Recorded for a run with refusals or an error too, not only for a complete one.
  state_.RegBitacora(kConceptoImportar, referencia);
  lblStatus->SetCaption(r.resultado.Resumen());
  if (!r.resultado.error.empty())
    ErrorBox("Error al actualizar los datos.\r\r" + r.resultado.error + "\r\r" + r.resultado.Detalle());
  else if (!r.resultado.avisos.empty())
    InfoBox(r.resultado.Detalle());
}

}  // namespace marvek::payroll

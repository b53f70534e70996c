/*
 * Builds the common part of the payroll windows and runs their employee list. The filter state,
 * Filter and fClaveEmpleado, is changed by the two filter buttons and read by OpenDataEmpleados,
 * which fills the grid, and by Filtro, which passes it on to the calculations. A derived window
 * first adds its pages through PaginaExportacion and PaginaImportacion, then calls IniciaNomina,
 * which resets the filters and shows the right pages.
 */
#include "VentanaNomina.h"

#include "Bitacora.h"
#include "Clock.h"
#include "EmpleadosNomina.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "FiltrarPorPeriodo.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"

namespace marvek::payroll {

ui::DateEdit* FechaConTitulo(ui::Control& parent, const std::string& name, const std::string& caption) {
  parent.Add<ui::Label>("lbl" + name, caption);
  ui::DateEdit* edit = parent.Add<ui::DateEdit>(name);
  edit->SetWidth(110);
  return edit;
}

// "Empleados" is registered as the first export page, so derived pages follow it. No mode is
// chosen and no data is read here: IniciaNomina does the first, and the second waits for a call of
// OpenDataEmpleados.
VentanaNomina::VentanaNomina(MainState& state, const std::string& name, std::string opcion,
                             const std::string& botonEmpleado)
    : ui::Form(name), state_(state), opcion_(std::move(opcion)) {
  SetDefaultCloseAction(ui::CloseAction::Free);
  ui::Panel* modo = Add<ui::Panel>("pnlModo", ui::Layout::Row);
  cbExportaImporta = modo->Add<ui::ComboBox>("cbExportaImporta", std::vector<std::string>{"Exportaciones", "Importaciones"});
  cbExportaImporta->SetWidth(160);
  lblConexion = modo->Add<ui::Label>("lblConexion");
  lblConexion->SetStretch(true);
  pcPaginas = Add<ui::PageControl>("pcPaginas");
  pcPaginas->SetStretch(true);
  tsEmpleados = PaginaExportacion("tsEmpleados", "Empleados");
  ui::Panel* botones = tsEmpleados->Add<ui::Panel>("pnlEmpleados", ui::Layout::Row);
  btnFiltrarUbicacion = botones->Add<ui::Button>("btnFiltrarUbicacion", "Filtrar por ubicación");
  btnFiltrarPorEmpleado = botones->Add<ui::Button>(botonEmpleado, "Filtrar por Empleado");
  btnRefresh = botones->Add<ui::Button>("btnRefresh", "Actualizar");
  gcEmpleados = tsEmpleados->Add<ui::Grid>("gcEmpleados");
  gcEmpleados->SetStretch(true);
  employees::SetListColumns(*gcEmpleados, ColumnasEmpleadosNomina());

  cbExportaImporta->OnChange = [this] { cbExportaImportaChange(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  btnRefresh->OnClick = [this] { btnRefreshClick(); };
}

ui::TabSheet* VentanaNomina::PaginaExportacion(const std::string& name, const std::string& caption) {
  exportacion_.push_back(pcPaginas->AddPage(name, caption));
  return exportacion_.back();
}

// Keeps the page in importacion_, since the mode change shows and hides pages by walking the two
// lists; a page added straight to pcPaginas would not follow the mode.
ui::TabSheet* VentanaNomina::PaginaImportacion(const std::string& name, const std::string& caption) {
  importacion_.push_back(pcPaginas->AddPage(name, caption));
  return importacion_.back();
}

void VentanaNomina::IniciaNomina() {
  Filter = {};
  fClaveEmpleado = 0;
  cbExportaImporta->SetItemIndex(0);
  // Called directly so the pages are set even if setting the index raises no OnChange.
  cbExportaImportaChange();
}

void VentanaNomina::cbExportaImportaChange() {
  // Any index but 1 counts as export, so the mode falls back to it when nothing is selected.
  const bool exporta = cbExportaImporta->ItemIndex() != 1;
  for (ui::TabSheet* page : exportacion_) page->SetVisible(exporta);
  for (ui::TabSheet* page : importacion_) page->SetVisible(!exporta);
  lblConexion->SetVisible(!exporta);
  if (exporta)
    pcPaginas->SetActivePage(*tsEmpleados);
  else if (!importacion_.empty())
    pcPaginas->SetActivePage(*importacion_.front());
}

bool VentanaNomina::OpenDataEmpleados() {
  try {
    const std::vector<employees::DbRow> rows = LeeEmpleadosNomina(state_, Filter, fClaveEmpleado);
    // Reached only after a successful read, so a failed one leaves the earlier rows in the grid.
    gcEmpleados->SetRows({rows.begin(), rows.end()});
    return true;
  } catch (const std::exception& e) {
    RegistraError("Empleados NOI", "Error al leer la tabla", e.what());
    return false;
  }
}

void VentanaNomina::btnFiltrarUbicacionClick() {
  // A location filter replaces a chosen employee, so the key is dropped before the picker opens;
  // btnFiltrarPorEmpleadoClick clears the location fields in the same way.
  fClaveEmpleado = 0;
  employees::FiltrarEmpleados(state_, opcion_, *this, btnFiltrarUbicacion);
  if (state_.ConnectDB()) OpenDataEmpleados();
}

void VentanaNomina::btnFiltrarPorEmpleadoClick() {
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), opcion_, *this,
                        btnFiltrarPorEmpleado);
  if (state_.ConnectDB()) OpenDataEmpleados();
}

void VentanaNomina::btnRefreshClick() {
  if (state_.ConnectDB()) OpenDataEmpleados();
}

bool VentanaNomina::EligePeriodo(ui::DateEdit& fechaINI, ui::DateEdit& fechaFIN) {
  auto picker = std::make_unique<TfrmFiltrarPorPeriodo>(state_);
  // The picker holds a pointer to destino, which is declared after it and would be destroyed
  // first. The reset below ends the picker while destino still exists.
  PeriodoDestino destino{&fechaINI, &fechaFIN, nullptr, nullptr, nullptr};
  picker->Opcion = opcion_;
  picker->ptr_Frame = &destino;
  picker->cbTipoPeriodo->SetItemIndex(0);
  picker->seYear->SetValue(Today().Year());
  picker->gFecha = FromUiDate(fechaINI.Date());
  picker->ShowModal();
  picker.reset();
  return state_.ConnectDB();
}

FiltroNomina VentanaNomina::Filtro(const ui::DateEdit& fechaINI, const ui::DateEdit& fechaFIN) const {
  return {Filter, fClaveEmpleado, FromUiDate(fechaINI.Date()), FromUiDate(fechaFIN.Date())};
}

}  // namespace marvek::payroll

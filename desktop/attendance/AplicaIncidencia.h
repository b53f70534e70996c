// The two small modal incidence windows: TfrmAplicaIncidencia ("Aplicar
// Incidencia") sets or clears one slot (A, B, C) of one employee's day
// straight from the attendance control grid; TfrmFiltrarPorIncidencia
// ("Filtrar por Incidencia") looks an incidence up and hands its key to the
// incidence module. Both are created by their opener, shown modally and freed.
#pragma once

#include <memory>
#include <string>

#include "DateTime.h"
#include "Openers.h"
#include "PanelIncidencia.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;

// The opener's current row, which takes the slot's new incidence (key 0 and empty texts: cleared).
class SlotIncidenciaOpener : public virtual employees::PickerOpener {
 public:
  virtual void EscribeSlot(const std::string& incidencia, int clave, const std::string& corta,
                           const std::string& descripcion) = 0;
};

// The look-up both windows share: the three lists and the panel.
class BuscadorIncidencia : public ui::Form {
 public:
  BuscadorIncidencia(MainState& state, std::string className, std::string caption, std::string prefijo,
                     bool limpiaLimites);

  ui::ComboBox* cbClaveIncidencia = nullptr;
  ui::ComboBox* cbDescripcionIncidencia = nullptr;
  ui::ComboBox* cbDescripcionIncidenciaCorta = nullptr;
  ui::PageControl* pcIncidencia = nullptr;
  std::unique_ptr<PanelIncidencia> panel;

  // Tipo 0: by ClaveIncidencia; 1: OtraClave is the description; 2: the short description.
  bool TraeIncidencia(int ClaveIncidencia, const std::string& OtraClave, int Tipo);
  void LlenaListas();

 protected:
  MainState& state_;
  bool bEditing = false;

 private:
  std::string prefijo_;
  bool limpiaLimites_;
};

class TfrmAplicaIncidencia : public BuscadorIncidencia {
 public:
  explicit TfrmAplicaIncidencia(MainState& state);

  std::string Opcion;
  SlotIncidenciaOpener* ptr_Frame = nullptr;
  int ClaveEmpleado = 0;
  std::string Incidencia = "A";
  DateTime Fecha;

  std::unique_ptr<PaginasNomina> nomina;
  ui::Button* btnAplicar = nullptr;
  ui::Button* btnSuprimir = nullptr;

  void btnAplicarClick();
  void btnSuprimirClick();

 private:
  std::string DelDia() const;
};

class TfrmFiltrarPorIncidencia : public BuscadorIncidencia {
 public:
  explicit TfrmFiltrarPorIncidencia(MainState& state);

  std::string Opcion;
  employees::TraeIncidenciaOpener* ptr_Frame = nullptr;
  ui::Button* btnAplicarFiltro = nullptr;

  void btnAplicarFiltroClick();
};

// A day in results and messages: two-digit day, abbreviated month, year ("05/ene/2026").
std::string DiaTexto(const DateTime& fecha);

}  // namespace marvek

// TfraCalendarios ("Calendarios"): the calendar window, a tabbed child of the
// main window: a cycle of numbered days, each with its schedule, edited in
// memory and saved with its days in one transaction; and
// TfrmSeleccionarCalendarios ("Seleccionar Calendarios"), the modal list of
// calendars the calendar and plan windows choose from.
#pragma once

#include <string>

#include "ui/Ui.h"

namespace marvek {

class MainState;

class TfraCalendarios : public ui::Form {
 public:
  explicit TfraCalendarios(MainState& state);

  ui::NumberEdit* edClaveCalendario = nullptr;
  ui::Label* lblClaveCalendario = nullptr;
  ui::Edit* edDescripcionCalendario = nullptr;
  ui::NumberEdit* edDias = nullptr;
  ui::Button* btnAplicarSemanas = nullptr;
  ui::Button* btnBuscaCalendario = nullptr;
  ui::Button* btnBuscaHorario = nullptr;
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Grid* cxDias = nullptr;
  ui::Menu* pmDias = nullptr;
  ui::MenuItem* mnuSuprimir = nullptr;

  // Grid columns of the day table.
  enum Col {
    clID,
    clSelectHorario,
    clDia,
    clEntrada,
    clSalida,
    clEntradaComida,
    clSalidaComida,
    clTolerancia,
    clClaveHorario,
    clTipo,
    clDescripcion,
    clEntradaAntes,
    clEntradaDespues,
    clSalidaAntes,
    clSalidaDespues,
    clSalidaDia
  };

  void CreaColumnas();
  void AjustaDias(int NumDias);
  void TraeCalendario(int ClaveCalendario);
  void TraeHorarioSelect(int ClaveHorario);
  void Nuevo();
  bool ExisteCalendario(int ClaveCalendario);
  int MaxCalendario();
  bool InsertCalendario(int ClaveCalendario);
  bool UpdateCalendario(int ClaveCalendario);
  // True, after saying where, while plans name the calendar.
  bool EnUso(int ClaveCalendario);
  bool DeleteCalendario(int ClaveCalendario);

  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnAplicarSemanasClick();
  void edClaveCalendarioKeyDown();
  void btnBuscaCalendarioClick();
  void btnBuscaHorarioClick();
  void cxEditRepositoryButtonPropertiesButtonClick();
  void cxEditRepositoryCurrencyPropertiesValidate(int row, long long typed);
  void mnuSuprimirClick();
  void FormCreate();

  // The highest day number the save check covers.
  static constexpr int kDiaMaximo = 1000;

 private:
  void AbreSelectorHorarios(const std::string& opcion);
  void AgregaDia(int id, int dia);
  int Clave() const;
  MainState& state_;
  bool bEditing = false;
};

class TfraPlanAsistencia;

class TfrmSeleccionarCalendarios : public ui::Form {
 public:
  explicit TfrmSeleccionarCalendarios(MainState& state);

  // "Calendarios", "PlanAsistencia", "PlanAsistenciaCalendario".
  std::string Opcion;
  ui::Form* ptr_Frame = nullptr;

  ui::Grid* gcCalendarios = nullptr;
  void gcCalendariosDblClick();

 private:
  bool OpenData();
  MainState& state_;
};

}  // namespace marvek

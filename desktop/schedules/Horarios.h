// TfraHorarios ("Horarios"): the schedule window, a tabbed child of the main
// window: the list of schedules and the editors of one, with the checks of
// a save; and TfrmSeleccionarHorarios ("Seleccionar Horarios"), the modal
// list from which the calendar, plan and day-adjustment windows take one.
#pragma once

#include <string>

#include "HorariosTabla.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;

class TfraHorarios : public ui::Form {
 public:
  explicit TfraHorarios(MainState& state);

  ui::NumberEdit* edClaveHorario = nullptr;
  ui::Label* lblClaveHorario = nullptr;
  ui::Edit* edDescripcionHorario = nullptr;
  ui::ComboBox* cbTipo = nullptr;
  ui::CheckBox* cbSalidaAutomatica = nullptr;
  ui::GroupBox* gbNormal = nullptr;
  ui::TimeEdit* dtEntrada = nullptr;
  ui::TimeEdit* dtSalida = nullptr;
  ui::TimeEdit* dtEntradaComida = nullptr;
  ui::TimeEdit* dtSalidaComida = nullptr;
  ui::NumberEdit* edHorasTurno = nullptr;
  ui::NumberEdit* edMinutosTurno = nullptr;
  ui::NumberEdit* edHorasComida = nullptr;
  ui::NumberEdit* edMinutosComida = nullptr;
  ui::NumberEdit* edEntradaAntes = nullptr;
  ui::NumberEdit* edEntradaDespues = nullptr;
  ui::NumberEdit* edSalidaAntes = nullptr;
  ui::NumberEdit* edSalidaDespues = nullptr;
  ui::NumberEdit* edEntradaComidaAntes = nullptr;
  ui::NumberEdit* edEntradaComidaDespues = nullptr;
  ui::NumberEdit* edSalidaComidaAntes = nullptr;
  ui::NumberEdit* edSalidaComidaDespues = nullptr;
  ui::NumberEdit* edTolerancia = nullptr;
  ui::NumberEdit* edToleranciaSalida = nullptr;
  ui::CheckBox* cbHorarioDeComidaAbierto = nullptr;
  ui::NumberEdit* edHorarioDeComidaAbiertoHora = nullptr;
  ui::NumberEdit* edHorarioDeComidaAbiertoMinutos = nullptr;
  ui::GroupBox* gbAbierto = nullptr;
  ui::NumberEdit* edEstanciaMinimaHoras = nullptr;
  ui::NumberEdit* edEstanciaMinimaMinutos = nullptr;
  ui::GroupBox* gbControlAsistencia = nullptr;
  ui::NumberEdit* edEstanciaMinimaHorasCA = nullptr;
  ui::NumberEdit* edEstanciaMinimaMinutosCA = nullptr;
  ui::ComboBox* cbNumRegistros = nullptr;
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Button* btnExportaExcel = nullptr;
  ui::Button* btnExportaXML = nullptr;
  ui::Button* btnExportaTXT = nullptr;
  ui::Button* btnExportaHTML = nullptr;
  ui::Grid* gcHorarios = nullptr;
  ui::Label* lblRegistros = nullptr;

  bool OpenData();
  void RefreshData();
  bool TraeHorario(int ClaveHorario);
  bool BuscaReg(int ClaveHorario);
  void Nuevo();
  void CalculaHorario();
  bool ChecaHorasMaximas();
  bool ExisteHorario(int ClaveHorario);
  int MaxHorario();
  bool InsertHorario(int ClaveHorario);
  bool UpdateHorario(int ClaveHorario);
  // True, after saying where, while calendars or plans name the schedule.
  bool EnUso(int ClaveHorario);
  bool DeleteHorario(int ClaveHorario);

  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void edClaveHorarioKeyDown();
  void gcHorariosDBTableViewFocusedRecordChanged();
  void cbTipoPropertiesChange();
  void cbHorarioDeComidaAbiertoClick();
  void FormCreate();

  // The row that a save writes for a key, from the editors.
  Horario Fila(int ClaveHorario) const;

 private:
  void BuildEditors();
  int Clave() const;
  void Llena(const Horario& h);
  void ActualizaNavegador();
  MainState& state_;
  bool bEditing = false;
};

// What the day-adjustment window provides for the schedule picker.
class RecibeHorario {
 public:
  virtual ~RecibeHorario() = default;
  virtual void TraeHorario(int ClaveHorario) = 0;
};

class TfrmSeleccionarHorarios : public ui::Form {
 public:
  explicit TfrmSeleccionarHorarios(MainState& state);

  // "Calendarios", "CalendariosSelect", "PlanAsistencia", "AjusteDia".
  std::string Opcion;
  ui::Form* ptr_Frame = nullptr;
  ui::Form* ptr_Form = nullptr;

  ui::Grid* gcHorarios = nullptr;
  void gcHorariosDblClick();

 private:
  bool OpenData();
  MainState& state_;
};

}  // namespace marvek

// TfraPlanAsistencia ("Plan de Asistencia"): the plan window, a tabbed child
// of the main window. It lays calendars or single schedules over ranges of
// dates into an in-memory day table, keeps the plan's calendar group for the
// automatic detection, and saves the plan with its days in one transaction.
// TfrmSeleccionarPlanes ("Seleccionar Planes") is the modal list of plans.
#pragma once

#include <string>
#include <vector>

#include "HorariosTabla.h"
#include "PlanesTabla.h"
#include "THorario.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;

// One shift of the day table.
struct DiaPlan {
  int ID = 0;
  std::string Tipo;
  DateTime Entrada, Salida, EntradaComida, SalidaComida;
  int Tolerancia = 0;
  int ClaveHorario = 0;
  std::string DescripcionHorario;
  int ClaveCalendario = 0;
  std::string DescripcionCalendario;
  int EntradaAntes = 0, EntradaDespues = 0, SalidaAntes = 0, SalidaDespues = 0;
  int Year = 0, Mes = 0;
};

class TfraPlanAsistencia : public ui::Form {
 public:
  explicit TfraPlanAsistencia(MainState& state);

  ui::PageControl* pcPlan = nullptr;
  ui::NumberEdit* edClavePlan = nullptr;
  ui::Label* lblClavePlan = nullptr;
  ui::Button* btnBuscaPlan = nullptr;
  ui::Edit* edDescripcionPlan = nullptr;
  ui::Button* btnBuscaCalendario = nullptr;
  ui::Button* btnBuscaHorario = nullptr;
  ui::Label* lblDescripcion = nullptr;
  ui::ComboBox* cbAplicaA = nullptr;
  ui::NumberEdit* edDia = nullptr;
  ui::CheckBox* cbGenerarDias = nullptr;
  ui::NumberEdit* edDias = nullptr;
  ui::DateEdit* dtApartirDe = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::Button* btnAplicar = nullptr;
  ui::Button* btnRemover = nullptr;
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::CheckBox* cbDeteccionAutomatica = nullptr;
  ui::Grid* cxCalendarios = nullptr;
  ui::Menu* pmCalendarios = nullptr;
  ui::MenuItem* mnuSuprimir = nullptr;
  ui::GroupedGrid* gcPlanAsistencia = nullptr;
  ui::Button* btnExportaExcel = nullptr;
  ui::Button* btnExportaXML = nullptr;
  ui::Button* btnExportaTXT = nullptr;
  ui::Button* btnExportaHTML = nullptr;

  // The schedule or calendar chosen for "apply".
  int lClaveHorario = 0, lClaveCalendario = 0;
  bool bHorario = false, bCalendario = false;
  DateTime SelectStartDate, SelectEndDate;

  void CreaColumnas();
  void CreaColumnasCalendarios();
  bool TraePlan(int ClavePlan);
  bool BuscaPlan(int ClavePlan);
  void TraeHorario(int ClaveHorario, THorario& Horario);
  void TraeCalendario(int ClaveCalendario);
  void AplicaHorario(const THorario& Horario, int Dia);
  void AplicaCalendario(int ClaveCalendario);
  void SuprimeRango();
  void Remueve(int Dia);
  void Numera();
  bool SeRepite(int ClaveCalendario) const;
  int NumCalendarios() const;
  void LimpiaCalendarios();
  // The calendar picker's answer for the current slot.
  void PonCalendarioEnRanura(int ClaveCalendario, const std::string& Descripcion);
  void Nuevo();
  bool ExistePlan(int ClavePlan);
  int MaxPlan();
  bool InsertPlan(int ClavePlan);
  bool UpdatePlan(int ClavePlan);
  // True, after saying where, while employees are on the plan.
  bool EnUso(int ClavePlan);
  bool DeletePlan(int ClavePlan);

  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnAplicarClick();
  void btnRemoverClick();
  void btnBuscaPlanClick();
  void btnBuscaCalendarioClick();
  void btnBuscaHorarioClick();
  void edClavePlanKeyDown();
  void cbDeteccionAutomaticaClick();
  void cxEditRepositoryButtonPropertiesButtonClick();
  void mnuSuprimirClick();
  void FormCreate();

  const std::vector<DiaPlan>& Dias() const { return dias_; }
  const std::vector<RanuraCalendario>& Ranuras() const { return ranuras_; }

 private:
  void BuildControls();
  // Takes the date range; false (and the message) when no date was chosen.
  bool TomaRango();
  static DiaPlan Turno(const THorario& h, const DateTime& fecha);
  void Muestra();
  void MuestraRanuras();
  int Clave() const;
  bool Guarda(int ClavePlan, bool nuevo);
  MainState& state_;
  std::vector<DiaPlan> dias_;
  std::vector<RanuraCalendario> ranuras_;
  bool bEditing = false;
};

// What the employee windows provide for the plan picker.
class RecibePlan {
 public:
  virtual ~RecibePlan() = default;
  virtual void TraePlan(int ClavePlan) = 0;
};

class TfrmSeleccionarPlanes : public ui::Form {
 public:
  explicit TfrmSeleccionarPlanes(MainState& state);

  // "PlanAsistencia", "Expedientes", "HerramientasEmpleados", "FiltrarEmpleados".
  std::string Opcion;
  ui::Form* ptr_Frame = nullptr;
  ui::Form* ptr_Form = nullptr;

  ui::Grid* gcPlanes = nullptr;
  void gcPlanesDblClick();

 private:
  bool OpenData();
  MainState& state_;
};

}  // namespace marvek

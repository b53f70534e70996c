// TfrmTarjetaDeAsistencia ("Tarjeta de Asistencia"): one employee's day:
// its type and schedule, the scheduled and punched times of the four
// slots, worked time and overtime, incidence A and the punches of the date;
// the authorised overtime and incidence A are kept here, and the printed
// card (with or without the photo) is previewed, designed or put back to
// its built-in design. A tabbed child of the main window.
#pragma once

#include <vector>

#include "Openers.h"
#include "TarjetaDatos.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;

class TfrmTarjetaDeAsistencia : public ui::Form,
                                public employees::TarjetaOpener,
                                public employees::GuardarIncidenciaOpener {
 public:
  explicit TfrmTarjetaDeAsistencia(MainState& state);

  ui::NumberEdit* edClaveEmpleado = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* sbSeleccionaEmpleado = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;
  ui::Label* lblNombre = nullptr;
  ui::Label* lblReferencia = nullptr;
  ui::Label* lblRFC = nullptr;
  ui::Label* lblCURP = nullptr;
  ui::DateEdit* dtFecha = nullptr;
  ui::Button* btnAnterior = nullptr;
  ui::Button* btnSiguiente = nullptr;
  ui::Button* btnAjustar = nullptr;
  ui::Label* lblTipo = nullptr;
  ui::Label* lblClaveHorario = nullptr;
  ui::Label* lblDescripcionHorario = nullptr;
  ui::Label* lblEntrada = nullptr;
  ui::Label* lblSalida = nullptr;
  ui::Label* lblEntradaComida = nullptr;
  ui::Label* lblSalidaComida = nullptr;
  ui::Label* lblRegistroEntrada = nullptr;
  ui::Label* lblRegistroSalida = nullptr;
  ui::Label* lblRegistroEntradaComida = nullptr;
  ui::Label* lblRegistroSalidaComida = nullptr;
  ui::Label* lblTiempoLaborado = nullptr;
  ui::Label* lblTiempoExtra = nullptr;
  ui::TimeEdit* dtTiempoExtraAutorizado = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Label* lblClaveIncidencia = nullptr;
  ui::Label* lblDescripcionIncidencia = nullptr;
  ui::Label* lblDescripcionIncidenciaCorta = nullptr;
  ui::Button* btnSeleccionaIncidencias = nullptr;
  ui::Button* btnSuprimirIncidencia = nullptr;
  ui::Button* btnReportes = nullptr;
  ui::Menu* pmReportes = nullptr;
  ui::MenuItem* mnuImprimirConFoto = nullptr;
  ui::MenuItem* mnuDisenarConFoto = nullptr;
  ui::MenuItem* mnuOriginalConFoto = nullptr;
  ui::MenuItem* mnuImprimirSinFoto = nullptr;
  ui::MenuItem* mnuDisenarSinFoto = nullptr;
  ui::MenuItem* mnuOriginalSinFoto = nullptr;
  ui::Grid* gcChecadas = nullptr;

  bool TraeEmpleado(int aClaveEmpleado) override;
  void TraePlanTarjeta() override { TraePlan(); }
  void OpenDataChecadas() override;
  void TraePlan();
  void SetData();
  bool TraeIncidencia(int aClaveIncidencia) override;
  bool GuardarIncidencia(int aClaveIncidencia, const std::string& Incidencia) override;
  bool InsertIncidencia(int ClaveIncidencia, int ClaveEmpleado, const std::string& Incidencia, const DateTime& Fecha);
  bool DeleteIncidencia(int ClaveEmpleado, const std::string& Incidencia, const DateTime& Fecha);
  bool UpdateTiempoExtra(int NumAsistencia, int TiempoExtra);
  void Nuevo();
  void btnGuardarClick();
  void btnAjustarClick();
  void btnSuprimirIncidenciaClick();
  // The printed card: its preview as a PDF opened with the desktop's viewer; the file written.
  std::string Imprimir(bool conFoto);
  void Disenar(bool conFoto);
  void Original(bool conFoto);

  const std::vector<DiaTarjeta>& Dias() const { return dias_; }
  int DiaActual() const { return actual_; }

 private:
  int Empleado() const;
  // The employee for an action: the typed key looked up when it differs from the loaded one; -1 when that failed.
  int EmpleadoTecleado();
  DateTime Fecha() const;
  report::ReportData Datos();
  MainState& state_;
  EmpleadoTarjeta empleado_;
  std::vector<DiaTarjeta> dias_;
  int actual_ = 0;
};

}  // namespace marvek

// TfrmContPAQiNominas ("iNóminas"): the interface with the payroll program
// CONTPAQi Nóminas. In export mode it lists the employees, calculates the
// payroll movements of a date range (absences, late arrivals, worked days,
// vacation and other incidences, double and triple overtime) and writes them
// to the fixed-width movement file.
#pragma once

#include <vector>

#include "CalculoContPAQi.h"
#include "VentanaNomina.h"

namespace marvek::payroll {

class TfrmContPAQiNominas : public VentanaNomina {
public:
  explicit TfrmContPAQiNominas(MainState& state);

  ui::TabSheet* tsExportarIncidencias = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::Button* btnFiltarPeriodos = nullptr;
  ui::ComboBox* cbTipoDeNomina = nullptr;
  ui::NumberEdit* edPeriodo = nullptr;
  ui::CheckBox* cbExportarFaltasPorAusentismo = nullptr;
  ui::Edit* edAusentismo = nullptr;
  ui::CheckBox* cbExportarRetardos = nullptr;
  ui::Edit* edRetardos = nullptr;
  ui::CheckBox* cbExportarDiasTrabajados = nullptr;
  ui::Edit* edDiasTrabajados = nullptr;
  ui::CheckBox* cbExportarHorasExtrasDobles = nullptr;
  ui::Edit* edClaveTiempoExtraDoble = nullptr;
  ui::CheckBox* cbExportarHorasExtrasTriples = nullptr;
  ui::Edit* edClaveTiempoExtraTriple = nullptr;
  ui::NumberEdit* edHorasExtras = nullptr;
  ui::RadioGroup* rgRedondeo = nullptr;
  ui::CheckBox* cbFraccionesDecimales = nullptr;
  ui::CheckBox* cbRetardosHorasMinutos = nullptr;
  ui::CheckBox* cbExportarIncidenciasVarias = nullptr;
  ui::Edit* edClaveVacaciones = nullptr;
  ui::CheckBox* cbReferencia = nullptr;
  ui::Button* btnCalcularIncidencias = nullptr;
  ui::Button* btnGuardarIncidencias = nullptr;
  ui::Label* lblArchivo = nullptr;
  ui::Grid* gcIncidencias = nullptr;

  void FormCreate();
  void btnFiltarPeriodosClick();
  void btnCalcularIncidenciasClick();
  void GuardarIncidencias();
  void cbExportarHorasExtrasDoblesClick();
  void cbExportarHorasExtrasTriplesClick();

  // The movement table of the last calculation.
  const std::vector<Movimiento>& Movimientos() const { return movimientos_; }
  OpcionesContPAQi Opciones() const;

private:
  std::string TraeIncidencia(const std::string& clave);
  void MuestraMovimientos();

  std::vector<Movimiento> movimientos_;
};

}  // namespace marvek::payroll

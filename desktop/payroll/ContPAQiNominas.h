// TfrmContPAQiNominas ("iNóminas"): the interface with the payroll program
// CONTPAQi Nóminas. In export mode it lists the employees, calculates the
// payroll movements of a date range (absences, late arrivals, worked days,
// vacation and other incidences, double and triple overtime) and writes them
// to the fixed-width movement file. In import mode it reads employees,
// departments, positions and incidence types from the payroll program's
// database (through ODBC, read only) into this system.
#pragma once

#include <memory>
#include <vector>

#include "CalculoContPAQi.h"
#include "OrigenContPAQi.h"
#include "TablasMarvek.h"
#include "VentanaNomina.h"

namespace marvek::payroll {

// One import page: the payroll table above, this system's below.
struct PaginaContPAQi {
  ui::TabSheet* pagina = nullptr;
  ui::Edit* edTabla = nullptr;
  ui::Button* abre = nullptr;
  ui::Button* integra = nullptr;
  ui::Label* lblTabla = nullptr;
  ui::Grid* contpaqi = nullptr;
  ui::Grid* marvek = nullptr;
  ui::ProgressBar* progreso = nullptr;
  TablaMarvek destino = TablaMarvek::Empleados;
  TablaLeida tabla;
};

class TfrmContPAQiNominas : public VentanaNomina {
public:
  explicit TfrmContPAQiNominas(MainState& state);
  ~TfrmContPAQiNominas() override;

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

  // Import mode.
  ui::Edit* edDriver = nullptr;
  ui::Edit* edServidor = nullptr;
  ui::NumberEdit* edPuerto = nullptr;
  ui::Edit* edDataBase = nullptr;
  ui::Edit* edUsuario = nullptr;
  ui::Edit* edClave = nullptr;
  ui::Button* btnConectar = nullptr;
  ui::ComboBox* cbTablas = nullptr;
  ui::Edit* edEstadoEmpleado = nullptr;
  PaginaContPAQi empleados, departamentos, puestos, incidencias;

  void Conectar();
  void Abre(PaginaContPAQi& pagina);
  void Integra(PaginaContPAQi& pagina);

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

  void CreaImportaciones();
  PaginaContPAQi CreaPagina(const std::string& clave, const std::string& caption, const std::string& tabla,
                            TablaMarvek destino);
  void CargaMarvek(PaginaContPAQi& pagina);

  std::vector<Movimiento> movimientos_;
  std::unique_ptr<OrigenNomina> origen_;
};

}  // namespace marvek::payroll

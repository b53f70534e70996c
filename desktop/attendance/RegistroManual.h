// TfraRegistroManual ("Registro Manual"): punches no terminal delivered:
// typed for one employee and date, one time for many employees, or read
// from punch files. Every punch goes through the engine, one transaction
// each; every key, typed or read, is checked against the operator's scope.
#pragma once

#include <string>
#include <vector>

#include "ArchivosChecadas.h"
#include "ConfirmedKey.h"
#include "DateTime.h"
#include "Openers.h"
#include "TRecordTerminal.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;
class CalculaAsistencia;
class AlcanceChecadas;

class TfraRegistroManual : public ui::Form,
                           public employees::TraeEmpleadoOpener,
                           public employees::EmployeeFilterOpener {
 public:
  explicit TfraRegistroManual(MainState& state);

  int Marca = 2;
  DateTime Entrada, Salida, EntradaComida, SalidaComida;
  int lTipo = 0;

  ui::PageControl* pcRegistro = nullptr;
  ui::TabSheet* tsPorDia = nullptr;
  ui::TabSheet* tsPorRango = nullptr;
  ui::TabSheet* tsPorArchivo = nullptr;
  ui::TabSheet* tsPorArchivoHV = nullptr;
  ui::TabSheet* tsCSV = nullptr;
  ui::TabSheet* tsMensajes = nullptr;
  // "Por Día"
  ui::NumberEdit* edClaveEmpleado = nullptr;
  ui::Button* btnSeleccionarEmpleado = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;
  ui::Label* lblNombre = nullptr;
  // The key box with its labels: a key typed without Enter is looked up before it is used.
  employees::ConfirmedKeyGroup grupoEmpleado;
  ui::Label* lblFecha = nullptr;
  ui::Label* lblTipo = nullptr;
  ui::Label* lblPlan = nullptr;
  ui::GroupBox* gbHorario = nullptr;
  ui::GroupBox* gbRegistro = nullptr;
  ui::Label* lblHorario[4] = {};
  ui::Label* lblRegistro[4] = {};
  ui::DateEdit* dtFecha = nullptr;
  ui::TimeEdit* dtHora = nullptr;
  ui::CheckBox* cbGenerarAsistencia = nullptr;
  ui::Button* btnAplicar = nullptr;
  ui::Grid* cxChecadas = nullptr;
  // "Por Rango"
  ui::Button* btnFiltrar = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::CheckBox* cxSel = nullptr;
  ui::Grid* gcEmpleados = nullptr;
  ui::DateEdit* dtFechaRango = nullptr;
  ui::TimeEdit* dtHoraRango = nullptr;
  ui::Button* btnGeneraRegistros = nullptr;
  ui::Grid* cxChecadasRango = nullptr;
  // Files
  ui::Label* lblArchivoChecadas = nullptr;
  ui::Label* lblStatusChecadas = nullptr;
  ui::Label* lblArchivoChecadasHV = nullptr;
  ui::Label* lblStatusChecadasHV = nullptr;
  ui::Grid* cxGridHV = nullptr;
  ui::Label* lblArchivoChecadasCSV = nullptr;
  ui::Label* lblStatusChecadasCSV = nullptr;
  ui::ComboBox* cbFormatoCVS = nullptr;
  ui::NumberEdit* edColumnaID = nullptr;
  ui::NumberEdit* edColumnaFecha = nullptr;
  ui::Label* lblFormatoFecha = nullptr;
  ui::Grid* cxGridCSV = nullptr;
  ui::Memo* mmMensajes = nullptr;

  bool TraeEmpleado(int AClaveEmpleado) override;
  void Nuevo();
  void TraePlan();
  void OpenDataChecadas();
  bool OpenDataEmpleados();
  void OpenDataChecadasRango();
  void btnAplicarClick();
  void btnGeneraRegistrosClick();
  void btnFiltrarClick();
  void btnSeleccionarEmpleadoClick();
  void btnFiltrarPorEmpleadoClick();
  void cbFormatoCVSChange();
  // Choosing a file ("Seleccionar Archivo") and reading it ("Leer registros del archivo").
  void SeleccionaArchivo(ui::Label& label, bool csv);
  void LeeArchivoChecadas();
  void LeeArchivoCSV();
  void LeeArchivoHV();

 private:
  void BuildControls();
  void BuildArchivos();
  int ClaveEmpleado() const;
  DateTime Momento(const ui::DateEdit& fecha, const ui::TimeEdit& hora) const;
  std::vector<int> Seleccionados() const;
  void Mensaje(const std::string& line);
  // The file a label names, after the checks every reading starts with; empty when refused.
  std::optional<std::string> ArchivoValido(const ui::Label& label, bool csv);
  // Reads and registers one file; the texts the tab shows at the end.
  struct Cierre {
    std::string status;
    std::string audit;
  };
  void Importa(const std::string& path, const LecturaArchivo& lectura, TRecordTerminal terminal,
               bool estacionDelArchivo, ui::Label& status, const std::function<Cierre(int tomados, int ya)>& cierre);
  MainState& state_;
};

}  // namespace marvek

// TfraNOI ("NOI"): the interface with the payroll program NOI. In export
// mode it lists the employees, calculates the absences or the authorised
// overtime of a period into a preview and writes the preview into NOI's
// workbooks ("NOI 10", "NOI 9") or text files. The calculations only read.
// In import mode it connects to NOI's database (read only), shows NOI's
// tables beside this system's and copies absence types, departments,
// positions and employees in.
#pragma once

#include <memory>
#include <vector>

#include "ArchivosNOI.h"
#include "CajasConexion.h"
#include "CalculoNOI.h"
#include "ConexionNOI.h"
#include "ImportaNOI.h"
#include "QuietClose.h"
#include "VentanaNomina.h"

namespace marvek::payroll {

// One import page: NOI's table on the left, this system's on the right.
struct PaginaNOI {
  ui::TabSheet* pagina = nullptr;
  ui::ComboBox* lista = nullptr;
  ui::Button* refresh = nullptr;
  ui::Button* importa = nullptr;
  ui::Grid* noi = nullptr;
  ui::Grid* marvek = nullptr;
  TablaLeida tabla;
};

class TfraNOI : public VentanaNomina {
public:
  explicit TfraNOI(MainState& state);
  ~TfraNOI() override;

  ui::TabSheet* tsExportarIncidencias = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::Button* btnFiltarPeriodos = nullptr;
  ui::ComboBox* cbTipoExportacion = nullptr;
  ui::ComboBox* cbVersionNOI = nullptr;
  ui::NumberEdit* edAusentismo = nullptr;
  ui::CheckBox* cbReferencia = nullptr;
  ui::NumberEdit* edDiasPorSemana = nullptr;
  ui::NumberEdit* edHorasPorDia = nullptr;
  ui::RadioGroup* rgRedondeo = nullptr;
  ui::Button* btnCalcular = nullptr;
  ui::Button* btnExportaXLS = nullptr;
  ui::Button* btnExportaTXT = nullptr;
  ui::Grid* gcGridCalcula = nullptr;

  // Import mode.
  CajasConexion cajas;  // edServer, edDataBase, edUserName, edPassword, edPort
  ui::Button* btnProbarConexion = nullptr;
  ui::Edit* edStatusEmpleado = nullptr;
  ui::Label* lblStatus = nullptr;
  ui::ProgressBar* pbProgreso = nullptr;
  PaginaNOI faltas, empleados, departamentos, puestos;

  void LeeConfiguracion();
  bool ConnectDBNOI();
  void GuardarConfig();
  void btnProbarConexionClick();
  void Refresca(PaginaNOI& pagina);
  void Importa(PaginaNOI& pagina);
  bool CargaMarvek(PaginaNOI& pagina);

  void FormCreate();
  void btnCalcularClick();
  void cbTipoExportacionChange();
  void btnFiltarPeriodosClick();
  void btnExportaXLSClick();
  void btnExportaTXTClick();
  void CalculaFaltas();
  void CalculaHorasExtra();

  // The preview: the rows of the last calculation, in its shape.
  enum class Forma { Ninguna, Faltas, HorasExtra };
  Forma FormaCalculada() const { return forma_; }
  const std::vector<FilaFalta>& Faltas() const { return faltas_; }
  const std::vector<FilaHorasExtra>& HorasExtras() const { return horas_; }

private:
  bool ExportaFaltas() const { return cbTipoExportacion->ItemIndex() != 1; }
  VersionNOI Version() const;
  EncabezadoHorasExtra Encabezado() const;
  bool HayFilas() const;
  void InitGridFaltas();
  void InitGridTiempoExtra();
  void Exporta(const char* nombre, const std::vector<ui::FileFilter>& filtros, const char* referencia, bool libro,
               const std::function<void(const std::string& path)>& escribe);

  void CreaImportaciones();
  PaginaNOI CreaPaginaNOI(const std::string& clave, const std::string& caption);
  const char* ModuloDe(const PaginaNOI& pagina) const;
  ResultadoImportacion Ejecuta(PaginaNOI& pagina);

  OwnedSession noi_;
  bool conectado_ = false;  // a connection was made in this window
  Forma forma_ = Forma::Ninguna;
  std::vector<FilaFalta> faltas_;
  std::vector<FilaHorasExtra> horas_;
};

}  // namespace marvek::payroll

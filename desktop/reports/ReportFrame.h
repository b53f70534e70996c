// The report frame: the shape every report window of the suite shares. A
// top panel with refresh, employee search, employee filter and period
// buttons, the period label and the two dates; a read-only grid over one
// query; a bottom panel with the four grid exports and the print menu whose
// groups print, design and replace the stored designs of the member's keys.
//
// A member derives from it, gives its select list and FROM part, its grid
// columns and its designs, and calls Inicia() at the end of its constructor.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "GrupoImpresion.h"
#include "Openers.h"
#include "ReportFilter.h"
#include "SqlCommand.h"
#include "DataSet.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::reports {

// How a grid column shows its result column.
enum class Vista { Texto, Numero, Calendario, DiaSemana, Hora, Fecha, Decimal };

struct ColumnaGrid {
  std::string caption;
  std::string campo;  // the result column
  Vista vista = Vista::Texto;
  bool visible = true;
  bool centrado = false;
  // A punch column: its cell is blank while this flag column of the row reads 'N'.
  std::string bandera = {};
};

// The loaded result: column names (as the select list names them) and rows.
struct Resultado {
  std::vector<std::string> columnas;
  std::vector<employees::DbRow> filas;
  int Indice(const std::string& columna) const;  // -1 when absent
  const ui::Value& Valor(std::size_t fila, const std::string& columna) const;
};

// Adds the columns to a grid (a second column over the same result column gets a number after its name).
void AgregaColumnas(ui::Grid& grid, const std::vector<ColumnaGrid>& columnas);
// Fills the grid with the rows, each cell as its column shows its result column.
void LlenaGrid(ui::Grid& grid, const std::vector<ColumnaGrid>& columnas, const Resultado& resultado);

class TReportFrame : public ui::Form,
                     public employees::ClaveEmpleadoFilterOpener,
                     public employees::EmployeeFilterOpener {
public:
  TReportFrame(MainState& state, std::string windowClass, std::string opcion, std::string moduleWord);

  // Top panel.
  ui::Button* btnRefresh = nullptr;
  ui::Action* Action1 = nullptr;  // F5 refreshes as the button does
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnFiltarPeriodos = nullptr;
  ui::Label* lblPeriodo = nullptr;
  ui::ComboBox* cbTipoPeriodo = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::CheckBox* cbIncluirFoto = nullptr;
  ui::ComboBox* cbSort = nullptr;
  ui::CheckBox* cbOdenarPorDepartamento = nullptr;
  // Grid and bottom panel.
  ui::GroupedGrid* gcAsistencia = nullptr;
  ui::Button* btnExportaExcel = nullptr;
  ui::Button* btnExportaXML = nullptr;
  ui::Button* btnExportaTXT = nullptr;
  ui::Button* btnExportaHTML = nullptr;
  ui::Button* btnImprimir = nullptr;
  ui::Menu* PopupMenuImprimir = nullptr;

  int NumPeriodo = 0;
  int StatusPeriodo = 1;

  void FormCreate();
  int TraePeriodo();
  virtual bool OpenDataRegistros(const DateTime& fechaINI, const DateTime& fechaFIN);
  // Reconnects, then loads the two dates of the window.
  void btnRefreshClick();
  void btnFiltrarPorEmpleadoClick();
  void btnFiltrarUbicacionClick();
  void btnFiltarPeriodosClick();
  void dtFechaINIChange();
  void cbIncluirFotoClick();
  void btnExportaExcelClick();
  void btnExportaXMLClick();
  void btnExportaTXTClick();
  void btnExportaHTMLClick();
  void btnImprimirClick();
  // The four items of a print group.
  void Imprimir(const Plantilla& plantilla);
  void Disenar(const Plantilla& plantilla);
  void Original(const Plantilla& plantilla);
  void Archivo(const Plantilla& plantilla);

  const Resultado& Datos() const { return resultado_; }
  // The filter the next load applies.
  FiltroReporte Filtro(const DateTime& fechaINI, const DateTime& fechaFIN) const;
  // What the designs are filled from: the rows as "frxDBDataset" and the
  // variables Empresa, Version, FechaINI and FechaFIN.
  report::ReportData DatosReporte() const;
  const std::vector<Plantilla>& Plantillas() const { return plantillas_; }
  const std::string& Opcion() const { return opcion_; }

protected:
  // The select list up to the FROM part and the FROM part, with their
  // parameters; names the result columns in the order of the select list.
  virtual void SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) = 0;
  virtual std::vector<ColumnaGrid> ColumnasGrid() const = 0;
  virtual std::vector<Plantilla> PlantillasPropias() const = 0;
  // Runs inside the read, after the rows: the member may add columns read apart.
  virtual void CompletaResultado(Resultado&) {}
  // The member's own items below the print groups.
  virtual void AgregaEspeciales(ui::Menu&) {}
  // The result columns that name one record, kept focused across reloads.
  virtual std::vector<std::string> ClaveDeRegistro() const { return {"ClaveEmpleado", "Fecha"}; }
  // Where the member's own query departs from the common one: the date the
  // range applies to, the conditions after the common filter ("and ..."),
  // the grouping and order, and whether a load needs a current period and
  // writes the main window's status bar.
  virtual std::string ColumnaFecha() const { return "E.Fecha"; }
  virtual void CondicionesPropias(employees::SqlCommand&) {}
  virtual std::string OrdenPropio(const FiltroReporte& filtro) const;
  virtual bool RequierePeriodo() const { return true; }
  virtual bool EscribeEstado() const { return true; }
  // The title of the four grid exports.
  virtual std::string TituloExportacion() const { return "Marvek " + Caption(); }
  // Runs after a load has filled the grid.
  virtual void TrasCargar() {}
  // Hides the photo, order and department options the member does not offer.
  void SinOpcionesDeOrden();
  // The line of options below the filters, shown, for a window that adds options of its own.
  ui::Panel& LineaDeOpciones();
  // Builds the grid columns and the print menu, then runs FormCreate.
  void Inicia();
  MainState& State() { return state_; }
  const std::string& ModuleWord() const { return moduleWord_; }

private:
  void Recarga();
  std::vector<ui::Value> ClaveFocalizada() const;
  void Refocaliza(const std::vector<ui::Value>& clave, int filaAnterior);
  MainState& state_;
  std::string opcion_, moduleWord_;
  std::vector<ColumnaGrid> columnasGrid_;
  std::vector<Plantilla> plantillas_;
  Resultado resultado_;
};

// "dd/mmm/yyyy ddd " and "ddd " of a day, in Spanish.
std::string TextoCalendario(const DateTime& day);
std::string TextoDiaSemana(const DateTime& day);
DateTime MomentoDe(const ui::Value& value);
// A result value as a report value, and as a grid cell of a column's view.
report::Value ReportValue(const ui::Value& value);
ui::Value Mostrado(const ui::Value& value, Vista vista);
ui::ColumnKind KindOf(Vista vista);
// The rows of a result as a report's data set (the column "Foto" as picture bytes).
report::DataSet DataSetDe(const Resultado& resultado, const std::string& nombre);

}  // namespace marvek::reports

// The plain list report: a top panel with refresh (and, for the reports of a
// range of days, the two dates), a read-only grid over one query that may
// group its rows by hidden columns, and the four grid exports. The catalogue
// lists, the punch lists, the employee lists and the vacation lists are
// built on it; each gives its query, its grid columns and its export title.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "ReportFrame.h"
#include "SqlCommand.h"
#include "ui/GroupedGrid.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::reports {

// A column of a list's grid; a grouping column is hidden and groups the rows.
struct ColumnaLista {
  std::string caption;
  std::string campo;
  Vista vista = Vista::Texto;
  bool visible = true;
  bool agrupa = false;
};

// What a list shows and how it is named.
struct DefinicionLista {
  std::string windowClass;
  std::string caption;
  std::string moduleWord;   // the log line's module word
  std::string exportTitle;  // the title the exports carry
  bool conFechas = false;   // a range of days with "Del" and "al"
  std::vector<ColumnaLista> columnas;
};

// The parts one after the other: columns of a grid, of a select list...
template <class T>
std::vector<T> Junta(std::initializer_list<std::vector<T>> parts) {
  std::vector<T> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One column of a select list: its expression and the name it goes by.
struct CampoSelect {
  std::string expresion;
  std::string nombre;
};
// "Select expr as Name, ..." and the names in order.
std::string ListaSelect(const std::vector<CampoSelect>& campos, std::vector<std::string>& columnas);
// The word of a coded column: the n-th word for the value n, else the other
// word (none: null). The words are fixed texts of the program.
std::string Palabras(const std::string& columna, std::initializer_list<const char*> palabras, const char* otra);
// The employee's full name over an alias: "Nombre ApellidoPaterno ApellidoMaterno".
std::string NombreCompleto(const std::string& alias);

// The range of days as bound values: from the first day's midnight up to,
// not including, the midnight after the last day, so no moment of either day
// falls out (a punch at exactly midnight included).
void BindRangoDeDias(employees::SqlCommand& command, const DateTime& primerDia, const DateTime& ultimoDia);
// The condition over a timestamp column with that range.
std::string CondicionRango(const std::string& columna);

class TListaReporte : public ui::Form {
public:
  TListaReporte(MainState& state, DefinicionLista definicion);

  ui::Panel* pnlTop = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;  // null without a range of days
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::GroupedGrid* gcRegistros = nullptr;
  ui::Panel* pnlBottom = nullptr;
  ui::Button* btnExportaExcel = nullptr;
  ui::Button* btnExportaXML = nullptr;
  ui::Button* btnExportaTXT = nullptr;
  ui::Button* btnExportaHTML = nullptr;

  // Reconnects and loads; the creation of the window does the same.
  void btnRefreshClick();
  // Loads the list; false (and an empty grid) when the read fails.
  bool OpenDataRegistros();
  void btnExportaExcelClick();
  void btnExportaXMLClick();
  void btnExportaTXTClick();
  void btnExportaHTMLClick();

  const Resultado& Datos() const { return resultado_; }
  // The rows as "frxDBDataset" with the variables Empresa and Version.
  report::ReportData DatosReporte() const;
  const DefinicionLista& Definicion() const { return definicion_; }
  DateTime PrimerDia() const;
  DateTime UltimoDia() const;

protected:
  // The member's statement with its values bound; names the result columns in order.
  virtual void Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) = 0;
  // Builds the grid and runs the first load; the member calls it at the end of its constructor.
  void Inicia();
  MainState& State() { return state_; }
  const MainState& State() const { return state_; }

private:
  void LlenaGrid();
  MainState& state_;
  DefinicionLista definicion_;
  Resultado resultado_;
};

}  // namespace marvek::reports

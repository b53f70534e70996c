/*
 * Provides the SQL helpers and the shared window behind the list reports. The constructor builds
 * the controls; Inicia then adds the grid columns and starts the first load. A refresh connects,
 * OpenDataRegistros runs the derived class's Consulta and stores the outcome in resultado_, and
 * LlenaGrid draws it. The report data comes from resultado_, whereas the exports work from the
 * grid.
 */
#include "ListaReporte.h"

#include "BotonesExporta.h"
#include "Clock.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "Tools.h"
#include "ToolkitGridExport.h"

namespace marvek::reports {

// An empty columnas marks the first field and suppresses its comma, so the clear must precede the
// loop. The names must keep the order of the expressions, because values are later found by a
// name's position.
std::string ListaSelect(const std::vector<CampoSelect>& campos, std::vector<std::string>& columnas) {
  std::string text = "Select ";
  columnas.clear();
  for (const CampoSelect& c : campos) {
    text += (columnas.empty() ? "" : ", ") + c.expresion + " as \"" + c.nombre + "\"";
    columnas.push_back(c.nombre);
  }
  return text + " ";
}

// Palabras("E.Status", {"Activo", "Baja"}, "Otro") gives Case E.Status When 0 Then 'Activo' When 1
// Then 'Baja' Else 'Otro' End. The words go in unescaped, so they must not contain a single quote.
std::string Palabras(const std::string& columna, std::initializer_list<const char*> palabras, const char* otra) {
  std::string text = "Case " + columna;
  int n = 0;
  for (const char* p : palabras) text += " When " + std::to_string(n++) + " Then '" + p + "'";
  if (otra) text += std::string(" Else '") + otra + "'";
  return text + " End";
}

// In standard SQL a null part makes the whole name null.
std::string NombreCompleto(const std::string& alias) {
  return alias + ".Nombre || ' ' || " + alias + ".ApellidoPaterno || ' ' || " + alias + ".ApellidoMaterno";
}

// Pairs with CondicionRango, which uses the same two parameter names. The days 1 to 3 May bind 1
// May 00:00 and 4 May 00:00.
void BindRangoDeDias(employees::SqlCommand& command, const DateTime& primerDia, const DateTime& ultimoDia) {
  command.Bind("FechaINI", primerDia.DatePart().ToTm());
  command.Bind("FechaFIN", ultimoDia.DatePart().AddDays(1).ToTm());
}

std::string CondicionRango(const std::string& columna) {
  return columna + " >= :FechaINI and " + columna + " < :FechaFIN ";
}

// The base class is initialised before the members, so windowClass is read before the definition
// is moved. From there on the body must use definicion_, not the parameter.
TListaReporte::TListaReporte(MainState& state, DefinicionLista definicion)
    : ui::Form(definicion.windowClass), state_(state), definicion_(std::move(definicion)) {
  SetCaption(definicion_.caption);
  SetDefaultCloseAction(ui::CloseAction::Free);
  pnlTop = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  btnRefresh = pnlTop->Add<ui::Button>("btnRefresh");
  btnRefresh->SetHint("Actualizar");
  if (definicion_.conFechas) {
    pnlTop->Add<ui::Label>("lblDel", "Del");
    dtFechaINI = pnlTop->Add<ui::DateEdit>("dtFechaINI");
    pnlTop->Add<ui::Label>("lblAl", "al");
    dtFechaFIN = pnlTop->Add<ui::DateEdit>("dtFechaFIN");
    dtFechaINI->SetDate(ToUiDate(Today()));
    dtFechaFIN->SetDate(ToUiDate(Today()));
  }
  gcRegistros = Add<ui::GroupedGrid>("gcRegistros");
  gcRegistros->SetStretch(true);
  pnlBottom = Add<ui::Panel>("pnlBottom", ui::Layout::Row);
  const BotonesExporta exporta = AgregaBotonesExporta(*pnlBottom);
  btnExportaExcel = exporta.excel;
  btnExportaXML = exporta.xml;
  btnExportaTXT = exporta.txt;
  btnExportaHTML = exporta.html;
  btnRefresh->OnClick = [this] { btnRefreshClick(); };
  btnExportaExcel->OnClick = [this] { btnExportaExcelClick(); };
  btnExportaXML->OnClick = [this] { btnExportaXMLClick(); };
  btnExportaTXT->OnClick = [this] { btnExportaTXTClick(); };
  btnExportaHTML->OnClick = [this] { btnExportaHTMLClick(); };
}

// Left to the derived constructor because the load calls Consulta, which is pure virtual and has
// no override to reach while this base is being built.
void TListaReporte::Inicia() {
  std::vector<int> grupos;
  for (const ColumnaLista& c : definicion_.columnas) {
    ui::Column column;
    // A field shown twice needs a second grid name: "Nombre" again after three columns becomes
    // "Nombre3". Its values still arrive, because LlenaGrid fills cells by definition order and
    // looks them up by campo.
    column.name = gcRegistros->ColumnIndex(c.campo) < 0 ? c.campo : c.campo + std::to_string(gcRegistros->ColumnCount());
    column.caption = c.caption;
    column.visible = c.visible && !c.agrupa;
    column.kind = KindOf(c.vista);
    if (c.vista == Vista::Numero) column.alignment = ui::Alignment::Right;
    const int index = gcRegistros->AddColumn(column);
    if (c.agrupa) grupos.push_back(index);
  }
  gcRegistros->SetGroupColumns(grupos);
  btnRefreshClick();
}

// Without date editors both ends of the range are today.
DateTime TListaReporte::PrimerDia() const { return dtFechaINI ? FromUiDate(dtFechaINI->Date()) : Today(); }
DateTime TListaReporte::UltimoDia() const { return dtFechaFIN ? FromUiDate(dtFechaFIN->Date()) : Today(); }

void TListaReporte::btnRefreshClick() {
  // Without a connection the previous rows and result stay as they were.
  if (!state_.ConnectDB()) return;
  OpenDataRegistros();
}

bool TListaReporte::OpenDataRegistros() {
  ui::WaitCursor wait;
  gcRegistros->ClearRows();
  Resultado leido;
  const bool ok = Lectura(state_, definicion_.moduleWord, "Error al leer la tabla", [&] {
    employees::SqlCommand command;
    Consulta(command, leido.columnas);
    leido.filas = command.Rows(state_.Session());
  });
  // A failed read still replaces resultado_ below, with no rows, so the report data cannot keep
  // rows that the grid no longer shows.
  if (!ok) leido.filas.clear();
  // The value words of the queries come as fixed-length text, padded with
  // blanks; pictures are bytes and stay as read.
  const int foto = leido.Indice("Foto");
  // A text of blanks alone becomes empty: find_last_not_of returns npos, and adding 1 wraps it to
  // 0. Without a "Foto" column the index is negative and excludes nothing.
  for (employees::DbRow& fila : leido.filas)
    for (std::size_t i = 0; i < fila.size(); ++i)
      if (auto* text = std::get_if<std::string>(&fila[i]);
          text && static_cast<int>(i) != foto && !text->empty() && text->back() == ' ')
        text->erase(text->find_last_not_of(' ') + 1);
  // Must precede LlenaGrid, which reads the member.
  resultado_ = std::move(leido);
  LlenaGrid();
  return ok;
}

void TListaReporte::LlenaGrid() {
  std::vector<int> indices;
  // Positions are resolved once per load. A field the query does not name gets a negative one and
  // shows as an empty cell, without an error.
  for (const ColumnaLista& c : definicion_.columnas) indices.push_back(resultado_.Indice(c.campo));
  for (const employees::DbRow& fila : resultado_.filas) {
    std::vector<ui::Value> cells;
    cells.reserve(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
      cells.push_back(indices[i] < 0 ? ui::Value{} : Mostrado(fila[indices[i]], definicion_.columnas[i].vista));
    gcRegistros->AddRow(std::move(cells));
  }
  gcRegistros->FitColumns();
  if (gcRegistros->RowCount() > 0) gcRegistros->SetFocusedRow(0);
}

// Passes the values as read, not as Mostrado formats them for the grid, and includes result
// columns the grid does not show.
report::ReportData TListaReporte::DatosReporte() const {
  report::ReportData data;
  data.Add(DataSetDe(resultado_, "frxDBDataset"));
  data.SetVariable("Empresa", state_.gRazonSocial);
  data.SetVariable("Version", TraeVersion());
  return data;
}

void TListaReporte::btnExportaExcelClick() { ExportaGridExcel(*gcRegistros, definicion_.exportTitle); }
void TListaReporte::btnExportaXMLClick() { ExportaGridXML(*gcRegistros, definicion_.exportTitle); }
void TListaReporte::btnExportaTXTClick() { ExportaGridTXT(*gcRegistros, definicion_.exportTitle); }
void TListaReporte::btnExportaHTMLClick() { ExportaGridHTML(*gcRegistros, definicion_.exportTitle); }

}  // namespace marvek::reports

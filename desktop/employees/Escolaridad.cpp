/*
 * Lets the operator edit an employee's schooling, skills, languages and software as four grids on
 * two tabs, and prints them as one report. Each grid is a NumberedList driven by a specification
 * that names its table, fields, row test and query. Clearing, loading and saving pass through the
 * four lists in the same order, with the session and key supplied by the caller. The languages
 * grid differs in that a picker fills its key and name, through the focused row.
 */
#include "Escolaridad.h"

#include "CataloguePickers.h"
#include "Clock.h"
#include "MainState.h"
#include "ReportKeys.h"

namespace marvek::employees {

// The constructor gives this to the base page, and SeleccionaIdioma takes the picker's option from
// it. The extern declaration in the header is what makes this const visible to other translation
// units.
const PersonnelPageInfo kEscolaridadInfo{"TfrmEscolaridad", "Escolaridad", "Escolaridad",
                                         report::kReporteEscolaridad, 77, "Escolaridad"};

namespace {

ui::Value EmptyText() { return std::string(); }
ui::Value Zero() { return 0LL; }
// Handed over as a function rather than a value, so the year is worked out when a default is
// needed and not when the specification is built.
ui::Value ThisYear() { return static_cast<long long>(Now().Year()); }

ListField Text(const char* name, const char* caption, int width = 140) {
  return {name, caption, ui::ColumnKind::Text, true, width, true, {}, EmptyText};
}
ListField Percent(const char* name, const char* caption) {
  return {name, caption, ui::ColumnKind::Number, true, 80, true, Zero(), Zero, IsPercent};
}
ListField Year(const char* name, const char* caption) {
  // An emptied cell is accepted. Otherwise the value must be numeric and lie from 1930 to 2100,
  // both included: 1929 and 2101 are refused.
  return {name, caption, ui::ColumnKind::Number, true, 60, true, Zero(), ThisYear, [](const ui::Value& v) {
            if (std::holds_alternative<std::monostate>(v)) return true;
            const long long year = ui::ValueToInt(v);
            return ui::IsNumeric(v) && year >= 1930 && year <= 2100;
          }};
}

// Trims first, so a cell holding just blanks counts as empty.
bool HasText(const ui::Value& v) { return !TrimmedText(v).empty(); }

const std::vector<std::string> kDominios{"Poco", "Regular", "Muy Bueno", "Excelente"};

// The row test needs both a type and an institution; its indexes follow the field list, so r[0] is
// TipoEscolaridad and r[1] Institucion. The closing name list follows the Select instead, where
// Comprobante comes before PorCienConcluido. Moving a field means checking the indexes, and
// changing the Select means changing the name list with it.
NumberedListSpec EscolaridadSpec() {
  return {"Escolaridad",
          200,
          {Text("TipoEscolaridad", "Tipo", 100), Text("Institucion", "Escuela o Institución", 180),
           Percent("PorCienConcluido", "% Concluido"), Text("Comprobante", "Comprobante", 100),
           Year("FechaINI", "Inicio"), Year("FechaFIN", "Final"), Text("Direccion", "Dirección", 180)},
          [](const std::vector<ui::Value>& r) { return HasText(r[0]) && HasText(r[1]); },
          "Select TipoEscolaridad, Institucion, Comprobante, PorCienConcluido, FechaINI, FechaFIN, Direccion "
          "From Escolaridad Where ClaveEmpleado = :ClaveEmpleado Order By ID",
          {"TipoEscolaridad", "Institucion", "Comprobante", "PorCienConcluido", "FechaINI", "FechaFIN", "Direccion"}};
}

NumberedListSpec HabilidadesSpec() {
  ListField dominio = Text("Dominio", "Dominio ", 90);
  // The comparison is exact, so "Regular" passes and "regular" does not. An emptied cell passes
  // too.
  dominio.accepts = [](const ui::Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return true;
    return std::find(kDominios.begin(), kDominios.end(), ui::ValueText(v)) != kDominios.end();
  };
  return {"Habilidades",
          200,
          {Text("Descripcion", "Descripción", 300), dominio},
          [](const std::vector<ui::Value>& r) { return HasText(r[0]); },
          "Select Descripcion, Dominio From Habilidades Where ClaveEmpleado = :ClaveEmpleado Order By ID",
          {"Descripcion", "Dominio"}};
}

NumberedListSpec IdiomasSpec() {
  // A button cell showing "?" that exists in the grid alone: it appears neither in the Select nor
  // in the name list below.
  ListField select{"SelectIdioma", "Sel.", ui::ColumnKind::Button, false, 40, false, {}, [] {
                     return ui::Value(std::string("?"));
                   }};
  ListField clave{"ClaveIdioma", "Clave", ui::ColumnKind::Number, false, 50, true, Zero(), Zero};
  ListField idioma = Text("Idioma", "Idioma ", 160);
  idioma.editable = false;  // filled only by the picker
  return {"IdiomaEmpleado",
          50,
          {select, clave, idioma, Percent("PorCienHablado", "% Hablado"), Percent("PorCienEscrito", "% Escrito")},
          [](const std::vector<ui::Value>& r) { return ui::ValueToInt(r[1]) > 0 || HasText(r[2]); },
          "Select ClaveIdioma, Idioma, PorCienHablado, PorCienEscrito From IdiomaEmpleado "
          "Where ClaveEmpleado = :ClaveEmpleado Order By ID",
          {"ClaveIdioma", "Idioma", "PorCienHablado", "PorCienEscrito"}};
}

NumberedListSpec SoftwareSpec() {
  return {"SoftwareEmpleado",
          200,
          {Text("Software", "Software ", 200), Percent("PorCienDominio", "% Dominio ")},
          [](const std::vector<ui::Value>& r) { return HasText(r[0]); },
          "Select Software, PorCienDominio From SoftwareEmpleado Where ClaveEmpleado = :ClaveEmpleado Order By ID",
          {"Software", "PorCienDominio"}};
}

}  // namespace

// Builds the tabs, gives each list its own group box and then keeps plain pointers to the grids,
// which are valid as long as the lists are. Inicia comes last because the page's overrides
// dereference all four lists.
TfrmEscolaridad::TfrmEscolaridad(MainState& state) : PersonnelPage(state, kEscolaridadInfo) {
  ui::TabSheet* estudios = AddTab("tsEscolaridad", "Escolaridad");
  escolaridad = std::make_unique<NumberedList>(*estudios->Add<ui::GroupBox>("gbEscolaridad", "Escolaridad"),
                                               "gcEscolaridad", EscolaridadSpec());
  habilidades = std::make_unique<NumberedList>(
      *estudios->Add<ui::GroupBox>("gbHabilidades", "Habilidades y Conocimiento Autodidacta"), "gcHabilidades",
      HabilidadesSpec());
  ui::TabSheet* idiomasYSoftware = AddTab("tsIdiomasYSoftware", "Idiomas y Software");
  idiomas = std::make_unique<NumberedList>(*idiomasYSoftware->Add<ui::GroupBox>("gbIdiomas", "Idiomas"), "gcIdiomas",
                                           IdiomasSpec());
  software = std::make_unique<NumberedList>(
      *idiomasYSoftware->Add<ui::GroupBox>("gbSoftware", "Manejo de Software"), "gcSoftware", SoftwareSpec());
  // Picks the group boxes by position, so they must remain the first two children of their tabs.
  for (ui::Control* group : {estudios->Children()[0].get(), estudios->Children()[1].get(),
                             idiomasYSoftware->Children()[0].get(), idiomasYSoftware->Children()[1].get()})
    group->SetStretch(true);
  gcEscolaridad = escolaridad->grid;
  gcHabilidades = habilidades->grid;
  gcIdiomas = idiomas->grid;
  gcSoftware = software->grid;
  gcIdiomas->OnCellButtonClick = [this](int row, int) { SeleccionaIdioma(row); };
  // Index 1 counts from zero, so a double click turns to the second page.
  OnDblClick = [this] { pcPaginas->SetActivePageIndex(1); };
  Inicia();
}

void TfrmEscolaridad::Nuevo() {
  for (NumberedList* list : {escolaridad.get(), habilidades.get(), idiomas.get(), software.get()}) list->Nuevo();
}

// The session and the key come from the caller, and no commit is made here; the same holds for
// GuardaPagina.
void TfrmEscolaridad::CargaPagina(soci::session& db, int clave) {
  for (NumberedList* list : {escolaridad.get(), habilidades.get(), idiomas.get(), software.get()})
    list->Load(db, clave);
}

void TfrmEscolaridad::GuardaPagina(soci::session& db, int clave) {
  for (NumberedList* list : {escolaridad.get(), habilidades.get(), idiomas.get(), software.get()})
    list->Save(db, clave);
}

void TfrmEscolaridad::SeleccionaIdioma(int row) {
  // The focus must move before the picker opens, because WriteCurrentRow finds its target through
  // the focused row and is given no row number.
  gcIdiomas->SetFocusedRow(row);
  OpenPicker(NewCataloguePicker(State(), "TfrmSeleccionarIdiomas"), kEscolaridadInfo.opcion, *this);
}

void TfrmEscolaridad::WriteCurrentRow(int clave, const std::string& descripcion) {
  const int row = gcIdiomas->FocusedRow();
  // Without a focused row there is nothing to write to, and the choice is dropped.
  if (row < 0) return;
  // The cell value is a variant whose integers are held as long long, as Zero() shows, hence the
  // cast from int.
  idiomas->SetCell(row, "ClaveIdioma", static_cast<long long>(clave));
  idiomas->SetCell(row, "Idioma", descripcion);
}

// The string is static because the function returns a pointer into it; a local one would be gone
// by the time the caller read it. The dataset names and bracketed fields must match those
// DatosReporte supplies. Heading and row texts share their x positions, so a column has to be
// moved in both bands.
const char* TfrmEscolaridad::DisenoOriginal() const {
  static const std::string design = DisenoDatosGenerales("Escolaridad") + R"(band dataheader height=30 newpage=yes
  text x=0 y=0 w=150 h=6 size=12 bold=yes value="[Empresa]"
  text x=0 y=7 w=150 h=5 value="Marvek 3.0"
  text x=0 y=13 w=150 h=7 size=14 bold=yes value="Escolaridad"
  text x=0 y=22 w=195 h=5 bold=yes value="Escolaridad"
  text x=0 y=27 w=30 h=3 size=6 bold=yes value="Tipo"
  text x=30 y=27 w=55 h=3 size=6 bold=yes value="Escuela o Institución"
  text x=85 y=27 w=40 h=3 size=6 bold=yes value="Comprobante"
  text x=125 y=27 w=20 h=3 size=6 bold=yes value="Inicio"
  text x=145 y=27 w=20 h=3 size=6 bold=yes value="Final"
  text x=165 y=27 w=30 h=3 size=6 bold=yes value="% Concluido"
band masterdata dataset=frxDBDatasetEscolaridad height=5
  text x=0 y=0 w=30 h=5 size=7 value="[TipoEscolaridad]"
  text x=30 y=0 w=55 h=5 size=7 value="[Institucion]"
  text x=85 y=0 w=40 h=5 size=7 value="[Comprobante]"
  text x=125 y=0 w=20 h=5 size=7 value="[FechaINI]"
  text x=145 y=0 w=20 h=5 size=7 value="[FechaFIN]"
  text x=165 y=0 w=30 h=5 size=7 value="[FormatNumber(PorCienConcluido, '0')] %"
band dataheader height=10
  text x=0 y=2 w=195 h=5 bold=yes value="Habilidades y Conocimiento Autodidacta"
  text x=0 y=7 w=120 h=3 size=6 bold=yes value="Descripción"
  text x=120 y=7 w=40 h=3 size=6 bold=yes value="Dominio"
band masterdata dataset=frxDBDatasetHabilidades height=5
  text x=0 y=0 w=120 h=5 size=7 value="[Descripcion]"
  text x=120 y=0 w=40 h=5 size=7 value="[Dominio]"
band dataheader height=10
  text x=0 y=2 w=195 h=5 bold=yes value="Idiomas"
  text x=0 y=7 w=80 h=3 size=6 bold=yes value="Idioma"
  text x=80 y=7 w=30 h=3 size=6 bold=yes value="% Hablado"
  text x=110 y=7 w=30 h=3 size=6 bold=yes value="% Escrito"
band masterdata dataset=frxDBDatasetIdiomaEmpleado height=5
  text x=0 y=0 w=80 h=5 size=7 value="[Idioma]"
  text x=80 y=0 w=30 h=5 size=7 value="[FormatNumber(PorCienHablado, '0')] %"
  text x=110 y=0 w=30 h=5 size=7 value="[FormatNumber(PorCienEscrito, '0')] %"
band dataheader height=10
  text x=0 y=2 w=195 h=5 bold=yes value="Manejo de Software"
  text x=0 y=7 w=80 h=3 size=6 bold=yes value="Software"
  text x=80 y=7 w=30 h=3 size=6 bold=yes value="% Dominio"
band masterdata dataset=frxDBDatasetSoftwareEmpleado height=5
  text x=0 y=0 w=80 h=5 size=7 value="[Software]"
  text x=80 y=0 w=30 h=5 size=7 value="[FormatNumber(PorCienDominio, '0')] %"
)";
  return design.c_str();
}

// Supplies the datasets that the design's masterdata bands name. Direccion and ClaveIdioma are
// supplied although the design above does not print them, so a changed design can use them without
// new code.
void TfrmEscolaridad::DatosReporte(int clave, report::ReportData& data) {
  struct ListReport {
    const char* dataset;
    const char* table;
    std::vector<const char*> columns;
    const char* module;
  };
  const ListReport lists[] = {
      {"frxDBDatasetEscolaridad", "Escolaridad",
       {"ID", "TipoEscolaridad", "Institucion", "Comprobante", "PorCienConcluido", "FechaINI", "FechaFIN", "Direccion"},
       "Escolaridad"},
      {"frxDBDatasetHabilidades", "Habilidades", {"ID", "Descripcion", "Dominio"}, "Habilidades"},
      {"frxDBDatasetIdiomaEmpleado", "IdiomaEmpleado",
       {"ID", "ClaveIdioma", "Idioma", "PorCienHablado", "PorCienEscrito"}, "Idioma Empleado"},
      {"frxDBDatasetSoftwareEmpleado", "SoftwareEmpleado", {"ID", "Software", "PorCienDominio"}, "Software Empleado"}};
  for (const ListReport& list : lists) {
    std::vector<ReportColumn> columns;
    // The same text serves for both parts of the pair, so the report knows a field by its database
    // name.
    for (const char* c : list.columns) columns.emplace_back(c, c);
    // The table name is joined into the SQL and comes from the constants above, while the employee
    // key is passed separately for the :ClaveEmpleado parameter.
    AgregaConjunto(data, list.dataset, columns,
                   std::string("From ") + list.table + " Where ClaveEmpleado = :ClaveEmpleado Order By ID", clave,
                   list.module);
  }
}

}  // namespace marvek::employees

/*
 * Serves a family of single-catalogue pickers with one form class driven by a table of
 * definitions. A picker is found by class name, builds its grid from the definition and loads it
 * with a query assembled from the same entry; a double click turns the focused row into a key and
 * text and passes them to the contract. The contract's chain pairs an option name with the opener
 * interface to call, and the reply decides whether the window closes. Definitions live in one
 * static table that the open pickers refer to, so it must not change while they exist.
 */
#include "CataloguePickers.h"

#include <stdexcept>

#include "Bitacora.h"
#include "CatalogueColours.h"
#include "IncidenceTypes.h"
#include "ListColumns.h"
#include "MainState.h"
#include "Scope.h"
#include "SqlCommand.h"

namespace marvek::employees {

// Sits in the namespace of CatalogueChoice, so an unqualified call from a template finds it by
// argument-dependent lookup; inside the unnamed namespace below it would not be found that way.
inline int KeyOf(const CatalogueChoice& choice) { return choice.clave; }

// One picker as data. The texts fixedCondition and scopeColumn may be empty but fixedCondition
// must not be null, since OpenData reads its first character; readModule and readMessage may be
// null and then fall back to the caption and logWord.
struct CataloguePickerDefinition {
  enum class Extra { None, Continents, Incidences };
  const char* className;
  const char* caption;
  const char* grid;
  const char* from;
  std::vector<ListColumn> columns;  // the first holds the key, the second the description
  const char* fixedCondition;         // always applied; may be empty
  const char* scopeColumn;            // the column restricted by the operator's scope; may be empty
  // Points at the member of OperatorScope that holds the restriction; null means this catalogue
  // has none. When it is set, scopeColumn must name a column.
  int OperatorScope::*scope;
  const char* orderBy;
  bool belowButton;
  const char* logWord;
  const char* readModule;   // the read-failure line's module and message, when they differ
  const char* readMessage;  // from the caption and "Error al leer la tabla " + log word
  Extra extra;
  PickerContract<CatalogueChoice>::Chain chain;
};

namespace {

using Chain = PickerContract<CatalogueChoice>::Chain;
using Extra = CataloguePickerDefinition::Extra;

// Entry for openers that need only the key. The interface type is deduced from the member pointer,
// so one helper covers departments, countries, languages and the rest.
template <class I>
ChainEntry<CatalogueChoice> Trae(const char* opcion, bool (I::*lookup)(int)) {
  return Calls<CatalogueChoice>(opcion, lookup);
}

// Writes key and description into the opener's current data row.
ChainEntry<CatalogueChoice> WritesRow(const char* opcion) {
  return Entry<CatalogueRowOpener, CatalogueChoice>(opcion, [](CatalogueRowOpener& o, const CatalogueChoice& c) {
    o.WriteCurrentRow(c.clave, c.descripcion);
    return Reply::Accepted;
  });
}

// The same, refusing a key the rows already hold and staying open for another.
ChainEntry<CatalogueChoice> WritesRowOnce(const char* opcion, std::string repeated) {
  return Entry<CatalogueRowOpener, CatalogueChoice>(
      opcion, [repeated](CatalogueRowOpener& o, const CatalogueChoice& c) {
        // The check comes before the write, so a repeated key leaves the current row as it was and
        // the operator can pick again in the same window.
        if (o.SeRepite(c.clave)) {
          ui::ShowMessage(repeated);
          return Reply::StayOpen;
        }
        o.WriteCurrentRow(c.clave, c.descripcion);
        return Reply::Accepted;
      });
}

// Written out because the parent department goes to an interface of its own, while the other
// options share TraeDepartamento.
Chain DepartamentoChain() {
  return {Trae("Expedientes", &TraeDepartamentoOpener::TraeDepartamento),
          Trae("HerramientasEmpleados", &TraeDepartamentoOpener::TraeDepartamento),
          Trae("FiltrarEmpleados", &TraeDepartamentoOpener::TraeDepartamento),
          Trae("DepartamentoPadre", &TraeDepartamentoPadreOpener::TraeDepartamentoPadre),
          Trae("Estadisticas", &TraeDepartamentoOpener::TraeDepartamento),
          Trae("UsuariosSistema", &TraeDepartamentoOpener::TraeDepartamento)};
}

// Chain shared by positions, branches and cost centres. With statistics it has five entries,
// without them four; UsuariosSistema is last in both.
template <class I>
Chain PlainLocationChain(bool (I::*lookup)(int), bool withStatistics) {
  Chain chain = {Trae("Expedientes", lookup), Trae("HerramientasEmpleados", lookup), Trae("FiltrarEmpleados", lookup)};
  if (withStatistics) chain.push_back(Trae("Estadisticas", lookup));
  chain.push_back(Trae("UsuariosSistema", lookup));
  return chain;
}

ChainEntry<CatalogueChoice> GuardaIncidenciaEnTarjeta() {
  return Entry<GuardarIncidenciaOpener, CatalogueChoice>(
      "TarjetaDeAsistencia", [](GuardarIncidenciaOpener& o, const CatalogueChoice& c) {
        // Saves first and loads only after that succeeded, so a refused save never shows the
        // incidence on the card. The reply then follows the result of the load.
        if (!o.GuardarIncidencia(c.clave, "A")) return Reply::Refused;
        return ReplyOf(o.TraeIncidencia(c.clave));
      });
}

// Columns for the plain catalogues: the key comes first and the text second, the order in which
// gcListaDblClick reads them.
std::vector<ListColumn> KeyAndText(const char* key, const char* text, const char* caption) {
  return {{key, "Clave"}, {text, caption}};
}

const std::vector<CataloguePickerDefinition>& Family() {
  // Built on the first call and kept until the program ends, which lets pickers hold references to
  // its entries. The entries are positional, so a new field in the struct has to be placed in each
  // of them.
  static const std::vector<CataloguePickerDefinition> family = {
      {"TfrmSeleccionarDepartamentos", "Seleccionar Departamentos", "gcDepartamentos", "Departamentos",
       KeyAndText("ClaveDepartamento", "DescripcionDepartamento", "Descripción"), "", "ClaveDepartamento",
       &OperatorScope::departamento, "ClaveDepartamento", true, "Departamentos", nullptr, nullptr, Extra::None,
       DepartamentoChain()},
      {"TfrmSeleccionarPuestos", "Seleccionar Puestos", "gcPuestos", "Puestos",
       KeyAndText("ClavePuesto", "DescripcionPuesto", "Descripción"), "", "ClavePuesto", &OperatorScope::puesto,
       "ClavePuesto", true, "Puestos", nullptr, nullptr, Extra::None,
       PlainLocationChain(&TraePuestoOpener::TraePuesto, true)},
      {"TfrmSeleccionarSucursales", "Seleccionar Sucursales", "gcSucursales", "Sucursales",
       KeyAndText("ClaveSucursal", "DescripcionSucursal", "Descripción"), "", "ClaveSucursal",
       &OperatorScope::sucursal, "ClaveSucursal", true, "Sucursales", nullptr, nullptr, Extra::None,
       PlainLocationChain(&TraeSucursalOpener::TraeSucursal, true)},
      {"TfrmSeleccionarCentrosDeCosto", "Seleccionar Centros de Costo", "gcCentrosDeCosto", "CentrosDeCosto",
       KeyAndText("ClaveCentroDeCosto", "DescripcionCentroDeCosto", "Descripción"), "", "ClaveCentroDeCosto",
       &OperatorScope::centroDeCosto, "ClaveCentroDeCosto", true, "Centros de Costo", nullptr, nullptr,
       Extra::None, PlainLocationChain(&TraeCentroDeCostoOpener::TraeCentroDeCosto, false)},
      {"TfrmSeleccionarEstados", "Seleccionar Estados", "gcEstados", "Estados",
       {{"ClaveEstado", "Clave"}, {"Estado", "Estado"}, {"EstadoAbreviado", "EA"}}, "", "", nullptr, "ClaveEstado",
       true, "Estados", nullptr, nullptr, Extra::None,
       {Trae("Expedientes", &TraeEstadoOpener::TraeEstado), Trae("Empresa", &TraeEstadoOpener::TraeEstado),
        Trae("DatosPersonales", &TraeEstadoOpener::TraeEstado)}},
      {"TfrmSeleccionarPaises", "Seleccionar Paises", "gcPaises",
       "Paises Left Outer Join Continentes On Paises.ClaveContinente = Continentes.ClaveContinente",
       {{"Paises.ClavePais", "Clave"}, {"Continente", "Continente"}, {"Pais", "Pais"}}, "", "", nullptr,
       "Paises.ClaveContinente, Pais", false, "Paises", nullptr, nullptr, Extra::Continents,
       {Trae("DatosPersonales", &TraePaisOpener::TraePais)}},
      {"TfrmSeleccionarNacionalidades", "Seleccionar Nacionalidades", "gcNacionalidades", "Nacionalidades",
       {{"ClaveNacionalidad", "Clave"}, {"Nacionalidad", "Nacionalidad"}, {"NacCorta", "NA"}}, "", "", nullptr,
       "Nacionalidad", false, "Nacionalidades", nullptr, nullptr, Extra::None,
       {Trae("DatosPersonalesNacionalidad1", &TraeNacionalidadesOpener::TraeNacionalidad1),
        Trae("DatosPersonalesNacionalidad2", &TraeNacionalidadesOpener::TraeNacionalidad2)}},
      {"TfrmSeleccionarIdiomas", "Seleccionar Idiomas", "gcIdiomas", "Idiomas",
       KeyAndText("ClaveIdioma", "Idioma", "Idioma"), "", "", nullptr, "ClaveIdioma", false, "Idiomas", nullptr,
       nullptr, Extra::None,
       {Trae("DatosPersonales", &TraeIdiomasOpener::TraeIdioma),
        Trae("DatosPersonalesLenguaMaterna", &TraeIdiomasOpener::TraeIdiomaLenguaMaterna),
        WritesRow("Escolaridad")}},
      {"TfrmSeleccionarDeportes", "Seleccionar Deportes", "gcDeportes", "Deportes",
       KeyAndText("ClaveDeporte", "Deporte", "Deporte"), "", "", nullptr, "ClaveDeporte", false, "Deportes", nullptr,
       nullptr, Extra::None, {WritesRowOnce("DatosPersonales", "Este Deporte ya esta incluido")}},
      {"TfrmSeleccionarPasatiempos", "Seleccionar Pasatiempos", "gcPasatiempos", "Pasatiempos",
       KeyAndText("ClavePasatiempo", "Pasatiempo", "Pasatiempo"), "", "", nullptr, "ClavePasatiempo", false,
       "Pasatiempos", nullptr, nullptr, Extra::None,
       {WritesRowOnce("DatosPersonales", "Este Pasatiempo ya esta incluido")}},
      {"TfrmSeleccionarReligiones", "Seleccionar Religiones", "gcReligiones", "Religiones",
       KeyAndText("ClaveReligion", "Religion", "Religion"), "", "", nullptr, "Religion", false, "Religiones",
       nullptr, nullptr, Extra::None, {Trae("DatosPersonales", &TraeReligionOpener::TraeReligion)}},
      {"TfrmSeleccionarIncidencias", "Seleccionar Incidencias", "gcIncidencias", "CatalogoIncidencias",
       WithHiddenColours({{"ClaveIncidencia", "Clave Incidencia"},
        {"DescripcionIncidenciaCorta", "Descripción Corta"},
        {"DescripcionIncidencia", "Descripción Incidencia"},
        {"Tipo", "Tipo"},
        {"Fecha", "Fecha Modificación"},
        {"ConGoceDeSueldo", "¿Con Goce de Sueldo?"}}),
       "ClaveIncidencia <> 200", "", nullptr, "ClaveIncidencia", true, "Incidencias", "Seleccionar Incidencias",
       "Error al leer la tabla", Extra::Incidences,
       {Trae("AplicarIncidencias", &TraeIncidenciaOpener::TraeIncidencia), GuardaIncidenciaEnTarjeta()}},
      {"TfrmSeleccionarTipoDocumento", "Seleccionar Tipo de Documento", "gcTipoDocumento", "TipoDocumento",
       KeyAndText("ClaveDocumento", "Descripcion", "Descripción"), "", "", nullptr, "ClaveDocumento", false,
       "TipoDocumento", "Seleccionar Tipo Documento", "Error al leer la tabla TipoDocumento", Extra::None,
       {WritesRow("Expedientes")}},
  };
  return family;
}

const std::vector<std::string> kContinentes = {"Todos",
                                               "UNIÓN EUROPEA",
                                               "RESTO DE EUROPA",
                                               "AFRICA",
                                               "AMERICA DEL NORTE",
                                               "CENTRO AMERICA Y CARIBE",
                                               "SUDAMERICA",
                                               "ASIA",
                                               "OCEANÍA"};

}  // namespace

const CataloguePickerDefinition& CataloguePickerNamed(const std::string& className) {
  for (const CataloguePickerDefinition& s : Family())
    if (className == s.className) return s;
  // An unknown name is a programming mistake, not an operator's, hence a logic_error in place of
  // an empty result.
  throw std::logic_error("no hay un selector de catálogo " + className);
}

std::vector<std::string> CataloguePickerNames() {
  std::vector<std::string> names;
  for (const CataloguePickerDefinition& s : Family()) names.push_back(s.className);
  return names;
}

// The caller owns the form; the state is held by reference and must outlive it.
std::unique_ptr<CataloguePicker> NewCataloguePicker(MainState& state, const std::string& className) {
  return std::make_unique<CataloguePicker>(state, CataloguePickerNamed(className));
}

// Keeps a reference to the definition, so pass an entry that outlives the form, as those from
// CataloguePickerNamed do. Only the countries get the filter row; for the others cbContinentes and
// btnRefresh stay null.
CataloguePicker::CataloguePicker(MainState& state, const CataloguePickerDefinition& definition)
    : ui::Form(definition.className), state_(state), definition_(definition), contract_(definition.chain) {
  SetCaption(definition.caption);
  SetWidth(520);
  SetHeight(420);
  SetPlacement(definition.belowButton ? ui::Placement::Default : ui::Placement::CentreScreen);
  if (definition.extra == Extra::Continents) {
    ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
    cbContinentes = top->Add<ui::ComboBox>("cbContinentes", kContinentes);
    cbContinentes->SetItemIndex(0);
    btnRefresh = top->Add<ui::Button>("btnRefresh", "Refrescar");
    // Changing the continent alone reloads nothing; this button runs the query again with the new
    // choice.
    btnRefresh->OnClick = [this] { OpenData(); };
  }
  gcLista = Add<ui::Grid>(definition.grid);
  gcLista->SetStretch(true);
  SetListColumns(*gcLista, definition.columns);
  // Needs the hidden colour columns and the caption Descripción Corta, which the incidence entry
  // supplies.
  if (definition.extra == Extra::Incidences)
    gcLista->OnCustomDrawCell = [this](int row, int column, ui::CellStyle& style) {
      PaintShortDescription(*gcLista, row, column, style);
    };
  gcLista->OnDblClick = [this] { gcListaDblClick(); };
  ui::AddPickHint(*this);
  // Loads the list, so it has to follow the creation of the grid and of the continent filter that
  // OpenData reads.
  FormCreate();
}

// Without a connection the window stays empty. A failed load adds a line of its own about opening
// the table, on top of the read error OpenData has recorded.
void CataloguePicker::FormCreate() {
  if (!state_.ConnectDB()) return;
  if (!OpenData()) EscribeBitacora(BitacoraEvento({definition_.caption, std::string("Error al abrir la tabla de ") + definition_.logWord}));
}

// Names of tables and columns come from the definition and are joined as text, while the scope and
// continent values are bound as parameters. Returns false after a failed read, with the list
// emptied.
bool CataloguePicker::OpenData() {
  SqlCommand query("Select ");
  // The columns keep the definition's order, so value i of a row belongs to grid column i. For
  // languages the result is: Select ClaveIdioma, Idioma From Idiomas Where 1 = 1 Order By
  // ClaveIdioma.
  for (std::size_t i = 0; i < definition_.columns.size(); ++i) query << (i ? ", " : "") << definition_.columns[i].column;
  // The condition that holds for all rows lets each optional one below start with And, whichever
  // of them apply.
  query << " From " << definition_.from << " Where 1 = 1";
  if (*definition_.fixedCondition) query << " And " << definition_.fixedCondition;
  if (definition_.scope) {
    // Reads the operator's value through the member pointer. Only a number above 0 restricts: 7 in
    // departamento lists department 7 alone, and 0 lists them all.
    const int restriction = OperatorScope::Of(state_).*definition_.scope;
    if (restriction > 0) {
      query << " And " << definition_.scopeColumn << " = :Restriccion";
      query.Bind("Restriccion", restriction);
    }
  }
  // The pointer is tested first because only the countries picker has this control.
  if (cbContinentes && cbContinentes->ItemIndex() > 0) {
    query << " And Paises.ClaveContinente = :ClaveContinente";
    query.Bind("ClaveContinente", cbContinentes->ItemIndex());
  }
  query << " Order By " << definition_.orderBy;
  try {
    LoadRows(query.Rows(state_.Session()));
    return true;
  } catch (const std::exception& e) {
    // Rows from an earlier load are dropped, so a failed refresh can't leave a list that no longer
    // matches the filter.
    gcLista->ClearRows();
    const std::string module = definition_.readModule ? definition_.readModule : definition_.caption;
    const std::string message =
        definition_.readMessage ? definition_.readMessage : std::string("Error al leer la tabla ") + definition_.logWord;
    RegistraError(module, message, e.what());
    return false;
  }
}

void CataloguePicker::LoadRows(const std::vector<std::vector<ui::Value>>& rows) {
  gcLista->ClearRows();
  // Each row is taken by copy, so the texts can be rewritten and the row moved into the grid while
  // the caller's data stays as it was.
  for (std::vector<ui::Value> row : rows) {
    if (definition_.extra == Extra::Incidences) {
      // Indexes follow the incidence columns: 3 is Tipo and 5 is ConGoceDeSueldo. Moving a column
      // in the definition means changing them here too.
      row[3] = TipoIncidenciaTexto(ui::ValueToInt(row[3]));
      // Zero reads No and any other number Si.
      row[5] = std::string(ui::ValueToInt(row[5]) == 0 ? "No" : "Si");
    }
    gcLista->AddRow(std::move(row));
  }
  // An empty result has no row to focus; otherwise the first one starts focused.
  if (gcLista->RowCount() > 0) gcLista->SetFocusedRow(0);
  gcLista->FitColumns();
}

// Does nothing when no row is focused, as in an empty list.
void CataloguePicker::gcListaDblClick() {
  const int row = gcLista->FocusedRow();
  if (row < 0) return;
  // Takes cells 0 and 1, whatever their captions; for incidences the second is the short
  // description.
  CatalogueChoice choice{static_cast<int>(ui::ValueToInt(gcLista->Cell(row, 0))), ui::ValueText(gcLista->Cell(row, 1))};
  // The window stays open when the contract returns false, so the operator can choose another row.
  if (contract_.HandBack(choice)) Close();
}

}  // namespace marvek::employees

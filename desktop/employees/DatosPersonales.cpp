/*
 * Shows, saves and reports an employee's personal data, driven by tables instead of code per
 * field. Columns lists the database columns with their kind, and the constructor, Nuevo,
 * CargaPagina, GuardaPagina and ColumnasReporte walk that list, so a column added there reaches
 * controls, SQL and report data together. References describes the catalogue keys, kFactores the
 * personality groups whose trait answers ActDisc adds up into four sums and bars. Sports and
 * hobbies live in two numbered lists with tables of their own. The order of these tables matters,
 * because several places pair them by position.
 */
#include "DatosPersonales.h"

#include <soci/soci.h>

#include <cstdio>

#include "CataloguePickers.h"
#include "Clock.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReportKeys.h"
#include "SqlCommand.h"

namespace marvek::employees {

const PersonnelPageInfo kDatosPersonalesInfo{"TfrmDatosPersonales", "Datos Personales", "DatosPersonales",
                                             report::kReporteDatosPersonales, 75, "Datos Personales"};

// One catalogue reference: key box, confirmed key and name.
struct TfrmDatosPersonales::Reference {
  // A pointer to member lets one table row name the group it belongs to, so the same code serves
  // the seven references through this->*(r.group).
  ConfirmedKeyGroup TfrmDatosPersonales::*group;
  const char* column;  // saved
  // Shown in the box when no key is stored, but not saved: Key reads the label, which stays
  // without a key until a look-up confirms one.
  int defaultKey;
  const char* table;
  const char* keyColumn;
  const char* nameColumn;
  const char* loadedName;  // the joined name's column of the load
  const char* zeroMessage;
  const char* prefix;
  const char* caption;
  const char* box;
  const char* button;
  const char* hint;
  const char* keyLabel;
  const char* nameLabel;
  const char* picker;
  const char* opcion;
};

namespace {

using Self = TfrmDatosPersonales;

const std::vector<Self::Reference>& References();

// The kind picks the control, how a value is loaded and bound, and how the report selects it. Ref
// is a catalogue key, Code and Trait are stored as the index of a combo box item, and Sum has no
// control because it is computed from the traits.
enum class Kind { Ref, Text, Flag, Code, Number, Time, Trait, Sum };

struct Column {
  // Serves as column name, placeholder in the save, key in controls_ and ending of the control's
  // name, so it must match the table exactly.
  const char* name;
  Kind kind;
  const char* caption = "";
  // Index into the tabs array of the constructor: 0, 1 or 2.
  int tab = 0;
  // The position of a text is the stored code. Inserting or moving an item would change the
  // meaning of rows already saved.
  std::vector<std::string> items = {};
  int maxLength = 0;
};

// The index is also the score of a trait: Nunca adds 0 and Siempre adds 3 to the sum of its group.
const std::vector<std::string> kFrecuencias{"Nunca", "A veces", "Generalmente", "Siempre"};
const std::vector<std::string> kGrados{"Excelente", "Bueno", "Regular", "Malo", "Pésimo"};

// Each pair is the column name and its caption. The same table feeds the check boxes and the grid
// of the printed page.
const char* const kTransportes[][2] = {
    {"Metro", "Metro"},       {"Automovil", "Automóvil"}, {"Bicicleta", "Bicicleta"},    {"Metrobus", "Metrobus"},
    {"Motocicleta", "Motocicleta"}, {"Caminando", "Caminando"}, {"Taxi", "Taxi"},         {"Autobus", "Autobús"},
    {"Pesero", "Pesero"},     {"TrenLigero", "Tren Ligero"}, {"Tranvia", "Tranvía"},     {"Tren", "Tren"},
    {"Lancha", "Lancha"},     {"Moto", "Moto"},           {"Barco", "Barco"},            {"Teleferico", "Teleférico"},
    {"TransporteOtro", "Otro"}};

// The profile: four groups of six traits, each with its caption and bar colour.
struct Factor {
  // Both the column that stores the total and the ending of the names of the group box and the bar
  // row.
  const char* sum;
  const char* group;
  const char* bar;
  ui::Colour colour;
  // Column name and caption of each trait. The name must also be in Columns as a Trait, since that
  // is where its answer is collected.
  const char* traits[6][2];
};

// The order of the groups is shared: PerfilDISC returns its sums in it, ActDisc and GuardaPagina
// assign them by it, and the printed bars take their colours by it. Moving a group here means
// changing those places too.
const Factor kFactores[] = {
    {"Dominancia", "Dominancia (el dominante)", "lblDominancia", {255, 0, 0},
     {{"Decidido", "Decidido"}, {"Directo", "Directo"}, {"Energetico", "Energético"},
      {"Independiente", "Independiente"}, {"Rapido", "Rápido"}, {"Exigente", "Exigente"}}},
    {"Influencia", "Influencia (el influyente)", "lblInfluencia", {0, 0, 255},
     {{"Efusivo", "Efusivo"}, {"Demostrativo", "Demostrativo"}, {"Entusiasta", "Entusiasta"},
      {"Sociable", "Sociable"}, {"Comunicativo", "Comunicativo"}, {"Inspirador", "Inspirador"}}},
    {"Cumplimiento", "Cumplimiento (el correcto)", "lblCumplimiento", {255, 255, 0},
     {{"Preciso", "Preciso"}, {"Analitico", "Analítico"}, {"Reservado", "Reservado"}, {"Reflexivo", "Reflexivo"},
      {"Formal", "Formal"}, {"Prudente", "Prudente"}}},
    {"Estabilidad", "Estabilidad (el sensato)", "lblEstabilidad", {0, 160, 0},
     {{"Atento", "Atento"}, {"Paciente", "Paciente"}, {"Ecuanime", "Ecuánime"}, {"Discreto", "Discreto"},
      {"Cooperativo", "Cooperativo"}, {"Fiable", "Fiable"}}},
};

// The columns of DatosPersonales after the key and the last change, in the order of the table.
const std::vector<Column>& Columns() {
  // Built once and kept for the life of the program, so references into the list stay valid.
  static const std::vector<Column> columns = [] {
    // CargaPagina selects the columns in this order and reads the row by counting along, so both
    // must come from this one list.
    std::vector<Column> c = {
        {"ClavePaisNacimiento", Kind::Ref},
        {"ClaveEstadoNacimiento", Kind::Ref},
        {"EstadoNacimiento", Kind::Text, "", 0, {}, 40},
        {"MunicipioNacimiento", Kind::Text, "Del. o Municipio: ", 0, {}, 80},
        {"ClaveNacionalidad1", Kind::Ref},
        {"ClaveNacionalidad2", Kind::Ref},
        {"ClaveIdioma", Kind::Ref},
        {"ClaveIdiomaLenguaMaterna", Kind::Ref},
        {"GrupoEtnico", Kind::Text, "Grupo Étnico: ", 0, {}, 40},
        {"ParaViajar", Kind::Flag, "Disponibilidad para viajar", 0},
        {"CambiarDomicilio", Kind::Flag, "Disponibilidad para cambiar de domicilio", 0},
        {"TrabajarDiasNoHabiles", Kind::Flag, "Disponibilidad para trabajar en días no hábiles", 0},
        {"EstadoCivil", Kind::Code, "Estado Civil: ", 0,
         {"Soltero", "Casado", "Unión Libre", "Divorciado", "Viudo", "Concubinato", "Amasiato", "Otro"}},
        {"NumDependientes", Kind::Number, "Número de Dependientes: ", 0},
        {"ClaveReligion", Kind::Ref},
    };
    // Automovil here is a means of transport; owning a car is the separate column PoseeAutomovil.
    for (const auto& t : kTransportes) c.push_back({t[0], Kind::Flag, t[1], 1});
    for (const auto& s : {std::pair{"PantalonFalda", "Pantalón o Falda: "}, std::pair{"CamisaBlusa", "Camisa o Blusa: "},
                          std::pair{"Zapatos", "Zapatos: "}, std::pair{"CascoSombrero", "Casco o Sombrero: "},
                          std::pair{"TallaOtro", "Otro: "}})
      c.push_back({s.first, Kind::Text, s.second, 1, {}, 20});
    c.push_back({"CasaTrabajo", Kind::Time, "De su casa al trabajo: ", 1});
    c.push_back({"TrabajoCasa", Kind::Time, "Del trabajo a su casa: ", 1});
    // Codes start at 0, so Propia is stored as 0 and Otra as 4. The last text also prints for a
    // code beyond the list, which matters when an item is appended.
    c.push_back({"TipoVivienda", Kind::Code, "Tipo de Vivienda: ", 1,
                 {"Propia", "Rentada", "De mis padres", "Prestrada", "Otra"}});
    c.push_back({"PoseeAutomovil", Kind::Flag, "Posee Automóvil", 1});
    c.push_back({"MarcaModelo", Kind::Text, "Marca y Modelo: ", 1, {}, 60});
    c.push_back({"TipoLicencia", Kind::Code, "Tipo de Licencia: ", 1,
                 {"Sin Licencia", "A Automovilista y motociclista", "B Taxi", "C Pasajeros", "D Carga", "E Emergencia",
                  "A (Federal) Pasaje y exclusivo de Turismo",
                  "B (Federal) Carga en sus diferentes modalidades, excepto los materiales y residuos peligrosos",
                  "C (Federal) Carga de dos o tres ejes (Torton o Rabón)", "D (Federal) Chofer-Guía de turista",
                  "E (Federal) Carga de materiales y residuos peligrosos",
                  "F (Federal) De y hacia los puertos marítimos y aeropuertos federales", "Otra"}});
    c.push_back({"AseoPersonal", Kind::Code, "Aseo Personal: ", 2, kGrados});
    c.push_back({"AparienciaPersonal", Kind::Code, "Apariencia Personal: ", 2, kGrados});
    // This sequence differs from the one in kFactores, which does no harm because PerfilDISC finds
    // each trait by name.
    for (const char* t : {"Decidido", "Energetico", "Rapido", "Directo", "Independiente", "Exigente", "Efusivo",
                          "Entusiasta", "Comunicativo", "Demostrativo", "Sociable", "Inspirador", "Preciso",
                          "Reservado", "Formal", "Analitico", "Reflexivo", "Prudente", "Atento", "Ecuanime",
                          "Cooperativo", "Paciente", "Discreto", "Fiable"})
      c.push_back({t, Kind::Trait, "", 2, kFrecuencias});
    // The sums are added in the order of kFactores; GuardaPagina hands out its four totals by
    // counting the Sum columns as they come.
    for (const Factor& f : kFactores) c.push_back({f.sum, Kind::Sum});
    return c;
  }();
  return columns;
}

// Seconds are written as zero, so 7 hours 5 minutes becomes 07:05:00. TimeOf reads that form back.
std::string HoraMinuto(const ui::Time& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:00", t.hour, t.minute);
  return text;
}

// Accepts a date with time, a plain time or a text, and drops the seconds. A null or an unreadable
// value gives the default time instead of an error.
ui::Time TimeOf(const ui::Value& v) {
  if (const auto* m = std::get_if<ui::Moment>(&v)) return {m->time.hour, m->time.minute, 0};
  if (const auto* t = std::get_if<ui::Time>(&v)) return {t->hour, t->minute, 0};
  if (const auto* s = std::get_if<std::string>(&v)) {
    int h = 0, m = 0;
    // Both numbers must be found: 07:05:00 gives 7 and 5 and the rest is ignored, while a text
    // without a colon falls through to the default.
    if (std::sscanf(s->c_str(), "%d:%d", &h, &m) == 2) return {h, m, 0};
  }
  return {};
}

// Describes the sports or the hobbies list, which differ only in their names. The row has three
// fields in fixed order: button, key and description.
NumberedListSpec ListSpec(const char* table, const char* select, const char* key, const char* name,
                          const char* catalogue, const char* alias) {
  ListField button{select, "Sel. ", ui::ColumnKind::Button, false, 40, false, {}, [] {
                     return ui::Value(std::string("?"));
                   }};
  ListField clave{key, "Clave", ui::ColumnKind::Number, false, 50, true, ui::Value(0LL), [] {
                    return ui::Value(0LL);
                  }};
  ListField descripcion{name, "Descripción", ui::ColumnKind::Text, false, 200, false, {}, [] {
                          return ui::Value(std::string());
                        }};
  NumberedListSpec layout;
  layout.table = table;
  layout.rows = 20;
  layout.fields = {button, clave, descripcion};
  // Field 1 is the key, so a row counts as filled once its key is above 0; a description alone
  // does not make it so.
  layout.filled = [](const std::vector<ui::Value>& row) { return ui::ValueToInt(row[1]) > 0; };
  // For sports this gives Select DE.ClaveDeporte, C.Deporte From DeportesEmpleado DE, joined to
  // Deportes as C. The outer join keeps a row whose catalogue entry is gone, and the order by ID
  // keeps the employee's own sequence.
  layout.loadSql = std::string("Select ") + alias + "." + key + ", C." + name + " From " + table + " " + alias +
                 " Left Outer Join " + catalogue + " C ON (" + alias + "." + key + " = C." + key + ") Where " + alias +
                 ".ClaveEmpleado = :ClaveEmpleado Order By " + alias + ".ID;";
  // These names follow the order of the two selected columns.
  layout.loaded = {key, name};
  return layout;
}

}  // namespace

// Adds the answers of each group, so a group of six traits runs from 0 to 18. Six answers of
// Siempre give 18; two of A veces and one of Generalmente, with the rest Nunca, give 1 + 1 + 2 =
// 4.
std::array<int, 4> PerfilDISC(const std::map<std::string, int>& traits) {
  std::array<int, 4> sums{};
  for (std::size_t f = 0; f < 4; ++f)
    for (const auto& trait : kFactores[f].traits) {
      // A trait missing from the map adds nothing, the same as an answer of Nunca.
      auto it = traits.find(trait[0]);
      if (it != traits.end()) sums[f] += it->second;
    }
  return sums;
}

namespace {

// Positions are part of the contract: TraePais to TraeReligion use indexes 0 to 6, index 1 gets
// the special treatment of the state, and loadedNames in CargaPagina runs parallel. The vector is
// static, so handlers may keep references to its elements and code may compare their addresses.
const std::vector<Self::Reference>& References() {
  static const std::vector<Self::Reference> refs = {
      {&Self::pais, "ClavePaisNacimiento", 303, "Paises", "ClavePais", "Pais", "Pais",
       "La clave del pais no puede ser cero", "La clave del pais ", "País de Nacimiento: ", "edClavePais",
       "btnSeleccionarPaises", "Seleccionar País", "lblClavePais", "lblPais", "TfrmSeleccionarPaises",
       "DatosPersonales"},
      {&Self::estado, "ClaveEstadoNacimiento", 9, "Estados", "ClaveEstado", "Estado", "",
       "La clave del estado no puede ser cero", "La clave del estado ", "Estado de Nacimiento: ", "edClaveEstado",
       "btnSeleccionaEstado", "Seleccionar Estado", "lblClaveEstado", "lblNombreEstado", "TfrmSeleccionarEstados",
       "DatosPersonales"},
      {&Self::nacionalidad1, "ClaveNacionalidad1", 223, "Nacionalidades", "ClaveNacionalidad", "Nacionalidad",
       "Nacionalidad1", "La clave de la nacionalidad no puede ser cero", "La clave de la nacionalidad ",
       "Nacionalidad 1: ", "edClaveNacionalidad1", "btnSeleccionaNacionalidad1", "Seleccionar Nacionalidades",
       "lblClaveNacionalidad1", "lblNacionalidad1", "TfrmSeleccionarNacionalidades", "DatosPersonalesNacionalidad1"},
      {&Self::nacionalidad2, "ClaveNacionalidad2", 223, "Nacionalidades", "ClaveNacionalidad", "Nacionalidad",
       "Nacionalidad2", "La clave de la nacionalidad no puede ser cero", "La clave de la nacionalidad ",
       "Nacionalidad 2: ", "edClaveNacionalidad2", "btnSeleccionaNacionalidad2", "Seleccionar Nacionalidades",
       "lblClaveNacionalidad2", "lblNacionalidad2", "TfrmSeleccionarNacionalidades", "DatosPersonalesNacionalidad2"},
      {&Self::idioma, "ClaveIdioma", 2, "Idiomas", "ClaveIdioma", "Idioma", "Idioma",
       "La clave del idioma no puede ser cero", "La clave del Idioma ", "Idioma: ", "edClaveIdioma",
       "btnSeleccionarIdioma", "Seleccionar Idioma", "lblClaveIdioma", "lblIdioma", "TfrmSeleccionarIdiomas",
       "DatosPersonales"},
      {&Self::lenguaMaterna, "ClaveIdiomaLenguaMaterna", 2, "Idiomas", "ClaveIdioma", "Idioma", "IdiomaLenguaMaterna",
       "La clave del idioma no puede ser cero", "La clave del Idioma ", "Lengua Materna: ",
       "edClaveIdiomaLenguaMaterna", "btnSeleccionarIdiomaLenguaMaterna", "Seleccionar Lengua Materna",
       "lblClaveIdiomaLenguaMaterna", "lblIdiomaLenguaMaterna", "TfrmSeleccionarIdiomas",
       "DatosPersonalesLenguaMaterna"},
      {&Self::religion, "ClaveReligion", 6, "Religiones", "ClaveReligion", "Religion", "Religion",
       "La clave de la Religión no puede ser cero", "La clave de la Religión ", "Religión: ", "edClaveReligion",
       "btnSeleccionarReligiones", "Seleccionar Religiones", "lblClaveReligion", "lblReligion",
       "TfrmSeleccionarReligiones", "DatosPersonales"},
  };
  return refs;
}

// Every Ref column needs an entry in References. A missing one ends in this exception as soon as
// the page loads or saves that column.
const Self::Reference& ReferenceOf(const std::string& column) {
  for (const Self::Reference& r : References())
    if (column == r.column) return r;
  throw std::logic_error("no hay referencia " + column);
}

}  // namespace

TfrmDatosPersonales::TfrmDatosPersonales(MainState& state) : PersonnelPage(state, kDatosPersonalesInfo) {
  state.ConnectDB();
  ui::TabSheet* tabs[] = {AddTab("tsDatosPersonales", "Datos Personales"),
                          AddTab("tsDatosPersonales2", "Datos Personales (continuación...)"),
                          AddTab("tsRasgos", "Rasgos de Personalidad")};
  // The group is assigned to its member first and OnLookup is called afterwards, because the
  // handlers capture the address of the group. Wiring the returned temporary would leave them
  // pointing at a dead object.
  for (const Reference& r : References()) {
    ConfirmedKeyGroup& g = this->*(r.group);
    g = AddConfirmedKeyGroup(*tabs[0], r.caption, r.box, r.button, r.hint, r.keyLabel, r.nameLabel);
    g.OnLookup([this, &r](int k) { return TraeReferencia(r, k); });
    // The captured reference points into the static list of References, so it outlives this loop
    // and the window.
    g.sbSelecciona->OnClick = [this, &r] {
      // The state's picker opens under its button.
      const bool below = &r == &References()[1];
      OpenPicker(NewCataloguePicker(State(), r.picker), r.opcion, *this, below ? (this->*(r.group)).sbSelecciona : nullptr);
    };
    if (&r == &References()[1]) {
      // The state's name is free text: a state of another country is typed in.
      g.lblDescripcion->SetVisible(false);
      // The box takes the place of the hidden description label and is registered as
      // EstadoNacimiento, so it loads and saves like other text columns. TraeReferencia copies a
      // looked up name into it.
      edEstado = g.lblDescripcion->Parent()->Add<ui::Edit>("edEstado");
      edEstado->SetMaxLength(40);
      edEstado->SetStretch(true);
      controls_["EstadoNacimiento"] = edEstado;
    }
  }
  std::map<int, ui::Control*> transport;
  // References already have their rows, traits are built with their groups further down, sums have
  // no control, and the box for EstadoNacimiento exists since the loop above.
  for (const Column& c : Columns()) {
    if (c.kind == Kind::Ref || c.kind == Kind::Sum || c.kind == Kind::Trait || c.name == std::string("EstadoNacimiento"))
      continue;
    ui::Control* parent = tabs[c.tab];
    // The flags of the second tab are means of transport, except PoseeAutomovil, which stays
    // directly on the tab.
    if (c.kind == Kind::Flag && c.tab == 1 && std::string(c.name) != "PoseeAutomovil") {
      auto& group = transport[1];
      // Created at the first transport flag, so the box stands where that flag comes in the order
      // of Columns; later flags find it in the map.
      if (!group) group = tabs[1]->Add<ui::GroupBox>("gbTransporte", "Como se transporta a su trabajo");
      parent = group;
    }
    if (c.kind == Kind::Flag) {
      controls_[c.name] = parent->Add<ui::CheckBox>(std::string("cb") + c.name, c.caption);
      continue;
    }
    ui::Panel* row = parent->Add<ui::Panel>(std::string("pnl") + c.name, ui::Layout::Row);
    row->Add<ui::Label>(std::string("lbl") + c.name + "Titulo", c.caption)->SetWidth(200);
    ui::Control* control = nullptr;
    switch (c.kind) {
      case Kind::Text: {
        auto* edit = row->Add<ui::Edit>(std::string("ed") + c.name);
        edit->SetMaxLength(c.maxLength);
        edit->SetStretch(true);
        control = edit;
        break;
      }
      case Kind::Code: control = row->Add<ui::ComboBox>(std::string("cb") + c.name, c.items); break;
      case Kind::Number: {
        auto* number = row->Add<ui::NumberEdit>(std::string("ed") + c.name);
        number->SetRange(0, 99);
        control = number;
        break;
      }
      // Only Time can arrive here, because the other kinds were handled or skipped before the
      // switch. A new kind would silently get a time box unless it has its own case.
      default: control = row->Add<ui::TimeEdit>(std::string("te") + c.name); break;
    }
    controls_[c.name] = control;
  }
  ui::GroupBox* listas[] = {tabs[0]->Add<ui::GroupBox>("gbDeportes", "Deportes", ui::Layout::Column),
                            tabs[0]->Add<ui::GroupBox>("gbPasatiempos", "Pasatiempos", ui::Layout::Column)};
  deportes = std::make_unique<NumberedList>(
      *listas[0], "gcDeportes",
      ListSpec("DeportesEmpleado", "SelectDeporte", "ClaveDeporte", "Deporte", "Deportes", "DE"));
  pasatiempos = std::make_unique<NumberedList>(
      *listas[1], "gcPasatiempos",
      ListSpec("PasatiemposEmpleado", "SelectPasatiempo", "ClavePasatiempo", "Pasatiempo", "Pasatiempos", "PE"));
  for (NumberedList* list : {deportes.get(), pasatiempos.get()}) list->grid->SetColumnVisible(0, false);
  // The two handlers differ in the list they make active, which is how a picker's answer later
  // finds the right grid.
  deportes->grid->OnCellButtonClick = [this](int row, int) { SeleccionaDeporte(row); };
  pasatiempos->grid->OnCellButtonClick = [this](int row, int) { SeleccionaPasatiempo(row); };
  for (const Factor& f : kFactores) {
    ui::GroupBox* group = tabs[2]->Add<ui::GroupBox>(std::string("gb") + f.sum, f.group, ui::Layout::Row);
    for (const auto& trait : f.traits) {
      ui::Panel* cell = group->Add<ui::Panel>(std::string("pnl") + trait[0]);
      cell->Add<ui::Label>(std::string("lbl") + trait[0], trait[1]);
      auto* box = cell->Add<ui::ComboBox>(std::string("cb") + trait[0], kFrecuencias);
      // ActDisc reads the combo boxes of all traits, so Nuevo and CargaPagina hold it back with
      // cargando_ while they fill them and call it once at the end.
      box->OnChange = [this] {
        if (!cargando_) ActDisc();
      };
      controls_[trait[0]] = box;
    }
  }
  // Pointers to the label members, in the order of kFactores, so that the loop can store each new
  // bar in its own member.
  ui::Label** bars[] = {&lblDominancia, &lblInfluencia, &lblCumplimiento, &lblEstabilidad};
  for (std::size_t f = 0; f < 4; ++f) {
    ui::Panel* row = tabs[2]->Add<ui::Panel>(std::string("pnlBarra") + kFactores[f].sum, ui::Layout::Row);
    row->Add<ui::Label>(std::string("lblTitulo") + kFactores[f].sum, std::string(kFactores[f].sum) + ": ")
        ->SetWidth(110);
    *bars[f] = row->Add<ui::Label>(kFactores[f].bar);
    (*bars[f])->SetBackColour(kFactores[f].colour);
    (*bars[f])->SetHeight(16);
  }
  // Stays last: Nuevo and ActDisc use the controls, both lists and the four bars without testing
  // for null.
  Inicia();
}

// These accessors give null for an unknown name or another type of control, and the loops over
// Columns use the result untested. The control built in the constructor must therefore fit the
// kind of its column.
ui::Edit* TfrmDatosPersonales::Text(const std::string& c) const { return ControlOf<ui::Edit>(controls_, c); }
ui::CheckBox* TfrmDatosPersonales::Flag(const std::string& c) const { return ControlOf<ui::CheckBox>(controls_, c); }
ui::ComboBox* TfrmDatosPersonales::Combo(const std::string& c) const { return ControlOf<ui::ComboBox>(controls_, c); }
ui::NumberEdit* TfrmDatosPersonales::Number(const std::string& c) const { return ControlOf<ui::NumberEdit>(controls_, c); }
ui::TimeEdit* TfrmDatosPersonales::Time(const std::string& c) const { return ControlOf<ui::TimeEdit>(controls_, c); }

ConfirmedKeyGroup& TfrmDatosPersonales::GroupOf(const Reference& r) { return this->*(r.group); }

// Resets the whole page, also when CargaPagina finds no row for the employee. The loading flag is
// up meanwhile, so the bars are computed once, from the final values.
void TfrmDatosPersonales::Nuevo() {
  cargando_ = true;
  bNuevo = true;
  // The boxes show the default keys, but nobody chose them: a save keeps them 0.
  for (const Reference& r : References()) {
    GroupOf(r).Clear();
    GroupOf(r).edClave->SetValue(r.defaultKey);
    // Settle follows SetValue so that a default does not pass for a typed key. With 303 in the
    // country box and an empty label, the group would otherwise be pending and the next save would
    // look it up.
    GroupOf(r).Settle();
  }
  for (const Column& c : Columns()) {
    switch (c.kind) {
      case Kind::Text: Text(c.name)->SetText(""); break;
      // A new record starts with PoseeAutomovil ticked and the other flags cleared.
      case Kind::Flag: Flag(c.name)->SetChecked(std::string(c.name) == "PoseeAutomovil"); break;
      case Kind::Code:
      case Kind::Trait: Combo(c.name)->SetItemIndex(0); break;
      case Kind::Number: Number(c.name)->SetValue(0); break;
      case Kind::Time: Time(c.name)->SetTime({}); break;
      // References were reset above and sums follow from the traits in ActDisc.
      default: break;
    }
  }
  deportes->Nuevo();
  pasatiempos->Nuevo();
  cargando_ = false;
  ActDisc();
}

// Recomputes the four sums from the combo boxes and redraws the bars. GuardaPagina stores these
// members, so it calls this first. A box with nothing selected has index -1 and counts as 0.
void TfrmDatosPersonales::ActDisc() {
  std::map<std::string, int> traits;
  for (const Column& c : Columns())
    if (c.kind == Kind::Trait) traits[c.name] = std::max(Combo(c.name)->ItemIndex(), 0);
  const std::array<int, 4> sums = PerfilDISC(traits);
  xDominancia = sums[0];
  xInfluencia = sums[1];
  xCumplimiento = sums[2];
  xEstabilidad = sums[3];
  ui::Label* bars[] = {lblDominancia, lblInfluencia, lblCumplimiento, lblEstabilidad};
  for (std::size_t f = 0; f < 4; ++f) {
    // Each point is 20 units wide: a sum of 4 gives 80 and the highest, 18, gives 360.
    bars[f]->SetWidth(20 * sums[f]);
    // A bar of no width shows nothing (a window would give it a minimum).
    bars[f]->SetVisible(sums[f] > 0);
  }
}

// The one look-up behind Enter, a save with pending keys and the Trae methods. It returns true
// only after Confirm has taken the key; in the other cases the key label keeps its earlier value.
bool TfrmDatosPersonales::TraeReferencia(const Reference& r, int k) {
  ConfirmedKeyGroup& g = GroupOf(r);
  // Zero is turned away before any read. If a confirmed key was replaced by 0, box and label still
  // differ, so ConfirmPending stays false and the save stops.
  if (k == 0) {
    InfoBox(r.zeroMessage);
    return false;
  }
  // Stays empty when the read succeeds without finding a row, which keeps an unknown key apart
  // from a failed read.
  std::optional<std::string> name;
  const std::string message = std::string("Error al leer la tabla ") + r.table;
  // Fixed names of the reference table, never operator input.
  if (!Lee(message, [&] {
        SqlCommand query(std::string("Select ") + r.nameColumn + " From " + r.table + " Where " + r.keyColumn +
                         " = :" + r.keyColumn);
        query.Bind(r.keyColumn, k);
        // The key selects the row and only the name column is fetched, hence the first value of
        // the first row.
        const std::vector<DbRow> rows = query.Rows(State().Session());
        if (!rows.empty()) name = ui::ValueText(rows.front().front());
      }))
    return false;
  // Compares addresses, which works because both references lead to the same static vector.
  const bool isState = &r == &References()[1];
  if (!name) {
    ui::ShowMessage(r.prefix + std::to_string(k) + " no ha sido registrada");
    // The old name is removed because it does not belong to the typed number. The box still
    // differs from the label, so a save stops until the key is corrected.
    g.lblDescripcion->SetCaption("");
    if (isState) edEstado->SetText("");
    return false;
  }
  g.Confirm(k, *name);
  // The label for the state is hidden, so the name has to be copied to the box the operator sees
  // and the save reads.
  if (isState) edEstado->SetText(*name);
  return true;
}

// These methods pick their reference by position in References, so the indexes must follow any
// change of order there.
bool TfrmDatosPersonales::TraePais(int k) { return TraeReferencia(References()[0], k); }
bool TfrmDatosPersonales::TraeEstado(int k) { return TraeReferencia(References()[1], k); }
bool TfrmDatosPersonales::TraeNacionalidad1(int k) { return TraeReferencia(References()[2], k); }
bool TfrmDatosPersonales::TraeNacionalidad2(int k) { return TraeReferencia(References()[3], k); }
bool TfrmDatosPersonales::TraeIdioma(int k) { return TraeReferencia(References()[4], k); }
bool TfrmDatosPersonales::TraeIdiomaLenguaMaterna(int k) { return TraeReferencia(References()[5], k); }
bool TfrmDatosPersonales::TraeReligion(int k) { return TraeReferencia(References()[6], k); }

namespace {

// Compares the key of every row, so an empty row holds key 0 and only a search for 0 would match
// it.
bool Holds(const NumberedList& list, const std::string& key, int clave) {
  for (int r = 0; r < list.RowCount(); ++r)
    if (ui::ValueToInt(list.Cell(r, key)) == clave) return true;
  return false;
}

}  // namespace

bool TfrmDatosPersonales::SeRepiteDeporte(int k) const { return Holds(*deportes, "ClaveDeporte", k); }
bool TfrmDatosPersonales::SeRepitePasatiempo(int k) const { return Holds(*pasatiempos, "ClavePasatiempo", k); }

// Asks the list whose button was pressed last. Before any button was pressed the pointer is null
// and the sports list is used, the same choice WriteCurrentRow makes.
bool TfrmDatosPersonales::SeRepite(int clave) {
  return listaActiva_ == pasatiempos.get() ? SeRepitePasatiempo(clave) : SeRepiteDeporte(clave);
}

// Puts the chosen entry into the focused row of the active list, overwriting what stood there.
// Without a focused row nothing is written.
void TfrmDatosPersonales::WriteCurrentRow(int clave, const std::string& descripcion) {
  NumberedList* list = listaActiva_ ? listaActiva_ : deportes.get();
  const int row = list->grid->FocusedRow();
  if (row < 0) return;
  const bool sports = list == deportes.get();
  list->SetCell(row, sports ? "ClaveDeporte" : "ClavePasatiempo", static_cast<long long>(clave));
  list->SetCell(row, sports ? "Deporte" : "Pasatiempo", descripcion);
}

// The list is made active and the row focused before the picker opens, because WriteCurrentRow
// takes its target from exactly these two.
void TfrmDatosPersonales::SeleccionaDeporte(int row) {
  listaActiva_ = deportes.get();
  deportes->grid->SetFocusedRow(row);
  OpenPicker(NewCataloguePicker(State(), "TfrmSeleccionarDeportes"), "DatosPersonales", *this);
}

void TfrmDatosPersonales::SeleccionaPasatiempo(int row) {
  listaActiva_ = pasatiempos.get();
  pasatiempos->grid->SetFocusedRow(row);
  OpenPicker(NewCataloguePicker(State(), "TfrmSeleccionarPasatiempos"), "DatosPersonales", *this);
}

// Fills the page from the employee's row, or resets it with Nuevo when there is none. The column
// order of the select is the map for reading the row, so the loops here and the text of the query
// must change together.
void TfrmDatosPersonales::CargaPagina(soci::session& db, int clave) {
  SqlCommand query("Select DP.ClaveEmpleado");
  for (const Column& c : Columns()) query << ", DP." << c.name;
  // The report's joins are reused from Paises on. The part before that joins DatosPersonales to
  // alias E, which this query does not have because it starts from DP itself. If the searched text
  // changed in UnionesReporte, find would fail and substr would throw.
  query << ", PA.Pais, N1.Nacionalidad As Nacionalidad1, N2.Nacionalidad As Nacionalidad2, I1.Idioma, "
           "I2.Idioma As IdiomaLenguaMaterna, R.Religion From DatosPersonales DP " +
               UnionesReporte().substr(UnionesReporte().find("Left Outer Join Paises")) +
               " Where DP.ClaveEmpleado=:ClaveEmpleado";
  query.Bind("ClaveEmpleado", clave);
  const std::vector<DbRow> rows = query.Rows(db);
  if (!rows.empty()) {
    const DbRow& row = rows.front();
    // Index of the first joined name: one place for ClaveEmpleado plus the columns of the page, 73
    // as listed, which puts Pais at 74 and Religion at 79.
    const std::size_t names = 1 + Columns().size();
    // Parallel to References. The empty entry belongs to the state, whose name is stored in
    // EstadoNacimiento and not joined.
    const char* loadedNames[] = {"Pais", "", "Nacionalidad1", "Nacionalidad2", "Idioma", "IdiomaLenguaMaterna",
                                 "Religion"};
    cargando_ = true;
    // Starts at 1 because position 0 is ClaveEmpleado.
    std::size_t i = 1;
    for (const Column& c : Columns()) {
      const ui::Value& v = row[i++];
      switch (c.kind) {
        case Kind::Ref: {
          const Reference& r = ReferenceOf(c.name);
          const int stored = static_cast<int>(ui::ValueToInt(v));
          ConfirmedKeyGroup& g = GroupOf(r);
          // With no stored key the box shows the default, say 303, while the label gets 0. Saving
          // the page untouched therefore writes 0 again and not the default.
          g.edClave->SetValue(stored != 0 ? stored : r.defaultKey);
          g.lblClave->SetCaption(std::to_string(stored));
          // Without this the loaded numbers could count as typed ones and set off look-ups at the
          // next save.
          g.Settle();
          const std::size_t at = static_cast<std::size_t>(&r - &References()[0]);
          // The state has no joined name, so references after it sit one place earlier: at 0 reads
          // the first name, at 2 the second and at 6 the sixth.
          if (*loadedNames[at]) g.lblDescripcion->SetCaption(ui::ValueText(row[names + (at == 0 ? 0 : at - 1)]));
          break;
        }
        case Kind::Text: Text(c.name)->SetText(ui::ValueText(v)); break;
        // Only 1 ticks the box; null and other numbers leave it clear.
        case Kind::Flag: Flag(c.name)->SetChecked(ui::ValueToInt(v) == 1); break;
        case Kind::Code:
        case Kind::Trait: Combo(c.name)->SetItemIndex(static_cast<int>(ui::ValueToInt(v))); break;
        case Kind::Number: Number(c.name)->SetValue(static_cast<double>(ui::ValueToInt(v))); break;
        case Kind::Time: Time(c.name)->SetTime(TimeOf(v)); break;
        case Kind::Sum: break;  // the bars show the traits as they stand
      }
    }
    cargando_ = false;
    ActDisc();
  } else {
    Nuevo();
  }
  // Loaded in both cases, since the lists have their own tables and do not depend on a row in
  // DatosPersonales. After Nuevo this replaces the emptied lists with what is stored.
  deportes->Load(db, clave);
  pasatiempos->Load(db, clave);
}

// Asks the table rather than the bNuevo flag, which only tells how the page was last filled or
// saved.
bool TfrmDatosPersonales::EsNuevo(soci::session& db, int clave) {
  SqlCommand query("Select Count(*) As Existe From DatosPersonales Where ClaveEmpleado = :ClaveEmpleado");
  query.Bind("ClaveEmpleado", clave);
  return query.Scalar(db) < 1;
}

// Writes the page's row and then both lists through the session it is given. Exceptions are not
// caught here, so a failure in any step reaches the caller.
void TfrmDatosPersonales::GuardaPagina(soci::session& db, int clave) {
  ActDisc();
  bNuevo = EsNuevo(db, clave);
  SqlCommand statement;
  // Insert and update use the same placeholder names, so the binding below serves both without
  // knowing which one was built.
  if (bNuevo) {
    statement << "Insert Into DatosPersonales (ClaveEmpleado, Modifico, FechaUltimaModificacion";
    for (const Column& c : Columns()) statement << ", " << c.name;
    statement << ") Values (:ClaveEmpleado, :Modifico, :FechaUltimaModificacion";
    for (const Column& c : Columns()) statement << ", :" << c.name;
    statement << ")";
  } else {
    statement << "Update DatosPersonales Set Modifico = :Modifico, FechaUltimaModificacion = :FechaUltimaModificacion";
    for (const Column& c : Columns()) statement << ", " << c.name << " = :" << c.name;
    statement << " Where ClaveEmpleado=:ClaveEmpleado";
  }
  statement.Bind("ClaveEmpleado", clave);
  statement.Bind("Modifico", State().gLogin);
  statement.Bind("FechaUltimaModificacion", Now().ToTm());
  // Must keep the order in which Columns adds the Sum columns, because the counter below walks
  // both together.
  const int sums[] = {xDominancia, xInfluencia, xCumplimiento, xEstabilidad};
  int sum = 0;
  for (const Column& c : Columns()) {
    switch (c.kind) {
      // The key comes from the label, so a default that was only shown is stored as 0.
      case Kind::Ref: statement.Bind(c.name, GroupOf(ReferenceOf(c.name)).Key()); break;
      case Kind::Text: statement.Bind(c.name, Text(c.name)->Text()); break;
      case Kind::Flag: statement.Bind(c.name, Flag(c.name)->Checked() ? 1 : 0); break;
      case Kind::Code:
      // A combo box without a selection gives -1, which is stored as 0, the first item.
      case Kind::Trait: statement.Bind(c.name, std::max(Combo(c.name)->ItemIndex(), 0)); break;
      case Kind::Number: statement.Bind(c.name, static_cast<int>(Number(c.name)->IntValue())); break;
      case Kind::Time: statement.Bind(c.name, HoraMinuto(Time(c.name)->Time())); break;
      case Kind::Sum: statement.Bind(c.name, sums[sum++]); break;
    }
  }
  statement.Execute(db);
  // The lists are saved after the main statement, so an error there keeps them from being written.
  deportes->Save(db, clave);
  pasatiempos->Save(db, clave);
}

// Looks up the keys that were typed without Enter. The first one that stays unconfirmed stops the
// save, and the groups after it are not tried.
bool TfrmDatosPersonales::AntesDeGuardar() {
  for (const Reference& r : References())
    if (!(this->*(r.group)).ConfirmPending()) return false;
  return true;
}

// After a save the row exists, whether it was inserted or updated.
void TfrmDatosPersonales::DespuesDeGuardar() { bNuevo = false; }

// The first join ties the page to alias E and keeps employees without personal data. CargaPagina
// cuts this text at the join to Paises, so that join must stay the first after DatosPersonales and
// keep its wording.
std::string TfrmDatosPersonales::UnionesReporte() const {
  return "Left Join DatosPersonales DP On (E.ClaveEmpleado = DP.ClaveEmpleado)"
         " Left Outer Join Paises PA On (DP.ClavePaisNacimiento = PA.ClavePais)"
         " Left Outer Join Nacionalidades N1 On (DP.ClaveNacionalidad1 = N1.ClaveNacionalidad)"
         " Left Outer Join Nacionalidades N2 On (DP.ClaveNacionalidad2 = N2.ClaveNacionalidad)"
         " Left Outer Join Idiomas I1 On (DP.ClaveIdioma = I1.ClaveIdioma)"
         " Left Outer Join Idiomas I2 On (DP.ClaveIdiomaLenguaMaterna = I2.ClaveIdioma)"
         " Left Outer Join Religiones R On (DP.ClaveReligion = R.ClaveReligion)";
}

// Pairs each SQL expression with the field name the design uses. The aliases PA, N1, N2, I1, I2
// and R are those set in UnionesReporte.
std::vector<ReportColumn> TfrmDatosPersonales::ColumnasReporte() const {
  std::vector<ReportColumn> columns = {{"PA.Pais", "Pais"},
                                       {"N1.Nacionalidad", "Nacionalidad1"},
                                       {"N2.Nacionalidad", "Nacionalidad2"},
                                       {"I1.Idioma", "Idioma"},
                                       {"I2.Idioma", "IdiomaLenguaMaterna"},
                                       {"R.Religion", "Religion"}};
  for (const Column& c : Columns()) {
    const std::string field = std::string("DP.") + c.name;
    switch (c.kind) {
      // Flags and codes are turned into text by the query, so the design can print them as they
      // come.
      case Kind::Flag: columns.emplace_back(YesNoText(field), c.name); break;
      // A code beyond the list prints as the list's last text.
      case Kind::Code:
      case Kind::Trait: columns.emplace_back(CodeText(field, c.items, c.items.back()), c.name); break;
      // An employee without a row in DatosPersonales comes out of the outer join with nulls, and
      // the key then prints as 0.
      case Kind::Ref: columns.emplace_back("Coalesce(" + field + ", 0)", c.name); break;
      default: columns.emplace_back(field, c.name); break;
    }
  }
  return columns;
}

// Adds the two lists as data sets of their own, since they can have several rows per employee.
// Their names must match the bands in DisenoOriginal, and the order by ID repeats the order on
// screen.
void TfrmDatosPersonales::DatosReporte(int clave, report::ReportData& data) {
  AgregaConjunto(data, "frxDBDatasetDeportesEmpleado", {{"DE.ClaveDeporte", "ClaveDeporte"}, {"D.Deporte", "Deporte"}},
                 "From DeportesEmpleado DE Left Outer Join Deportes D On (DE.ClaveDeporte = D.ClaveDeporte) "
                 "Where DE.ClaveEmpleado = :ClaveEmpleado Order By DE.ID ",
                 clave);
  AgregaConjunto(data, "frxDBDatasetPasatiemposEmpleado",
                 {{"PE.ClavePasatiempo", "ClavePasatiempo"}, {"P.Pasatiempo", "Pasatiempo"}},
                 "From PasatiemposEmpleado PE Left Outer Join Pasatiempos P On (PE.ClavePasatiempo = "
                 "P.ClavePasatiempo) Where PE.ClaveEmpleado = :ClaveEmpleado Order By PE.ID ",
                 clave);
}

const char* TfrmDatosPersonales::DisenoOriginal() const {
  // Assembled on the first call only. The text is static, so the returned pointer stays valid
  // after the method ends.
  static const std::string design = [] {
    const std::string dp = "frxDBDatasetDatosPersonales.";
    std::string d = DisenoDatosGenerales("Datos Personales");
    d += R"D(band masterdata dataset=frxDBDatasetDatosPersonales height=62 newpage=yes
  text x=0 y=0 w=150 h=6 size=12 bold=yes value="[Empresa]"
  text x=0 y=7 w=150 h=7 size=14 bold=yes value="Datos Personales"
  text x=0 y=16 w=195 h=5 value="Lugar de nacimiento: [Pais], [EstadoNacimiento], [MunicipioNacimiento]"
  text x=0 y=22 w=195 h=5 value="Nacionalidad: [Nacionalidad1]  [Nacionalidad2]"
  text x=0 y=28 w=195 h=5 value="Idioma: [frxDBDatasetDatosPersonales.Idioma]   Lengua Materna: [IdiomaLenguaMaterna]"
  text x=0 y=34 w=195 h=5 value="Grupo Étnico: [GrupoEtnico]   Religión: [Religion]"
  text x=0 y=40 w=195 h=5 value="Estado Civil: [EstadoCivil]   Dependientes: [NumDependientes]"
  text x=0 y=46 w=195 h=5 value="Viajar: [ParaViajar]   Cambiar de domicilio: [CambiarDomicilio]   Días no hábiles: [TrabajarDiasNoHabiles]"
  text x=0 y=55 w=195 h=5 bold=yes value="Deportes que practica:"
band masterdata dataset=frxDBDatasetDeportesEmpleado height=5
  text x=5 y=0 w=150 h=5 value="[Deporte]"
band dataheader height=7
  text x=0 y=1 w=195 h=5 bold=yes value="Pasatiempos:"
band masterdata dataset=frxDBDatasetPasatiemposEmpleado height=5
  text x=5 y=0 w=150 h=5 value="[Pasatiempo]"
band masterdata dataset=frxDBDatasetDatosPersonales height=80 newpage=yes
  text x=0 y=0 w=150 h=7 size=14 bold=yes value="Datos Personales (continuación...)"
  text x=0 y=10 w=195 h=5 bold=yes value="Como se transporta a su trabajo"
)D";
    // The 17 means of transport fill a grid of three columns at x 5, 68 and 131. The row moves
    // down by 5 after every third entry, so the last one stands at x 68, y 41, above the housing
    // line at y 50. More than 21 entries would run into that line.
    double y = 16;
    int n = 0;
    for (const auto& t : kTransportes) {
      d += "  text x=" + std::to_string(5 + (n % 3) * 63) + " y=" + std::to_string(static_cast<int>(y)) +
           " w=60 h=5 value=\"" + t[1] + ": [" + t[0] + "]\"\n";
      if (++n % 3 == 0) y += 5;
    }
    d += R"(  text x=0 y=50 w=195 h=5 value="Vivienda: [TipoVivienda]   Posee Automóvil: [PoseeAutomovil]   [MarcaModelo]"
  text x=0 y=56 w=195 h=5 value="Licencia: [TipoLicencia]"
  text x=0 y=62 w=195 h=5 value="Casa a trabajo: [FormatDate(CasaTrabajo, 'hh:nn')]   Trabajo a casa: [FormatDate(TrabajoCasa, 'hh:nn')]"
  text x=0 y=68 w=195 h=5 value="Tallas: [PantalonFalda] / [CamisaBlusa] / [Zapatos] / [CascoSombrero] / [TallaOtro]"
band masterdata dataset=frxDBDatasetDatosPersonales height=150 newpage=yes
  text x=0 y=0 w=150 h=7 size=14 bold=yes value="Rasgos de Personalidad"
  text x=0 y=10 w=95 h=5 value="Aseo Personal: [AseoPersonal]"
  text x=100 y=10 w=95 h=5 value="Apariencia Personal: [AparienciaPersonal]"
)";
    // The same four colours as in kFactores, written as hexadecimal text and in the same order.
    const char* colours[] = {"#FF0000", "#0000FF", "#FFFF00", "#00A000"};
    for (std::size_t f = 0; f < 4; ++f) {
      // The bars stand at y 20, 28, 36 and 44. Each is 6 high, so the last ends at 50, before the
      // group titles at 56.
      const std::string y0 = std::to_string(20 + 8 * f);
      // The highest sum, 18, gives a bar of 18 * 20 * 25.4 / 96 = 95.25. It starts at x 32 and
      // ends at 127.25, just before the printed number at 130.
      d += std::string("  text x=0 y=") + y0 + " w=30 h=6 value=\"" + kFactores[f].sum + ":\"\n";
      // The bar is the stored sum times 20 units of the screen's 96 per inch.
      d += std::string("  box x=32 y=") + y0 + " w=\"[" + dp + kFactores[f].sum + " * 20 * 25.4 / 96]\" h=6 fill=" +
           colours[f] + "\n";
      d += std::string("  text x=130 y=") + y0 + " w=20 h=6 value=\"[" + kFactores[f].sum + "]\"\n";
    }
    // One column per group, 49 apart, so the fourth starts at 147. Below each title the six traits
    // run from y 62 to y 92 in steps of 6, in the order of kFactores.
    for (std::size_t f = 0; f < 4; ++f) {
      d += "  text x=" + std::to_string(f * 49) + " y=56 w=48 h=5 bold=yes size=8 value=\"" + kFactores[f].group +
           "\"\n";
      for (int t = 0; t < 6; ++t)
        d += "  text x=" + std::to_string(f * 49) + " y=" + std::to_string(62 + 6 * t) + " w=48 h=5 size=8 value=\"" +
             kFactores[f].traits[t][1] + ": [" + kFactores[f].traits[t][0] + "]\"\n";
    }
    return d;
  }();
  return design.c_str();
}

}  // namespace marvek::employees

/*
 * Edits, stores and prints an employee's medical record from a few shared tables. Codes describes
 * the coded lists, Flags the yes/no questions, and DataColumns turns them into the column order
 * that loading, saving and the report all follow. The constructor files the controls in controls_
 * under their column names, and CargaPagina and GuardaPagina find them again by those names;
 * height and weight have members of their own instead. The body-mass index is not stored: the
 * button computes it from the two boxes and the report from the saved values, both using kBands.
 */
#include "FichaMedica.h"

#include <soci/soci.h>

#include <cstdio>

#include "Clock.h"
#include "MainState.h"
#include "ReportKeys.h"
#include "SqlCommand.h"

namespace marvek::employees {

// The header's extern declaration gives this const external linkage; without it the object would
// be private to this translation unit.
const PersonnelPageInfo kFichaMedicaInfo{"TfrmFichaMedica", "Ficha Medica", "FichaMedica",
                                         report::kReporteFichaMedica, 76, "Ficha Medica"};

namespace {

// A column saved as a position in texts: choosing "A+" stores 2. Reordering or inserting texts
// would therefore change what the rows already saved mean, on screen and in the report.
struct CodeList {
  const char* column;
  const char* caption;
  std::vector<std::string> texts;
  const char* beyond;  // what the report prints for a code beyond the list
  int fallback;        // the default's position
};

// The constructor takes these entries by position: 0 and 1 go above the height row, 2 and 3 below
// the index row. Moving an entry moves its control on the tab. The fallbacks are positions too, so
// the 3 of ColorDeOjos selects "Café".
const std::vector<CodeList>& Codes() {
  static const std::vector<CodeList> codes = {
      {"GrupoSanguineo", "Grupo Sanguíneo: ", {"O+", "O-", "A+", "A-", "B+", "B-", "AB+", "AB-"}, "?", 0},
      {"ColorDeOjos", "Color de Ojos: ",
       {"Castaño", "Negro", "Ambar", "Café", "Avellana", "Verde", "Azul", "Gris", "Otro"}, "Otro", 3},
      {"ColorDePelo", "Color de pelo: ",
       {"Negro", "Castaño", "Rubio o castaño claro", "Pelirojo o rojo anaranjado", "Gris", "Blanco", "Sin Pelo",
        "Otro"},
       "Otro", 1},
      {"Discapacidad", "Discapacidad: ",
       {"Ninguna", "Física", "Sensorial", "Psíquica", "Intelectual o mental", "Otra"}, "Otra", 0},
  };
  return codes;
}

// A flag and its remark (the disability's remark stands beside its list).
struct FlagDef {
  // Also the stem of other names: the remark's column is this name plus "Observa", and the
  // controls are named with "cb", "ed" and "pnl" in front of it.
  const char* column;
  const char* caption;
  int tab;            // 0 first data tab, 1 second
  // Flags with the same text share one group box, which is created on the tab of the first of
  // them, so flags of one group must also agree on their tab.
  const char* group;  // "" for none
};

// The order here is the order of the controls on the tabs and, through DataColumns, of the columns
// in the SQL. Two names get special treatment elsewhere by string comparison: NecesitaLentes has
// no remark, and AlergiaOtra is followed by the emergency telephone. Renaming either one needs the
// same change in those comparisons.
const std::vector<FlagDef>& Flags() {
  static const std::vector<FlagDef> flags = {
      {"NecesitaLentes", "¿Necesita lentes?", 0, ""},
      {"AlergiaAlimentos", "A alimentos: ", 0, "Alergias"},
      {"AlergiaMedicamentos", "A medicamentos: ", 0, "Alergias"},
      {"AlergiaOtra", "Otro tipo: ", 0, "Alergias"},
      {"Diabetes", "Diabetes: ", 1, "Enfermedades crónicas"},
      {"Hipertension", "Hipertensión o presión arterial alta: ", 1, "Enfermedades crónicas"},
      {"Sobrepeso", "Sobrepeso u obesidad: ", 1, "Enfermedades crónicas"},
      {"Cancer", "Cancer: ", 1, "Enfermedades crónicas"},
      {"Cardio", "Enfermedad cardiovascular: ", 1, "Enfermedades crónicas"},
      {"CronicaOtra", "Otra: ", 1, "Enfermedades crónicas"},
      {"EnfermedadRelevante", "¿Ha padecido enfermedades relevantes?", 1, ""},
      {"Intervenciones", "¿Ha tenido intervenciones quirúrgicas?", 1, ""},
      {"Tratamiento", "¿Esta bajo tratamiento médico?", 1, ""},
      {"CosumeMed", "¿Esta consumiendo medicamentos?", 1, ""},
  };
  return flags;
}

// The remark columns, in the order of the table.
std::vector<std::string> Remarks() {
  // The disability is a coded list and not a flag, so the loop over Flags would miss its remark.
  std::vector<std::string> remarks{"DiscapacidadObserva"};
  for (const FlagDef& f : Flags())
    if (std::string(f.column) != "NecesitaLentes") remarks.push_back(std::string(f.column) + "Observa");
  return remarks;
}

// from is the inclusive lower end of the band; the upper end is the from of the entry before it.
struct Band {
  double from;
  const char* text;
};

// Must stay in descending order. ClasificacionIMC returns the first band whose lower end is
// reached, so with 18.5 ahead of 30 an index of 32 would read "Peso Normal". DesignClasificacion
// depends on the same order and also on lower ends that fit in four characters, such as "18.5".
// The texts go into quoted literals of the report design, so they must not contain quotes.
const Band kBands[] = {
    {40, "Obesidad grado III Extrema o Mórbida. Riesgo relativo extremadamente alto para el desarrollo de "
         "enfermedades cardiovasculares"},
    {35, "Obesidad grado II. Riesgo relativo muy alto para el desarrollo de enfermedades cardiovasculares"},
    {30, "Obesidad grado I. Riesgo relativo alto para desarrollar enfermedades cardiovasculares"},
    {25, "Sobrepeso"},
    {18.5, "Peso Normal"},
    {17, "Delgadez aceptable"},
    {16, "Delgadez moderada"},
};

}  // namespace

std::string ClasificacionIMC(double imc) {
  for (const Band& b : kBands)
    if (imc >= b.from) return b.text;
  // Below 16, the lowest entry, no band matches. DesignClasificacion repeats this text as its
  // innermost value, so the two must be changed together.
  return "Delgadez Severa";
}

std::optional<std::string> TextoIMC(double peso, double estatura) {
  // Either value at zero means it has not been entered; for the height the test also prevents a
  // division by zero.
  if (peso == 0 || estatura == 0) return std::nullopt;
  // Weight in kilograms over the square of the height in metres: 70 / (1.70 * 1.70) = 24.22. The
  // band is chosen from the unrounded value, so 24.997 is printed as 25.00 and still reads "Peso
  // Normal".
  const double imc = peso / (estatura * estatura);
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", imc);
  return " (" + std::string(number) + ") " + ClasificacionIMC(imc);
}

TfrmFichaMedica::TfrmFichaMedica(MainState& state) : PersonnelPage(state, kFichaMedicaInfo) {
  ui::TabSheet* tabs[] = {AddTab("tsFichaMedica1", "Ficha Médica I"), AddTab("tsFichaMedica2", "Ficha Médica II")};
  // One captioned line of the form. The fixed label width lines up the controls of successive
  // rows.
  auto row = [](ui::Control& parent, const std::string& name, const std::string& caption) {
    ui::Panel* panel = parent.Add<ui::Panel>("pnl" + name, ui::Layout::Row);
    panel->Add<ui::Label>("lbl" + name, caption)->SetWidth(260);
    return panel;
  };
  // Files the list under its column name, which is how Nuevo, CargaPagina and GuardaPagina reach
  // it later.
  auto combo = [&](const CodeList& c) {
    controls_[c.column] = row(*tabs[0], c.column, c.caption)->Add<ui::ComboBox>(std::string("cb") + c.column, c.texts);
  };
  combo(Codes()[0]);
  combo(Codes()[1]);
  // Height and weight stay out of controls_, so the loops over the columns must test for these two
  // names before they ask for a control.
  ui::Panel* estatura = row(*tabs[0], "Estatura", "Estatura: ");
  edEstatura = estatura->Add<ui::NumberEdit>("edEstatura");
  edEstatura->SetDecimals(2);
  // Metres, not centimetres: the upper limit of 2.5 and the formula in TextoIMC both assume it.
  edEstatura->SetRange(0, 2.5);
  estatura->Add<ui::Label>("lblMetros", " m");
  ui::Panel* peso = row(*tabs[0], "Peso", "Peso: ");
  edPeso = peso->Add<ui::NumberEdit>("edPeso");
  edPeso->SetDecimals(2);
  edPeso->SetRange(0, 600);
  peso->Add<ui::Label>("lblKilos", " Kg");
  ui::Panel* imc = row(*tabs[0], "IMC", "IMC: ");
  imc->SetHint("Indice de Masa Corporal");
  btnCalcularIMC = imc->Add<ui::Button>("btnCalcularIMC", "Calcular");
  btnCalcularIMC->SetHint("Calcular IMC");
  lblClasificacionIMC = imc->Add<ui::Label>("lblClasificacionIMC");
  lblClasificacionIMC->SetStretch(true);
  combo(Codes()[2]);
  combo(Codes()[3]);
  controls_["DiscapacidadObserva"] =
      row(*tabs[0], "DiscapacidadObserva", "")->Add<ui::Edit>("edDiscapacidadObserva");
  // Group boxes already created, by caption. The first flag of a group finds a null entry and
  // creates the box, and the later ones reuse it: AlergiaAlimentos creates "gbAlergiaAlimentos",
  // then AlergiaMedicamentos and AlergiaOtra are added to it.
  std::map<std::string, ui::Control*> groups;
  for (const FlagDef& f : Flags()) {
    ui::Control* parent = tabs[f.tab];
    if (*f.group) {
      auto& group = groups[f.group];
      if (!group) group = tabs[f.tab]->Add<ui::GroupBox>("gb" + std::string(f.column), f.group);
      parent = group;
    }
    ui::Panel* panel = parent->Add<ui::Panel>(std::string("pnl") + f.column, ui::Layout::Row);
    auto* check = panel->Add<ui::CheckBox>(std::string("cb") + f.column, f.caption);
    check->SetWidth(300);
    controls_[f.column] = check;
    if (std::string(f.column) != "NecesitaLentes") {
      auto* remark = panel->Add<ui::Edit>(std::string("ed") + f.column + "Observa");
      remark->SetMaxLength(80);
      remark->SetStretch(true);
      controls_[std::string(f.column) + "Observa"] = remark;
    }
    // Added during the loop so that the telephone comes right after the allergies. Its parent is
    // the tab and not the group box, and DataColumns places its column at the same point.
    if (std::string(f.column) == "AlergiaOtra") {
      auto* phone = row(*tabs[0], "TelefonoEmergencia", "Teléfono de Emergencia: ")->Add<ui::Edit>("edTelefonoEmergencia");
      phone->SetMaxLength(60);
      controls_["TelefonoEmergencia"] = phone;
    }
  }
  Text("DiscapacidadObserva")->SetMaxLength(80);
  btnCalcularIMC->OnClick = [this] { btnCalcularIMCClick(); };
  // Comes last because the page's overrides, such as Nuevo, use the controls without checking for
  // null; they must exist and be filed in controls_ before the page starts.
  Inicia();
}

// The three lookups also serve as type tests. CargaPagina and GuardaPagina try them in turn, and a
// null result passes the column on to the next kind of control.
ui::ComboBox* TfrmFichaMedica::Combo(const std::string& c) const { return ControlOf<ui::ComboBox>(controls_, c); }
ui::CheckBox* TfrmFichaMedica::Flag(const std::string& c) const { return ControlOf<ui::CheckBox>(controls_, c); }
ui::Edit* TfrmFichaMedica::Text(const std::string& c) const { return ControlOf<ui::Edit>(controls_, c); }

// Puts the page in the state of an employee without a record. CargaPagina calls it when the query
// finds no row, so whatever the previous employee left in a control has to be reset here.
void TfrmFichaMedica::Nuevo() {
  bNuevo = true;
  for (const CodeList& c : Codes()) Combo(c.column)->SetItemIndex(c.fallback);
  edEstatura->SetValue(0);
  edPeso->SetValue(0);
  for (const FlagDef& f : Flags()) Flag(f.column)->SetChecked(false);
  for (const std::string& r : Remarks()) Text(r)->SetText("");
  Text("TelefonoEmergencia")->SetText("");
  // Another employee's index would read as this one's.
  lblClasificacionIMC->SetCaption("");
}

void TfrmFichaMedica::btnCalcularIMCClick() {
  // With a zero weight or height there is no text, and the label stays as it was.
  if (auto text = TextoIMC(edPeso->Value(), edEstatura->Value())) lblClasificacionIMC->SetCaption(*text);
}

namespace {

// Every column but the key and the two of the last change, in the order of the table.
std::vector<std::string> DataColumns() {
  // NecesitaLentes is placed here by hand, ahead of the disability, and skipped in the loop below;
  // otherwise the column would appear twice in the SQL.
  std::vector<std::string> columns{"GrupoSanguineo", "Estatura", "Peso", "ColorDeOjos", "ColorDePelo", "NecesitaLentes",
                                   "Discapacidad", "DiscapacidadObserva"};
  for (const FlagDef& f : Flags()) {
    if (std::string(f.column) == "NecesitaLentes") continue;
    columns.push_back(f.column);
    columns.push_back(std::string(f.column) + "Observa");
    if (std::string(f.column) == "AlergiaOtra") columns.push_back("TelefonoEmergencia");
  }
  return columns;
}

}  // namespace

// Builds the select from DataColumns, so a new entry in Codes or Flags needs its column in the
// database table before the page can load. The names come from the constants above; the employee's
// key is bound as a parameter.
void TfrmFichaMedica::CargaPagina(soci::session& db, int clave) {
  const std::vector<std::string> columns = DataColumns();
  SqlCommand query("Select ClaveEmpleado");
  for (const std::string& c : columns) query << ", " << c;
  query << " From FichaMedica Where ClaveEmpleado=:ClaveEmpleado ";
  query.Bind("ClaveEmpleado", clave);
  const std::vector<DbRow> rows = query.Rows(db);
  if (rows.empty()) {
    Nuevo();
    return;
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The select starts with ClaveEmpleado, so the value of columns[i] is at i + 1:
    // GrupoSanguineo, at 0, is read from position 1.
    const ui::Value& v = rows.front()[i + 1];
    const std::string& c = columns[i];
    if (c == "Estatura") edEstatura->SetValue(ui::ValueToDouble(v));
    else if (c == "Peso") edPeso->SetValue(ui::ValueToDouble(v));
    else if (auto* combo = Combo(c)) combo->SetItemIndex(static_cast<int>(ui::ValueToInt(v)));
    else if (auto* flag = Flag(c)) flag->SetChecked(ui::ValueToInt(v) == 1);
    else if (auto* edit = Text(c)) edit->SetText(ui::ValueText(v));
  }
}

bool TfrmFichaMedica::EsNuevo(soci::session& db, int clave) {
  SqlCommand query("Select Count(*) As Existe From FichaMedica Where ClaveEmpleado = :ClaveEmpleado");
  query.Bind("ClaveEmpleado", clave);
  return query.Scalar(db) < 1;
}

void TfrmFichaMedica::GuardaPagina(soci::session& db, int clave) {
  // Asks the database again instead of relying on the flag left by loading, so a record created in
  // the meantime is updated and not inserted a second time.
  bNuevo = EsNuevo(db, clave);
  const std::vector<std::string> columns = DataColumns();
  SqlCommand statement;
  if (bNuevo) {
    statement << "Insert Into FichaMedica (ClaveEmpleado, Modifico, FechaUltimaModificacion";
    // This loop and the one for the values must run over the same list in the same order, because
    // an insert pairs columns and values by position.
    for (const std::string& c : columns) statement << ", " << c;
    statement << ") Values (:ClaveEmpleado, :Modifico, :FechaUltimaModificacion";
    for (const std::string& c : columns) statement << ", :" << c;
    statement << ")";
  } else {
    statement << "Update FichaMedica Set Modifico = :Modifico, FechaUltimaModificacion = :FechaUltimaModificacion";
    for (const std::string& c : columns) statement << ", " << c << " = :" << c;
    statement << " Where ClaveEmpleado=:ClaveEmpleado";
  }
  // Both statements use the same parameter names, so one set of bindings serves the insert and the
  // update alike.
  statement.Bind("ClaveEmpleado", clave);
  statement.Bind("Modifico", State().gLogin);
  statement.Bind("FechaUltimaModificacion", Now().ToTm());
  for (const std::string& c : columns) {
    if (c == "Estatura") statement.Bind(c, edEstatura->Value());
    else if (c == "Peso") statement.Bind(c, edPeso->Value());
    else if (auto* combo = Combo(c)) statement.Bind(c, std::max(combo->ItemIndex(), 0));
    else if (auto* flag = Flag(c)) statement.Bind(c, flag->Checked() ? 1 : 0);
    else statement.Bind(c, Text(c)->Text());
  }
  statement.Execute(db);
}

// Once saved, the row exists, so the page no longer counts as new.
void TfrmFichaMedica::DespuesDeGuardar() { bNuevo = false; }

// Turns the stored numbers into words within the query: coded lists through CodeText, flags
// through YesNoText, the rest as they are. The alias stays the plain column name, because the
// design refers to the fields that way, as in [GrupoSanguineo].
std::vector<ReportColumn> TfrmFichaMedica::ColumnasReporte() const {
  std::vector<ReportColumn> columns;
  for (const std::string& c : DataColumns()) {
    const std::string field = "FM." + c;
    const CodeList* code = nullptr;
    // The pointer stays valid after the loop because Codes returns a static list.
    for (const CodeList& l : Codes())
      if (c == l.column) code = &l;
    if (code) columns.emplace_back(CodeText(field, code->texts, code->beyond), c);
    else if (Flag(c)) columns.emplace_back(YesNoText(field), c);
    else columns.emplace_back(field, c);
  }
  return columns;
}

std::string TfrmFichaMedica::UnionesReporte() const {
  // The left join keeps employees who have no medical record in the report. FM must match the
  // prefix used in ColumnasReporte.
  return "Left Join FichaMedica FM On (E.ClaveEmpleado = FM.ClaveEmpleado)";
}

namespace {

// The index as the design computes it, and its band's text.
std::string DesignIMC() { return "Peso / (Estatura * Estatura)"; }

// Writes the search of ClasificacionIMC as nested If calls, from the inside out. Going backwards
// through kBands, the first pass gives If(index >= 16.0, 'Delgadez moderada', 'Delgadez Severa'),
// and the next wraps that in the test for 17. The test for 40 ends up outermost and is the first
// to apply, as in the loop on screen.
std::string DesignClasificacion() {
  std::string expression = "'Delgadez Severa'";
  // to_string gives six decimals, so cutting to four characters leaves "18.5" from 18.500000 and
  // "40.0" from 40.000000. A lower end of 9.25 would fit, but 18.25 would lose its last digit.
  for (auto it = std::rbegin(kBands); it != std::rend(kBands); ++it)
    expression = "If(" + DesignIMC() + " >= " + std::to_string(it->from).substr(0, 4) + ", '" + it->text + "', " +
                 expression + ")";
  return expression;
}

}  // namespace

const char* TfrmFichaMedica::DisenoOriginal() const {
  // Built on the first call and kept for the life of the program, which is what keeps the returned
  // c_str() pointer valid.
  static const std::string design = [] {
    // The same condition as in TextoIMC: without a weight or a height, the index and its result
    // print as blanks.
    const std::string sinIndice = "(Peso = 0) or (Estatura = 0)";
    std::string d = DisenoDatosGenerales("Ficha Medica") + R"(band masterdata dataset=frxDBDatasetDatosPersonales height=170 newpage=yes
  text x=0 y=0 w=150 h=6 size=12 bold=yes value="[Empresa]"
  text x=0 y=7 w=150 h=7 size=14 bold=yes value="Ficha Medica"
  text x=0 y=18 w=95 h=5 value="Grupo Sanguíneo: [GrupoSanguineo]"
  text x=0 y=24 w=95 h=5 value="Color de Ojos: [ColorDeOjos]"
  text x=0 y=30 w=95 h=5 value="Color de pelo: [ColorDePelo]"
  text x=100 y=18 w=95 h=5 value="Estatura: [FormatNumber(Estatura, '0.00')] m"
  text x=100 y=24 w=95 h=5 value="Peso: [FormatNumber(Peso, '0.00')] Kg"
)";
    // These two lines are assembled outside the raw literals because the formula and the bands
    // come from code. The format '0.00' matches the two decimals shown on screen.
    d += "  text x=100 y=30 w=95 h=5 value=\"IMC: [If(" + sinIndice + ", '', FormatNumber(" + DesignIMC() +
         ", '0.00'))]\"\n";
    d += "  text x=0 y=36 w=195 h=10 wrap=yes value=\"Resultado: [If(" + sinIndice + ", '', " + DesignClasificacion() +
         ")]\"\n";
    d += R"(  text x=0 y=48 w=95 h=5 value="¿Necesita lentes? [NecesitaLentes]"
  text x=0 y=54 w=195 h=5 value="Discapacidad: [Discapacidad] [DiscapacidadObserva]"
  text x=0 y=62 w=195 h=5 bold=yes value="Alergias"
  text x=0 y=68 w=195 h=5 value="A alimentos: [AlergiaAlimentos] [AlergiaAlimentosObserva]"
  text x=0 y=74 w=195 h=5 value="A medicamentos: [AlergiaMedicamentos] [AlergiaMedicamentosObserva]"
  text x=0 y=80 w=195 h=5 value="Otro tipo: [AlergiaOtra] [AlergiaOtraObserva]"
  text x=0 y=88 w=195 h=5 value="Teléfono de Emergencia: [TelefonoEmergencia]"
  text x=0 y=96 w=195 h=5 bold=yes value="Enfermedades crónicas"
  text x=0 y=102 w=195 h=5 value="Diabetes: [Diabetes] [DiabetesObserva]"
  text x=0 y=108 w=195 h=5 value="Hipertensión o presión arterial alta: [Hipertension] [HipertensionObserva]"
  text x=0 y=114 w=195 h=5 value="Sobrepeso u obesidad: [Sobrepeso] [SobrepesoObserva]"
  text x=0 y=120 w=195 h=5 value="Cancer: [Cancer] [CancerObserva]"
  text x=0 y=126 w=195 h=5 value="Enfermedad cardiovascular: [Cardio] [CardioObserva]"
  text x=0 y=132 w=195 h=5 value="Otra: [CronicaOtra] [CronicaOtraObserva]"
  text x=0 y=140 w=195 h=5 value="¿Ha padecido enfermedades relevantes? [EnfermedadRelevante] [EnfermedadRelevanteObserva]"
  text x=0 y=146 w=195 h=5 value="¿Ha tenido intervenciones quirúrgicas? [Intervenciones] [IntervencionesObserva]"
  text x=0 y=152 w=195 h=5 value="¿Esta bajo tratamiento médico? [Tratamiento] [TratamientoObserva]"
  text x=0 y=158 w=195 h=5 value="¿Esta consumiendo medicamentos? [CosumeMed] [CosumeMedObserva]"
)";
    return d;
  }();
  return design.c_str();
}

}  // namespace marvek::employees

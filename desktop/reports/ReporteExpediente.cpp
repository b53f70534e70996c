/*
 * Lets the operator choose one employee, shows the photos and prints the personnel file through a
 * stored template. TraeEmpleado checks a key coming from a picker and writes it into a hidden
 * label, which ClaveElegida later reads back; that label is the form's whole memory of the choice.
 * Printing and designing both turn the key into report data through OpenDataReporte, which walks
 * the table in Partes, runs one statement per entry and adds one named data set for it.
 * DisenoExpediente builds the default template text, and its bands and fields refer to those data
 * sets and column names, so a rename in the SQL part has to be repeated in the design.
 */
#include "ReporteExpediente.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "Clock.h"
#include "FiltrarPorEmpleado.h"
#include "ListaReporte.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "Scope.h"
#include "SeleccionarEmpleados.h"
#include "SqlCommand.h"
#include "Tables.h"
#include "Text.h"

namespace marvek::reports {
namespace {

// Module word handed to Lectura, ImprimePlantilla and DisenaPlantilla. The log line in TraeFoto
// spells the same words in its own literal, so a change here does not reach it.
constexpr const char* kModulo = "Reporte Expediente Por Empleado";

// A null compares as unknown in SQL and therefore falls to Else, so an employee without a joined
// row reads 'No' rather than blank. SiNo("DP.Metro") gives "Case When DP.Metro = 1 Then 'Si' Else
// 'No' End".
std::string SiNo(const std::string& columna) { return "Case When " + columna + " = 1 Then 'Si' Else 'No' End"; }

// Pairs the Si/No expression with the bare column name, so the template can write [Metro] without
// knowing the table alias.
std::vector<CampoSelect> Marcas(const std::string& alias, std::initializer_list<const char*> columnas) {
  std::vector<CampoSelect> c;
  for (const char* col : columnas) c.push_back({SiNo(alias + "." + col), col});
  return c;
}

// Takes columns as they are stored: Tal("E", {"RFC"}) yields the expression E.RFC under the name
// RFC. The alias must be one that the From clause of the same statement declares.
std::vector<CampoSelect> Tal(const std::string& alias, std::initializer_list<const char*> columnas) {
  std::vector<CampoSelect> c;
  for (const char* col : columnas) c.push_back({alias + "." + col, col});
  return c;
}

// Personality traits, all answered on the same four-word scale and all read from the DP alias,
// which ties this list to kDesdePersonales.
std::vector<CampoSelect> Rasgos() {
  std::vector<CampoSelect> c;
  // The column name serves both as the expression, after the "DP." prefix, and as the output name,
  // so a trait is added by adding one word here.
  for (const char* col : {"Decidido", "Energetico", "Rapido", "Directo", "Independiente", "Exigente", "Efusivo",
                          "Entusiasta", "Comunicativo", "Demostrativo", "Sociable", "Inspirador", "Preciso",
                          "Reservado", "Formal", "Analitico", "Reflexivo", "Prudente", "Atento", "Ecuanime",
                          "Cooperativo", "Paciente", "Discreto", "Fiable"})
    c.push_back({Palabras(std::string("DP.") + col, {"Nunca", "A veces", "Generalmente", "Siempre"}, "?"), col});
  return c;
}

// Builds the select list of the personal data part from groups: plain columns, expressions turned
// into words, and Si/No marks. The second member of each pair is the name the template uses in
// brackets, so DisenoExpediente must follow when one changes. The two year parameters used for
// Antiguedad and Edad are bound in OpenDataReporte.
std::vector<CampoSelect> CamposPersonales() {
  // The position in this array is the stored number, so entries must keep their order and new ones
  // go at the end. The texts are placed between single quotes without escaping; an apostrophe in
  // one would end the SQL literal early.
  const char* const licencias[] = {"Sin Licencia", "A Automovilista y motociclista", "B Taxi", "C Pasajeros",
                                   "D Carga", "E Emergencia", "A (Federal) Pasaje y exclusivo de Turismo",
                                   "B (Federal) Carga en sus diferentes modalidades, excepto los materiales y residuos "
                                   "peligrosos",
                                   "C (Federal) Carga de dos o tres ejes (Torton o Rabón)",
                                   "D (Federal) Chofer-Guía de turista",
                                   "E (Federal) Carga de materiales y residuos peligrosos",
                                   "F (Federal) De y hacia los puertos marítimos y aeropuertos federales"};
  // Grows into "Case DP.TipoLicencia When 0 Then 'Sin Licencia' When 1 Then ... Else 'Otra' End".
  // Null matches no When, so a missing personal data row gives 'Otra'.
  std::string licencia = "Case DP.TipoLicencia";
  // The bound is written by hand and has to equal the length of licencias. At i = 2 the piece
  // added is " When 2 Then 'B Taxi'".
  for (int i = 0; i < 12; ++i) licencia += " When " + std::to_string(i) + " Then '" + licencias[i] + "'";
  licencia += " Else 'Otra' End";
  // The groups are joined in the order written, which becomes the column order of the statement
  // and so of the row values.
  return Junta<CampoSelect>(
      {Tal("E", {"ClaveEmpleado", "Nombre", "ApellidoPaterno", "ApellidoMaterno", "Referencia", "RFC", "CURP",
                 "SeguroSocial", "Salario", "FechaDeContratacion", "FechaDeNacimiento", "Calle", "NumeroExterior",
                 "NumeroInterior", "Colonia", "CP", "Localidad", "Municipio", "Entidad", "Ciudad", "TelefonoCasa",
                 "TelefonoTrabajo", "TelefonoCelular", "TelefonoOtro", "EMail", "Facebook", "Twitter", "GooglePlus",
                 "LinkedIn", "Skype", "ClavePuesto", "ClaveDepartamento", "ClavePlan"}),
       {{"Case When E.Sexo = 'F' Then 'Femenino' Else 'Masculino' End", "Sexo"},
        {"Cast(:AnioContratacion as Integer) - Extract(Year From E.FechaDeContratacion)", "Antiguedad"},
        {"Cast(:AnioNacimiento as Integer) - Extract(Year From E.FechaDeNacimiento)", "Edad"},
        {Palabras("E.Status", {"Alta", "Baja Temporal"}, "Baja"), "Status"},
        {Palabras("E.TipoContrato", {"Base", "Eventual", "Honorarios"}, "Otro"), "TipoContrato"},
        {Palabras("E.TipoRelacion", {"Sindicalizado", "Confianza", "Externo"}, "Otro"), "TipoRelacion"},
        {"ES.Estado", "Estado"},
        {"P.DescripcionPuesto", "DescripcionPuesto"},
        {"D.DescripcionDepartamento", "DescripcionDepartamento"},
        {"PAM.DescripcionPlan", "DescripcionPlan"},
        {"PA.Pais", "PaisNacimiento"},
        {"DP.EstadoNacimiento", "EstadoNacimiento"},
        {"DP.MunicipioNacimiento", "MunicipioNacimiento"},
        {"N1.Nacionalidad", "Nacionalidad1"},
        {"N2.Nacionalidad", "Nacionalidad2"},
        {"I1.Idioma", "Idioma"},
        {"I2.Idioma", "LenguaMaterna"},
        {"RE.Religion", "Religion"},
        {"DP.GrupoEtnico", "GrupoEtnico"},
        {"DP.NumDependientes", "NumDependientes"},
        {Palabras("DP.EstadoCivil",
                  {"Soltero", "Casado", "Unión Libre", "Divorciado", "Viudo", "Concubinato", "Amasiato"}, "Otro"),
         "EstadoCivil"},
        {Palabras("DP.TipoVivienda", {"Propia", "Rentada", "De mis padres", "Prestrada"}, "Otra"), "TipoVivienda"},
        {licencia, "TipoLicencia"},
        {Palabras("DP.AseoPersonal", {"Excelente", "Bueno", "Regular", "Malo"}, "Pésimo"), "AseoPersonal"},
        {Palabras("DP.AparienciaPersonal", {"Excelente", "Bueno", "Regular", "Malo"}, "Pésimo"), "AparienciaPersonal"}},
       Marcas("DP", {"ParaViajar", "CambiarDomicilio", "TrabajarDiasNoHabiles", "Metro", "Automovil", "Bicicleta",
                     "Metrobus", "Motocicleta", "Caminando", "Taxi", "Autobus", "Pesero", "TrenLigero", "Tranvia",
                     "Tren", "Lancha", "Moto", "Barco", "Teleferico", "TransporteOtro", "PoseeAutomovil"}),
       Tal("DP", {"PantalonFalda", "CamisaBlusa", "Zapatos", "CascoSombrero", "TallaOtro", "CasaTrabajo",
                  "TrabajoCasa", "MarcaModelo", "Dominancia", "Influencia", "Cumplimiento", "Estabilidad"}),
       Rasgos(),
       {{Palabras("FM.GrupoSanguineo", {"O+", "O-", "A+", "A-", "B+", "B-", "AB+", "AB-"}, "?"), "GrupoSanguineo"},
        {Palabras("FM.ColorDeOjos", {"Castaño", "Negro", "Ambar", "Café", "Avellana", "Verde", "Azul", "Gris"}, "Otro"),
         "ColorDeOjos"},
        {Palabras("FM.ColorDePelo",
                  {"Negro", "Castaño", "Rubio o castaño claro", "Pelirojo o rojo anaranjado", "Gris", "Blanco",
                   "Sin Pelo"},
                  "Otro"),
         "ColorDePelo"},
        {Palabras("FM.Discapacidad", {"Ninguna", "Física", "Sensorial", "Psíquica", "Intelectual o mental"}, "Otra"),
         "Discapacidad"}},
       Tal("FM", {"Estatura", "Peso", "TelefonoEmergencia", "DiscapacidadObserva", "AlergiaAlimentosObserva",
                  "AlergiaMedicamentosObserva", "AlergiaOtraObserva", "DiabetesObserva", "HipertensionObserva",
                  "SobrepesoObserva", "CancerObserva", "CardioObserva", "CronicaOtraObserva",
                  "EnfermedadRelevanteObserva", "IntervencionesObserva", "TratamientoObserva", "CosumeMedObserva"}),
       Marcas("FM", {"NecesitaLentes", "AlergiaAlimentos", "AlergiaMedicamentos", "AlergiaOtra", "Diabetes",
                     "Hipertension", "Sobrepeso", "Cancer", "Cardio", "CronicaOtra", "EnfermedadRelevante",
                     "Intervenciones", "Tratamiento", "CosumeMed"})});
}

// Left joins keep the employee's row when the medical sheet, the personal data or a catalog entry
// is absent; an inner join would drop the whole employee. The joins to Paises, Nacionalidades,
// Idiomas and Religiones use keys from DP, so they have to come after it. Nacionalidades and
// Idiomas are joined twice because a person has two keys into each.
const char* const kDesdePersonales =
    "From Empleados E Left Join Puestos P On (E.ClavePuesto = P.ClavePuesto) Left Join Estados ES On (E.ClaveEstado = "
    "ES.ClaveEstado) Left Join Departamentos D On (E.ClaveDepartamento = D.ClaveDepartamento) Left Join "
    "PlanAsistenciaMaestro PAM On (E.ClavePlan = PAM.ClavePlan) Left Join FichaMedica FM On (E.ClaveEmpleado = "
    "FM.ClaveEmpleado) Left Join DatosPersonales DP On (E.ClaveEmpleado = DP.ClaveEmpleado) Left Join Paises PA On "
    "(DP.ClavePaisNacimiento = PA.ClavePais) Left Join Nacionalidades N1 On (DP.ClaveNacionalidad1 = "
    "N1.ClaveNacionalidad) Left Join Nacionalidades N2 On (DP.ClaveNacionalidad2 = N2.ClaveNacionalidad) Left Join "
    "Idiomas I1 On (DP.ClaveIdioma = I1.ClaveIdioma) Left Join Idiomas I2 On (DP.ClaveIdiomaLenguaMaterna = "
    "I2.ClaveIdioma) Left Join Religiones RE On (DP.ClaveReligion = RE.ClaveReligion) Where E.ClaveEmpleado = "
    ":ClaveEmpleado";

// One part of the report: its data set, its statement and the words of its log lines.
struct Parte {
  // Name under which the rows reach the report. The bands in DisenoExpediente ask for it by the
  // same text, and OpenDataReporte compares it to recognise the personal data part.
  std::string dataSet;
  // Used when the database library itself reports the error, that is, for a soci_error.
  std::string modulo;          // module word of the log line
  std::string moduloOtro;      // the module word of the line for any other failure
  // Returns the statement and, as a side effect, fills the vector with its column names in select
  // order. The names must come from the same call as the text, or values would be shown under the
  // wrong names.
  std::function<std::string(std::vector<std::string>&)> select;
};

// Every column of a personnel table for the employee, in the order of its rows.
std::string TodasLasColumnas(const char* tabla, std::vector<std::string>& columnas) {
  // The list comes from the schema definition, so a column added there enters the report data
  // without a change here. The name is used as both expression and output name because a single
  // table needs no alias.
  std::vector<CampoSelect> campos;
  for (const schema::ColumnDef& c : schema::Table(tabla).columns) campos.push_back({std::string(c.name), std::string(c.name)});
  // The table name is pasted into the statement, since SQL parameters cannot stand for
  // identifiers; callers pass fixed literals. The employee key stays a bound parameter.
  return ListaSelect(campos, columnas) + "From " + tabla + " Where ClaveEmpleado = :ClaveEmpleado Order By ID";
}

// Reads a table that links employees to a catalog and adds the catalog's text. For sports it
// selects X.ClaveEmpleado, X.ID, X.ClaveDeporte and C.Deporte from DeportesEmpleado X joined to
// Deportes C on ClaveDeporte. The key column must have the same name in both tables, because clave
// is used on either side of the join.
std::string Catalogo(const char* tabla, const char* catalogo, const char* clave, const char* nombre,
                     std::vector<std::string>& columnas) {
  // The X and C prefixes are needed because the key exists in both tables and would be ambiguous
  // alone. With the left join, a link whose catalog entry is gone still gives a row, with a null
  // name.
  return ListaSelect({{"X.ClaveEmpleado", "ClaveEmpleado"}, {"X.ID", "ID"}, {std::string("X.") + clave, clave},
                      {std::string("C.") + nombre, nombre}},
                     columnas) +
         "From " + tabla + " X Left Join " + catalogo + " C On (X." + clave + " = C." + clave +
         ") Where X.ClaveEmpleado = :ClaveEmpleado Order By X.ID";
}

// Table that drives OpenDataReporte: a new section of the file needs an entry here and a band in
// DisenoExpediente. The entries are read in this order, so the first one that fails decides which
// error the operator sees.
const std::vector<Parte>& Partes() {
  // Built on the first call and kept for the life of the program. That is sound because the
  // lambdas capture nothing; key, session and column names arrive from outside on each run.
  static const std::vector<Parte> partes = {
      {"frxDBDatasetDatosPersonales", "Datos Personales", "Datos Personales",
       [](std::vector<std::string>& c) { return ListaSelect(CamposPersonales(), c) + kDesdePersonales; }},
      {"frxDBDatasetDeportesEmpleado", "Datos Personales", "Empleados",
       [](std::vector<std::string>& c) { return Catalogo("DeportesEmpleado", "Deportes", "ClaveDeporte", "Deporte", c); }},
      {"frxDBDatasetPasatiemposEmpleado", "Datos Personales", "Empleados",
       [](std::vector<std::string>& c) {
         // The sports and pastimes entries log database errors under "Datos Personales" but other
         // failures under "Empleados", which is why Parte carries two module words.
         return Catalogo("PasatiemposEmpleado", "Pasatiempos", "ClavePasatiempo", "Pasatiempo", c);
       }},
      {"frxDBDatasetEscolaridad", "Escolaridad", "Escolaridad",
       [](std::vector<std::string>& c) { return TodasLasColumnas("Escolaridad", c); }},
      {"frxDBDatasetHabilidades", "Habilidades", "Habilidades",
       [](std::vector<std::string>& c) { return TodasLasColumnas("Habilidades", c); }},
      {"frxDBDatasetIdiomaEmpleado", "Idioma Empleado", "Idioma Empleado",
       [](std::vector<std::string>& c) { return TodasLasColumnas("IdiomaEmpleado", c); }},
      {"frxDBDatasetSoftwareEmpleado", "Software Empleado", "Software Empleado",
       [](std::vector<std::string>& c) { return TodasLasColumnas("SoftwareEmpleado", c); }},
      {"frxDBDatasetHistoriaLaboral", "Historia Laboral", "Historia Laboral",
       [](std::vector<std::string>& c) { return TodasLasColumnas("HistoriaLaboral", c); }},
  };
  return partes;
}

// A part that cannot be read stops the report: logged, shown, and no data.
std::nullopt_t Falla(const std::string& modulo, const std::string& mensaje, const std::string& error) {
  // The log entry is written before the message box, so it already exists while the box waits for
  // the operator.
  RegistraError(modulo, mensaje, error);
  ErrorBox(mensaje + ": " + error);
  // Returning nullopt_t lets OpenDataReporte write "return Falla(...)" and have it convert to an
  // empty optional.
  return std::nullopt;
}

// Looks at the first three bytes, FF D8 FF, with which a JPEG stream begins; the rest of the image
// is not examined. The size test comes first so that shorter data is never indexed. The casts
// matter where char is signed: there the byte FF reads as -1 and would not equal 0xFF.
bool EsJpeg(const std::string& bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

}  // namespace

// Builds the controls and wires their handlers. The template is tied to kClaveExpediente, the key
// of its stored design, with DisenoExpediente as its built-in text. No employee is chosen yet, so
// the key label starts empty.
TfrmReporteExpedientePorEmpleado::TfrmReporteExpedientePorEmpleado(MainState& state)
    : ui::Form("TfrmReporteExpedientePorEmpleado"), state_(state), plantilla_{"", kClaveExpediente, DisenoExpediente()} {
  SetCaption("Imprimir Expediente por Empleado");
  // The form is freed when it closes, so callers must not keep using a pointer to it afterwards.
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  btnImprimirCredencial = top->Add<ui::Button>("btnImprimirCredencial", "Imprimir");
  btnImprimirCredencial->SetHint("Reportes de Asistencia");
  PopupMenuImprimir = Add<ui::Menu>("PopupMenuImprimir");
  PopupMenuImprimir->AddItem("mnuImprimir", "Imprimir")->OnClick = [this] { mnuImprimirClick(); };
  PopupMenuImprimir->AddItem("mnuDisenar", "Diseñar")->OnClick = [this] { mnuDisenarClick(); };
  PopupMenuImprimir->AddItem("mnuOriginal", "Original")->OnClick = [this] { mnuOriginalClick(); };
  // The print button gets no click handler of its own; its three actions are reached through this
  // menu.
  btnImprimirCredencial->SetDropDown(PopupMenuImprimir);
  btnFiltrarPorEmpleado = top->Add<ui::Button>("btnFiltrarPorEmpleado");
  btnFiltrarPorEmpleado->SetHint("Filtrar por Empleado");
  top->Add<ui::Label>("lblEmpleado", "Empleado");
  sbSeleccionaEmpleado = top->Add<ui::Button>("sbSeleccionaEmpleado");
  sbSeleccionaEmpleado->SetHint("Seleccionar Empleado");
  lblClaveYNombre = top->Add<ui::Label>("lblClaveYNombre", "");
  lblClaveEmpleado = top->Add<ui::Label>("lblClaveEmpleado", "");
  // Hidden because it stores the bare key for ClaveElegida, while the visible label beside it
  // mixes key and name and could not be parsed as a number.
  lblClaveEmpleado->SetVisible(false);

  auto* fotos = Add<ui::Panel>("pnlFotos", ui::Layout::Row);
  fotos->SetStretch(true);
  auto* activa = fotos->Add<ui::Panel>("pnlFotoActiva", ui::Layout::Column);
  activa->Add<ui::Label>("lblFotoActiva", "Foto 1");
  imgFotoActiva = activa->Add<ui::Image>("imgFotoActiva");
  imgFotoActiva->SetStretch(true);
  activa->SetStretch(true);
  auto* miniaturas = fotos->Add<ui::Panel>("pnlMiniaturas", ui::Layout::Column);
  imgFoto1 = miniaturas->Add<ui::Image>("imgFoto1");
  imgFoto2 = miniaturas->Add<ui::Image>("imgFoto2");
  imgFoto3 = miniaturas->Add<ui::Image>("imgFoto3");
  imgFotoFondo = Add<ui::Image>("imgFotoFondo");
  // Never shown itself: its data is the placeholder TraeFoto copies into the visible images.
  imgFotoFondo->SetVisible(false);

  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  sbSeleccionaEmpleado->OnClick = [this] { sbSeleccionaEmpleadoClick(); };
  // The argument counts from 1, matching the photo numbers, and imgFotoClick turns it into an
  // array index.
  imgFoto1->OnClick = [this] { imgFotoClick(1); };
  imgFoto2->OnClick = [this] { imgFotoClick(2); };
  imgFoto3->OnClick = [this] { imgFotoClick(3); };
}

// Reads the choice back from the hidden label. The print and design handlers take 0 to mean that
// nobody is chosen, so 0 cannot serve as an employee key here.
int TfrmReporteExpedientePorEmpleado::ClaveElegida() const {
  return static_cast<int>(ui::ValueToInt(ui::Value(Trim(lblClaveEmpleado->Caption()))));
}

// Makes an employee the current choice, and returns true only when that happened. The labels are
// written after the connection, the read, the existence test and the scope test have all passed,
// so a refused key leaves the previous employee and photos in place.
bool TfrmReporteExpedientePorEmpleado::TraeEmpleado(int claveEmpleado) {
  if (!state_.ConnectDB()) return false;
  // Declared outside the lambda because the rows are needed after Lectura has returned.
  std::vector<employees::DbRow> rows;
  const bool ok = Lectura(state_, kModulo, "Error al leer la tabla Empleados", [&] {
    employees::SqlCommand query(
        "Select E.ClaveEmpleado, Trim(" + NombreCompleto("E") +
        "), E.ClaveDepartamento, E.ClavePuesto, E.ClaveSucursal, E.ClaveCentroDeCosto From Empleados E Left Join "
        "Estados ES On (E.ClaveEstado = ES.ClaveEstado) Where E.ClaveEmpleado = :ClaveEmpleado");
    query.Bind("ClaveEmpleado", claveEmpleado);
    rows = query.Rows(state_.Session());
  });
  if (!ok) return false;
  // An unknown key is an ordinary answer, not a read error, so it gets a message of its own.
  if (rows.empty()) {
    InfoBox("La clave de Empleado " + std::to_string(claveEmpleado) + " no ha sido registrada");
    return false;
  }
  // A key handed over is checked against the operator's scope again.
  const auto at = [&](int i) { return static_cast<int>(ui::ValueToInt(rows[0][static_cast<std::size_t>(i)])); };
  // Positions 2 to 5 are department, post, branch and cost centre, in the order of the Select
  // above. Reordering those columns would compare the wrong keys with the operator's scope. A
  // returned text is the refusal shown to the operator.
  if (auto refusal = employees::EmployeeScopeRefusal(employees::OperatorScope::Of(state_), {at(2), at(3), at(4), at(5)})) {
    InfoBox(*refusal);
    return false;
  }
  lblClaveYNombre->SetCaption(std::to_string(claveEmpleado) + " " + ui::ValueText(rows[0][1]));
  // From here on, printing uses this key. The photos are loaded after it, and since TraeFoto
  // handles its own read errors, a bad picture does not undo the choice.
  lblClaveEmpleado->SetCaption(std::to_string(claveEmpleado));
  TraeFoto(claveEmpleado);
  return true;
}

// Loads the three photos of the UsuariosTerminal row whose ID is the employee key.
void TfrmReporteExpedientePorEmpleado::TraeFoto(int id) {
  // Index 0 is the large image, so photo number n can be used directly as the index of its
  // thumbnail.
  ui::Image* const imagenes[] = {imgFotoActiva, imgFoto1, imgFoto2, imgFoto3};
  // All four images are reset first; otherwise an employee with fewer photos would keep pictures
  // of the one shown before.
  for (ui::Image* image : imagenes) image->SetData(imgFotoFondo->Data());
  // Photos are read one at a time, so those before a failing one are already on screen. If photo 2
  // fails, photo 1 stays and photo 3 is not tried.
  for (int n = 1; n <= 3; ++n) {
    try {
      employees::SqlCommand query("Select Foto" + std::to_string(n) + " From UsuariosTerminal Where ID = :ID");
      query.Bind("ID", id);
      const auto foto = query.Blob(state_.Session());
      // A null or empty photo is normal: its thumbnail keeps the placeholder and the next number
      // is tried.
      if (!foto || foto->empty()) continue;
      // Thrown to reach the handler below, so a wrong format is logged and ends the loop in the
      // same way as a failed read.
      if (!EsJpeg(*foto)) throw std::runtime_error("la foto no es un JPEG");
      imagenes[n]->SetData(std::vector<std::uint8_t>(foto->begin(), foto->end()));
      // The large image starts with photo 1. When that one is absent it keeps the placeholder,
      // even if photo 2 or 3 exists, until a thumbnail is clicked.
      if (n == 1) imgFotoActiva->SetData(imgFoto1->Data());
    } catch (const std::exception& e) {
      // The pictures decoded so far stay.
      EscribeBitacora(BitacoraStamp() + "|Reporte Expediente Por Empleado|Formato de foto no soportado. Use JPG|ID: " +
                      std::to_string(id) + "|Error" + e.what());
      return;
    }
  }
}

void TfrmReporteExpedientePorEmpleado::imgFotoClick(int foto) {
  // Expects foto from 1 to 3 and does not check it; the constructor passes just these values. A
  // click on the second thumbnail arrives as 2 and reads index 1.
  ui::Image* const miniaturas[] = {imgFoto1, imgFoto2, imgFoto3};
  imgFotoActiva->SetData(miniaturas[foto - 1]->Data());
}

// Needs an open connection, which both callers obtain through ConnectDB beforehand. The data is
// local and returned only after the last part is read, so a failure midway discards what was
// gathered.
std::optional<report::ReportData> TfrmReporteExpedientePorEmpleado::OpenDataReporte(int claveEmpleado) {
  report::ReportData data;
  for (const Parte& parte : Partes()) {
    // Fresh for each part, so column names and rows of one statement cannot mix with those of the
    // next.
    Resultado leido;
    try {
      employees::SqlCommand query(parte.select(leido.columnas));
      query.Bind("ClaveEmpleado", claveEmpleado);
      // The personal data statement alone contains these two parameters. They carry the current
      // year, from which SQL subtracts the year of the stored date: 2024 with a hiring date in
      // 2019 gives an Antiguedad of 5.
      if (parte.dataSet == "frxDBDatasetDatosPersonales")
        query.Bind("AnioContratacion", Today().Year()).Bind("AnioNacimiento", Today().Year());
      leido.filas = query.Rows(state_.Session());
      if (parte.dataSet == "frxDBDatasetDatosPersonales") {
        // The photo of the file: the one FotoActiva names, else the first.
        employees::SqlCommand foto(
            "Select Case FotoActiva When 2 Then Foto2 When 3 Then Foto3 Else Foto1 End From UsuariosTerminal Where ID "
            "= :ID");
        foto.Bind("ID", claveEmpleado);
        // No row or a null photo becomes an empty string, so the column exists either way and the
        // template's image field finds it.
        const std::string bytes = foto.Blob(state_.Session()).value_or("");
        // The name is added at the end of the columns and the bytes at the end of each row, which
        // keeps names and values aligned. Both steps have to stay together and after the main
        // query, because the row vector is replaced by that query.
        leido.columnas.push_back("Foto");
        for (employees::DbRow& fila : leido.filas) fila.push_back(bytes);
      }
    } catch (const soci::soci_error& e) {
      // This handler must stand before the general one: soci_error derives from std::runtime_error
      // and would otherwise be caught there, under the other module word and message.
      return Falla(parte.modulo, "Error al preparar el Reporte", e.get_error_message());
    } catch (const std::exception& e) {
      return Falla(parte.moduloOtro, "Error al leer la tabla Empleados", e.what());
    }
    data.Add(DataSetDe(leido, parte.dataSet));
  }
  // Values that belong to the report as a whole rather than to a data set. Empresa shares its name
  // with a column of the work history, so the design writes that column with its data set in
  // front.
  data.SetVariable("Empresa", state_.gRazonSocial);
  data.SetVariable("Version", "Marvek 3");
  data.SetVariable("UserName", state_.gLogin);
  return data;
}

void TfrmReporteExpedientePorEmpleado::btnFiltrarPorEmpleadoClick() {
  // The dialog's ownership passes to OpenPicker, and this form goes along as the opener whose
  // TraeEmpleado takes the chosen key.
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "ReporteExpedientePorEmpleado",
                        *this, btnFiltrarPorEmpleado);
}

void TfrmReporteExpedientePorEmpleado::sbSeleccionaEmpleadoClick() {
  employees::OpenPicker(std::make_unique<employees::TfrmSeleccionarEmpleados>(state_), "ReporteExpedientePorEmpleado",
                        *this, sbSeleccionaEmpleado);
}

void TfrmReporteExpedientePorEmpleado::mnuImprimirClick() {
  const int clave = ClaveElegida();
  // Tested before connecting, so a missing choice costs no database access.
  if (clave == 0) return InfoBox("Seleccione un Empleado");
  if (!state_.ConnectDB()) return;
  // An empty result has already been logged and shown by Falla, so nothing more is reported here.
  if (auto data = OpenDataReporte(clave)) ImprimePlantilla(state_, plantilla_, *data, kModulo);
}

void TfrmReporteExpedientePorEmpleado::mnuDisenarClick() {
  const int clave = ClaveElegida();
  if (clave == 0) return InfoBox("Seleccione un Empleado");
  if (!state_.ConnectDB()) return;
  // The designer gets the chosen employee's real data, which is why designing also requires a
  // choice and a connection.
  if (auto data = OpenDataReporte(clave)) DisenaPlantilla(state_, plantilla_, *data, kModulo);
}

// Works on the template alone, so it needs no chosen employee.
void TfrmReporteExpedientePorEmpleado::mnuOriginalClick() { PlantillaOriginal(state_, plantilla_); }

}  // namespace marvek::reports

namespace marvek::reports {

// Default design as text, put together by three helpers: pagina opens a section, campos fills it
// with label and value lines, lista prints a table. Bracketed names must match columns of the data
// set or variables set in OpenDataReporte.
std::string DisenoExpediente() {
  // Starts a section on a new page and repeats the employee's key and name under its title. It is
  // bound to the personal data set, so the fields that follow can use that set's columns.
  const auto pagina = [](const std::string& titulo) {
    return "band masterdata dataset=frxDBDatasetDatosPersonales height=12 newpage=yes\n"
           "  text x=0 y=0 w=196 h=8 size=14 bold=yes value=\"" + titulo + "\"\n"
           "  text x=0 y=7 w=196 h=5 value=\"[ClaveEmpleado] [Nombre] [ApellidoPaterno] [ApellidoMaterno]\"\n";
  };
  // Writes a heading band and then a data band of height 5 for the rows of the given set. The
  // texts go between double quotes unescaped, so they must not contain one.
  const auto lista = [](const std::string& dataset, const std::string& titulo, const std::string& fila) {
    return "band dataheader height=8\n"
           "  text x=0 y=1 w=196 h=6 size=11 bold=yes value=\"" + titulo + "\"\n"
           "band masterdata dataset=" + dataset + " height=5\n"
           "  text x=0 y=0 w=196 h=5 value=\"" + fila + "\"\n";
  };
  // Returns text lines without a band of their own, so the result has to be appended right after a
  // pagina to belong to its band.
  const auto campos = [](std::initializer_list<std::pair<const char*, const char*>> filas) {
    std::string text;
    // Starts below the title and name lines, which end at 12. Rows are 5 high and move down by 5,
    // so the third pair sits at y = 24.
    double y = 14;
    for (const auto& [etiqueta, valor] : filas) {
      text += "  text x=0 y=" + std::to_string(y) + " w=60 h=5 bold=yes value=\"" + etiqueta + "\"\n";
      text += "  text x=60 y=" + std::to_string(y) + " w=136 h=5 value=\"" + valor + "\"\n";
      y += 5;
    }
    return text;
  };
  // The pieces are joined in print order: page setup and footer, cover, then the sections. The
  // photo line directly follows the "Datos Generales" heading because it belongs to that band.
  return std::string("report format=1 name=\"Expediente\"\n"
                     "page size=Letter orientation=portrait margins=10,10,10,10\n"
                     "font family=\"DejaVu Sans\" size=9\n"
                     "band pagefooter height=6\n"
                     "  text x=0 y=0 w=98 h=5 value=\"Marvek 3.0\"\n"
                     "  text x=98 y=0 w=98 h=5 align=right value=\"Página [Page#]\"\n"
                     "band masterdata dataset=frxDBDatasetDatosPersonales height=40\n"
                     "  text x=0 y=10 w=196 h=12 size=22 bold=yes align=center value=\"Expediente\"\n"
                     "  text x=0 y=26 w=196 h=8 size=14 align=center value=\"[ClaveEmpleado] [Nombre] "
                     "[ApellidoPaterno] [ApellidoMaterno]\"\n") +
         pagina("Datos Generales") + "  image x=160 y=0 w=36 h=44 field=FOTO\n" +
         campos({{"Sexo", "[Sexo]"}, {"Edad", "[Edad]"}, {"Antigüedad", "[Antiguedad]"},
                 {"Puesto", "[ClavePuesto] [DescripcionPuesto]"}, {"Salario", "[Salario]"},
                 {"Departamento", "[ClaveDepartamento] [DescripcionDepartamento]"}, {"Referencia", "[Referencia]"},
                 {"RFC", "[RFC]"}, {"CURP", "[CURP]"}, {"Status", "[Status]"},
                 {"Fecha de Nacimiento", "[FormatDate(FechaDeNacimiento, 'dd/mm/yyyy')]"},
                 {"Fecha de Contratación", "[FormatDate(FechaDeContratacion, 'dd/mm/yyyy')]"},
                 {"Contrato y Relación", "[TipoContrato] [TipoRelacion]"},
                 {"Dirección", "[Calle] [NumeroExterior] [NumeroInterior] [Colonia] [CP] [Estado]"},
                 {"Teléfonos", "[TelefonoCasa] [TelefonoCelular]"}, {"E-mail", "[EMail]"},
                 {"Redes", "[Facebook] [Twitter] [LinkedIn] [Skype]"},
                 {"Plan de Asistencia", "[ClavePlan] [DescripcionPlan]"}}) +
         pagina("Datos Personales") +
         campos({{"Lugar de Nacimiento", "[MunicipioNacimiento] [EstadoNacimiento] [PaisNacimiento]"},
                 {"Nacionalidades", "[Nacionalidad1] [Nacionalidad2]"},
                 {"Idioma y Lengua Materna", "[Idioma] [LenguaMaterna]"},
                 {"Disponibilidad", "Viajar: [ParaViajar]  Cambiar domicilio: [CambiarDomicilio]"},
                 {"Grupo Étnico", "[GrupoEtnico]"}, {"Religión", "[Religion]"}, {"Estado Civil", "[EstadoCivil]"}}) +
         pagina("Pasatiempos y Deportes") +
         lista("frxDBDatasetPasatiemposEmpleado", "Pasatiempos", "[Pasatiempo]") +
         lista("frxDBDatasetDeportesEmpleado", "Deportes", "[Deporte]") + pagina("Transporte y Vivienda") +
         campos({{"Metro / Automóvil / Autobús", "[Metro] / [Automovil] / [Autobus]"},
                 {"Vivienda", "[TipoVivienda]"}, {"Automóvil", "[PoseeAutomovil] [MarcaModelo]"},
                 {"Licencia", "[TipoLicencia]"}, {"Tiempos de Traslado", "[CasaTrabajo] [TrabajoCasa]"},
                 {"Tallas", "[PantalonFalda] [CamisaBlusa] [Zapatos]"}}) +
         pagina("Rasgos de Personalidad") +
         campos({{"Perfil", "D [Dominancia]  I [Influencia]  C [Cumplimiento]  E [Estabilidad]"},
                 {"Decidido / Energético", "[Decidido] / [Energetico]"},
                 {"Sociable / Preciso", "[Sociable] / [Preciso]"}, {"Paciente / Fiable", "[Paciente] / [Fiable]"}}) +
         pagina("Ficha Medica") +
         campos({{"Grupo Sanguíneo", "[GrupoSanguineo]"}, {"Estatura y Peso", "[Estatura] [Peso]"},
                 {"Ojos y Pelo", "[ColorDeOjos] [ColorDePelo]"}, {"Discapacidad", "[Discapacidad]"},
                 {"Alergias", "[AlergiaAlimentos] [AlergiaMedicamentos] [AlergiaOtra]"},
                 {"Teléfono de Emergencia", "[TelefonoEmergencia]"}}) +
         pagina("Escolaridad") +
         lista("frxDBDatasetEscolaridad", "Escolaridad", "[Institucion] [Comprobante] [PorCienConcluido]%") +
         lista("frxDBDatasetHabilidades", "Habilidades", "[Descripcion] [Dominio]") +
         lista("frxDBDatasetIdiomaEmpleado", "Idiomas", "[Idioma] [PorCienHablado]% [PorCienEscrito]%") +
         lista("frxDBDatasetSoftwareEmpleado", "Software", "[Software] [PorCienDominio]%") + pagina("Historia Laboral") +
         lista("frxDBDatasetHistoriaLaboral", "Empleos anteriores",
               "[frxDBDatasetHistoriaLaboral.Empresa] [Puesto] [SueldoINI] [SueldoFIN] [JefeInmediato] [Separacion] [Contacto]");
}

}  // namespace marvek::reports

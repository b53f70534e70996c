/*
 * Imports rows of cells as departments, positions or employees. Tabla keeps the rows before the
 * first gap and names their cells by the fixed titles, and ImportaRegistros then runs the
 * callbacks over them. For each row claveDe takes the given key, looks for a matching record or
 * asks for a new key, and escribe updates or inserts. The callbacks share local counters by
 * reference, so claveDe must run once per row, in order, and before that row's escribe. The result
 * pairs row positions with the keys written.
 */
#include "ImportaHoja.h"

#include <soci/soci.h>

#include "ModuleWindow.h"
#include "Settings.h"
#include "Text.h"
#include "Tools.h"

namespace marvek::payroll {
namespace {

// The names are joined straight into SQL text, so they must remain fixed literals and never come
// from the cells.
struct FormaHoja {
  const char* tabla;
  const char* clave;
  const char* descripcion;
  const char* corta;
  Existencia existencia;
};

// The enum value is the index, so the entries must follow the order of HojaCatalogo.
const FormaHoja& FormaDe(HojaCatalogo hoja) {
  static const FormaHoja formas[] = {
      {"Departamentos", "ClaveDepartamento", "DescripcionDepartamento", "DescripcionDepartamentoCorta",
       {"Departamentos", "ClaveDepartamento", "Existe Departamento", "Error al leer la tabla Departamentos"}},
      {"Puestos", "ClavePuesto", "DescripcionPuesto", "DescripcionPuestoCorta",
       {"Puestos", "ClavePuesto", "Existe Puesto", "Error al leer la tabla Puestos"}},
  };
  return formas[static_cast<int>(hoja)];
}

// The rows up to the first without a key cell or a description cell.
TablaLeida Tabla(const std::vector<std::string>& titulos, const std::vector<employees::DbRow>& filas,
                 std::size_t descripcion) {
  TablaLeida t;
  t.columnas = titulos;
  for (const employees::DbRow& f : filas) {
    // The size test comes first so that both cell accesses stay within the row. Only a cell
    // without a value ends the table; one with blank text passes and is judged later by claveDe. A
    // row that wants its key assigned therefore still needs something in the first cell, such as
    // 0.
    if (f.size() <= descripcion || std::holds_alternative<std::monostate>(f[0]) ||
        std::holds_alternative<std::monostate>(f[descripcion]))
      break;
    t.filas.push_back(f);
  }
  t.leida = true;
  return t;
}

// The key of the first row whose column equals the value, if any (fixed names, bound value).
std::optional<int> Busca(soci::session& db, const char* tabla, const char* clave, const char* columna,
                         const std::string& valor) {
  // Min returns one row even when nothing matches, with null in it, so the indicator tells "not
  // found" apart from a key. If several records share the value, the lowest key wins.
  int encontrada = 0;
  soci::indicator ind = soci::i_null;
  soci::transaction tr(db);
  db << "Select Min(" + std::string(clave) + ") From " + tabla + " Where " + columna + " = :Valor",
      soci::use(valor, "Valor"), soci::into(encontrada, ind);
  tr.commit();
  return ind == soci::i_ok ? std::optional<int>(encontrada) : std::nullopt;
}

int Siguiente(soci::session& db, const char* tabla, const char* clave) {
  soci::transaction tr(db);
  const int next = SiguienteClaveEn(db, tabla, clave);
  tr.commit();
  return next;
}

}  // namespace

// The position gives a cell its meaning and the text is the name the callbacks look it up by.
// ImportaEmpleadosHoja relies on Nombre being at index 3, so a title inserted before it means
// changing that number too.
const std::vector<std::string>& TitulosEmpleados() {
  static const std::vector<std::string> t = {
      "ClaveEmpleado", "RFC",    "CURP",         "Nombre", "ApellidoPaterno", "ApellidoMaterno", "ClaveDepartamento",
      "ClavePuesto",   "ClavePlan", "Calle",     "Colonia", "Municipio",      "TelefonoCasa",    "EMail",
      "FechaDeContratacion", "FechaDeNacimiento", "Sexo", "Salario", "SeguroSocial", "Relación", "Referencia"};
  return t;
}

// Index 1 must remain the description: ImportaCatalogoHoja uses it for the end of the table and
// for the column name. The first and third titles are the same in both lists, because the
// callbacks name them literally.
const std::vector<std::string>& TitulosCatalogo(HojaCatalogo hoja) {
  static const std::vector<std::string> d = {"Clave Numérica", "Descripción Departamento", "Clave Alfanumérica"};
  static const std::vector<std::string> p = {"Clave Numérica", "Descripción Puesto", "Clave Alfanumérica"};
  return hoja == HojaCatalogo::Departamentos ? d : p;
}

// Whatever is not recognised as female gives "M", an empty cell included; " femenino " gives "F".
std::string SexoHoja(const std::string& text) {
  const std::string t = Trim(text);
  return t == "F" || t == "f" || EqualsNoCase(t, "Femenino") ? "F" : "M";
}

// Empty text is accepted and stands for 1 January 1960 at 12 hours, while text of another shape
// gives nullopt. "05/03/2020" is day 5 of month 3; "5/3/2020" has 8 characters and is refused. The
// length is tested first, so the separators can be read by index.
std::optional<DateTime> FechaHoja(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return DateTime::FromParts(1960, 1, 1, 12);
  if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
  const int dia = ToIntDef(t.substr(0, 2), 0), mes = ToIntDef(t.substr(3, 2), 0), anio = ToIntDef(t.substr(6, 4), 0);
  return DateTime::TryFromParts(anio, mes, dia);
}

int PrimeraClaveLibre(soci::session& db, HojaCatalogo hoja) {
  return Siguiente(db, FormaDe(hoja).tabla, FormaDe(hoja).clave);
}

int PrimeraClaveLibreEmpleados(soci::session& db) { return Siguiente(db, "Empleados", "ClaveEmpleado"); }

// The callbacks capture locals by reference, so imp must not be used after this function returns.
ResultadoHoja ImportaCatalogoHoja(soci::session& db, HojaCatalogo hoja, const std::vector<employees::DbRow>& filas,
                                  NoRepetir modo, const Avance& avance) {
  const FormaHoja& forma = FormaDe(hoja);
  const TablaLeida tabla = Tabla(TitulosCatalogo(hoja), filas, 1);
  const std::string columnaDescripcion = TitulosCatalogo(hoja)[1];
  ResultadoHoja out;
  // fila is the position of the next row and ultima that of the row being handled. Tabla only cuts
  // rows off the end, so these positions also hold in the caller's filas.
  std::size_t fila = 0, ultima = 0;
  Importador imp;
  imp.clave = "Clave Numérica";
  imp.claveDe = [&](const FilaLeida& f) -> std::optional<int> {
    // Counts before any return, so rows left without a key do not shift the positions of later
    // ones.
    ultima = fila++;
    const std::string descripcion = f.Texto(columnaDescripcion.c_str());
    if (Trim(descripcion).empty()) return std::nullopt;
    int clave = f.Entero("Clave Numérica");
    // Without a positive key the mode decides which column identifies the record. With key 0 and
    // code "VEN" in ClaveAlfanumerica mode, a record found under key 12 is updated, and if there
    // is none a new key is requested. A blank code in that mode gives no key and never reaches the
    // search, where it could match a record with an empty code.
    if (clave <= 0) {
      const std::string corta = f.Texto("Clave Alfanumérica");
      std::optional<int> hallada;
      if (modo == NoRepetir::ClaveAlfanumerica && !Trim(corta).empty())
        hallada = Busca(db, forma.tabla, forma.clave, forma.corta, corta);
      else if (modo == NoRepetir::Descripcion)
        hallada = Busca(db, forma.tabla, forma.clave, forma.descripcion, descripcion);
      else
        return std::nullopt;
      clave = hallada ? *hallada : Siguiente(db, forma.tabla, forma.clave);
    }
    return clave;
  };
  imp.existencias = {forma.existencia};
  imp.escribe = [&](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe,
                    std::string& paso) {
    // As std::string the names can be joined with + to the literals below.
    const std::string t = forma.tabla, d = forma.descripcion, c = forma.corta, k = forma.clave;
    employees::SqlCommand s(existe[0] ? "Update " + t + " Set " + d + " = :Descripcion, " + c + " = :Corta Where " + k +
                                            " = :Clave"
                                      : "Insert Into " + t + " (" + k + ", " + d + ", " + c +
                                            ") Values (:Clave, :Descripcion, :Corta)");
    s.Bind("Descripcion", f.Texto(columnaDescripcion.c_str())).Bind("Corta", f.Texto("Clave Alfanumérica"));
    s.Bind("Clave", clave);
    EjecutaPaso(db, s, paso, std::string(existe[0] ? "Error al actualizar en " : "Error al insertar en ") + t);
    out.claves.emplace_back(ultima, clave);
  };
  out.resultado = ImportaRegistros(db, tabla, imp, avance);
  return out;
}

// Follows the same scheme as ImportaCatalogoHoja, but matches by RFC or CURP, checks dates and
// scope before writing, and may write up to three tables per row.
ResultadoHoja ImportaEmpleadosHoja(soci::session& db, const std::vector<employees::DbRow>& filas, NoRepetir modo,
                                   const employees::OperatorScope& scope, const Avance& avance) {
  const TablaLeida tabla = Tabla(TitulosEmpleados(), filas, 3);
  ResultadoHoja out;
  std::size_t fila = 0, ultima = 0;
  bool dada = false;  // the row gave its key: it also gets a HIKVISION user
  Importador imp;
  imp.clave = "ClaveEmpleado";
  imp.claveDe = [&](const FilaLeida& f) -> std::optional<int> {
    ultima = fila++;
    if (Trim(f.Texto("Nombre")).empty()) return std::nullopt;
    int clave = f.Entero("ClaveEmpleado");
    // Set again for each row that has a name, and read by escribe when it decides on the
    // HVUsuariosTerminal record.
    dada = clave >= 1;
    if (!dada) {
      std::optional<int> hallada;
      // A blank RFC in ClaveAlfanumerica mode leaves the row without a key. In Descripcion mode an
      // empty CURP skips the search and goes on to a new key, so the row becomes a new employee.
      if (modo == NoRepetir::ClaveAlfanumerica && !Trim(f.Texto("RFC")).empty())
        hallada = Busca(db, "Empleados", "ClaveEmpleado", "RFC", f.Texto("RFC"));
      else if (modo == NoRepetir::Descripcion && !f.Texto("CURP").empty())
        hallada = Busca(db, "Empleados", "ClaveEmpleado", "CURP", f.Texto("CURP"));
      else if (modo == NoRepetir::ClaveAlfanumerica)
        return std::nullopt;
      clave = hallada ? *hallada : Siguiente(db, "Empleados", "ClaveEmpleado");
    }
    return clave;
  };
  // The dates are checked here because escribe dereferences the result of FechaHoja without
  // testing it; dropping a column from this list would allow an empty optional there. An empty
  // date cell is not refused, as FechaHoja gives it a default.
  imp.rechazo = [scope](const FilaLeida& f) -> std::optional<std::string> {
    for (const char* c : {"FechaDeContratacion", "FechaDeNacimiento"})
      if (!FechaHoja(f.Texto(c))) return std::string("la fecha ") + c + " no es dd/MM/aaaa (" + f.Texto(c) + ")";
    return employees::EmployeeScopeRefusal(scope, {f.Entero("ClaveDepartamento"), f.Entero("ClavePuesto"), 0, 0});
  };
  // escribe reads the answers by position: 0 for the employee, 1 for the terminal user, 2 for the
  // HV user.
  imp.existencias = {{"Empleados", "ClaveEmpleado", "Existe Empleado", "Error al leer la tabla Empleados"},
                     {"UsuariosTerminal", "ID", "Existe Usuario ID", "Error al leer la tabla UsuariosTerminal"},
                     {"HVUsuariosTerminal", "ID", "Existe Usuario HV", "Error al leer la tabla HVUsuariosTerminal"}};
  imp.escribe = [&](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe,
                    std::string& paso) {
    // Only the insert sets Status, to 0; an update leaves the status of an existing employee
    // alone.
    employees::SqlCommand e(
        existe[0]
            ? "Update Empleados Set RFC=:RFC, CURP=:CURP, Nombre=:Nombre, ApellidoPaterno=:ApellidoPaterno, "
              "ApellidoMaterno=:ApellidoMaterno, ClaveDepartamento=:ClaveDepartamento, ClavePuesto=:ClavePuesto, "
              "ClavePlan=:ClavePlan, Calle=:Calle, Colonia=:Colonia, Municipio=:Municipio, TelefonoCasa=:TelefonoCasa, "
              "EMail=:EMail, FechaDeContratacion=:FechaDeContratacion, FechaDeNacimiento=:FechaDeNacimiento, Sexo=:Sexo, "
              "Salario=:Salario, SeguroSocial=:SeguroSocial, TipoRelacion=:TipoRelacion, Referencia=:Referencia "
              "Where ClaveEmpleado=:ClaveEmpleado"
            : "Insert Into Empleados (ClaveEmpleado, RFC, CURP, Nombre, ApellidoPaterno, ApellidoMaterno, "
              "ClaveDepartamento, ClavePuesto, ClavePlan, Calle, Colonia, Municipio, TelefonoCasa, EMail, "
              "FechaDeContratacion, FechaDeNacimiento, Sexo, Salario, SeguroSocial, TipoRelacion, Referencia, Status) "
              "Values (:ClaveEmpleado, :RFC, :CURP, :Nombre, :ApellidoPaterno, :ApellidoMaterno, :ClaveDepartamento, "
              ":ClavePuesto, :ClavePlan, :Calle, :Colonia, :Municipio, :TelefonoCasa, :EMail, :FechaDeContratacion, "
              ":FechaDeNacimiento, :Sexo, :Salario, :SeguroSocial, :TipoRelacion, :Referencia, 0)");
    for (const char* c : {"RFC", "CURP", "Nombre", "ApellidoPaterno", "ApellidoMaterno", "Calle", "Colonia", "Municipio",
                          "TelefonoCasa", "EMail", "SeguroSocial", "Referencia"})
      e.Bind(c, f.Texto(c));
    for (const char* c : {"ClaveDepartamento", "ClavePuesto", "ClavePlan"}) e.Bind(c, f.Entero(c));
    e.Bind("FechaDeContratacion", FechaHoja(f.Texto("FechaDeContratacion"))->ToTm());
    e.Bind("FechaDeNacimiento", FechaHoja(f.Texto("FechaDeNacimiento"))->ToTm());
    e.Bind("Sexo", SexoHoja(f.Texto("Sexo"))).Bind("Salario", TextoANumero(f.Texto("Salario")));
    // The title "Relación" feeds the column TipoRelacion, so this pair cannot join the loops
    // above, where title and placeholder are the same.
    e.Bind("TipoRelacion", f.Entero("Relación")).Bind("ClaveEmpleado", clave);
    EjecutaPaso(db, e, paso, existe[0] ? "Error al actualizar en Empleados" : "Error al insertar en Empleados");
    const std::string nombre = Trim(f.Texto("Nombre")) + " " + Trim(f.Texto("ApellidoPaterno")) + " " +
                               Trim(f.Texto("ApellidoMaterno"));
    // A terminal user that already exists is left untouched, even if the name or department in the
    // row has changed.
    if (!existe[1]) EscribeUsuarioTerminal(db, clave, nombre, f.Entero("ClaveDepartamento"), false, paso);
    // A key that was found or newly assigned does not lead to an HV user; only one given in the
    // row does. IDMask holds the same key as text, so 15 is stored as "15".
    if (!existe[2] && dada) {
      employees::SqlCommand hv("Insert Into HVUsuariosTerminal (ID, IDMask, Nombre) Values (:ID, :IDMask, :Nombre)");
      hv.Bind("ID", clave).Bind("IDMask", std::to_string(clave)).Bind("Nombre", nombre);
      EjecutaPaso(db, hv, paso, "Error al insertar en HVUsuariosTerminal");
    }
    out.claves.emplace_back(ultima, clave);
  };
  out.resultado = ImportaRegistros(db, tabla, imp, avance);
  return out;
}

}  // namespace marvek::payroll

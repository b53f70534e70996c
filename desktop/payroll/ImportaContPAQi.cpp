/*
 * Turns rows already read from CONTPAQi into updates or inserts in this system's tables. Each
 * import function fills an Importador with a key name, a callback that gives the key or none, the
 * existence checks and a writer, and passes it to ImportaRegistros. The writer chooses its
 * statement by the answers in existe, which follow the order of existencias. Employees need more
 * than the catalogues: a status filter, a scope check and a second record in UsuariosTerminal.
 */
#include "ImportaContPAQi.h"

#include <soci/soci.h>

#include "Clock.h"
#include "Text.h"

namespace marvek::payroll {
namespace {

// Turns a key of 0 or less into no key at all: 7 stays 7, while 0 gives nullopt.
std::optional<int> Positiva(int clave) { return clave > 0 ? std::optional<int>(clave) : std::nullopt; }

// Takes the same flag that chooses the statement, so the error text names the operation that was
// really tried.
std::string Paso(bool existe, const char* tabla) {
  return std::string(existe ? "Error al actualizar en " : "Error al insertar en ") + tabla;
}

// A date of the payroll, or now when it is missing.
ui::Value FechaO(const ui::Value& value) {
  // Only a real date value passes; a value of any other kind, text included, is replaced by the
  // current date and time.
  if (std::holds_alternative<ui::Moment>(value)) return value;
  // The clock is read once, so the date and the time belong to the same instant even around
  // midnight.
  const DateTime now = Now();
  return ui::Moment{{now.Year(), now.Month(), now.Day()}, {now.Hour(), now.Minute(), now.Second()}};
}

// Uses the same limits of 30, 20 and 20 as the employee's own name columns, and trims each part
// after cutting it, so padding does not end up inside the joined name.
std::string NombreTerminal(const FilaLeida& f) {
  return Trim(f.Primeros("Nombre", 30)) + " " + Trim(f.Primeros("ApellidoPaterno", 20)) + " " +
         Trim(f.Primeros("ApellidoMaterno", 20));
}

// Writes the terminal user first and the employee second. existe[0] is about Empleados and
// existe[1] about UsuariosTerminal, in the order set in ImportaEmpleadosContPAQi. Both employee
// statements share their placeholders, so one run of binds serves either. The update also sets
// Colonia, Municipio, Localidad and EMail to empty text, so what an existing employee had there is
// replaced.
void EscribeEmpleado(soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe, int status,
                     std::string& paso) {
  const int departamento = f.Entero("IdDepartamento");
  EscribeUsuarioTerminal(db, clave, NombreTerminal(f), departamento, existe[1], paso);
  employees::SqlCommand e(
      existe[0]
          ? "Update Empleados Set Referencia=:Referencia, ClaveDepartamento=:ClaveDepartamento, ClavePuesto=:ClavePuesto, "
            "RFC=:RFC, CURP=:CURP, SeguroSocial=:SeguroSocial, FechaAlta=:FechaAlta, FechaDeContratacion=:FechaContratacion, "
            "FechaDeNacimiento=:FechaDeNacimiento, Nombre=:Nombre, ApellidoPaterno=:ApellidoPaterno, "
            "ApellidoMaterno=:ApellidoMaterno, Sexo=:Sexo, Calle=:Calle, Colonia='', Municipio='', Localidad='', EMail='', "
            "CP=:CP, TelefonoCasa=:TelefonoCasa, TelefonoTrabajo=:TelefonoTrabajo, Status=:Status "
            "Where ClaveEmpleado=:ClaveEmpleado"
          : "Insert Into Empleados (ClaveEmpleado, Referencia, ClaveDepartamento, ClavePuesto, RFC, CURP, SeguroSocial, "
            "FechaAlta, FechaDeContratacion, FechaDeNacimiento, Nombre, ApellidoPaterno, ApellidoMaterno, Sexo, Calle, "
            "Colonia, Municipio, Localidad, EMail, CP, TelefonoCasa, TelefonoTrabajo, Status) Values (:ClaveEmpleado, "
            ":Referencia, :ClaveDepartamento, :ClavePuesto, :RFC, :CURP, :SeguroSocial, :FechaAlta, :FechaContratacion, "
            ":FechaDeNacimiento, :Nombre, :ApellidoPaterno, :ApellidoMaterno, :Sexo, :Calle, '', '', '', '', :CP, "
            ":TelefonoCasa, :TelefonoTrabajo, :Status)");
  e.Bind("Referencia", f.Primeros("CodigoEmpleado", 20)).Bind("ClaveDepartamento", departamento);
  e.Bind("ClavePuesto", f.Entero("IdPuesto")).Bind("RFC", f.Texto("RFC")).Bind("CURP", f.Texto("CURPI"));
  e.Bind("SeguroSocial", f.Texto("NumeroSeguroSocial"));
  // The one start date of the source fills both the registration and the hiring date.
  e.BindValue("FechaAlta", FechaO(f.Valor("FechaAlta"))).BindValue("FechaContratacion", FechaO(f.Valor("FechaAlta")));
  e.BindValue("FechaDeNacimiento", FechaO(f.Valor("FechaNacimiento")));
  e.Bind("Nombre", f.Primeros("Nombre", 30)).Bind("ApellidoPaterno", f.Primeros("ApellidoPaterno", 20));
  e.Bind("ApellidoMaterno", f.Primeros("ApellidoMaterno", 20)).Bind("Sexo", f.Primeros("Sexo", 1));
  e.Bind("Calle", f.Texto("Direccion")).Bind("CP", f.Texto("CodigoPostal"));
  // The source's single telephone goes to both the home and the work column.
  e.Bind("TelefonoCasa", f.Texto("Telefono")).Bind("TelefonoTrabajo", f.Texto("Telefono"));
  e.Bind("Status", status).Bind("ClaveEmpleado", clave);
  EjecutaPaso(db, e, paso, Paso(existe[0], "Empleados"));
}

}  // namespace

ResultadoImportacion ImportaEmpleadosContPAQi(soci::session& db, const TablaLeida& t, const std::string& status,
                                              const employees::OperatorScope& scope, const Avance& avance) {
  // One stored status serves the whole run, because claveDe lets through only rows with the
  // requested status. The argument is trimmed here but not in the row comparison below: "A " also
  // stores 0, yet matches only rows whose text is "A ".
  const int guardado = Trim(status) == "A" || Trim(status) == "R" ? 0 : 2;
  Importador imp;
  imp.clave = "IdEmpleado";
  // A row of another status gets no key, just like one whose IdEmpleado is not positive.
  imp.claveDe = [status](const FilaLeida& f) {
    return ui::ValueText(f.Valor("estadoempleado")) == status ? Positiva(f.Entero("IdEmpleado")) : std::nullopt;
  };
  // Only the department and the position are taken from the row; the other two values of the scope
  // check are passed as 0.
  imp.rechazo = [scope](const FilaLeida& f) {
    return employees::EmployeeScopeRefusal(scope, {f.Entero("IdDepartamento"), f.Entero("IdPuesto"), 0, 0});
  };
  // The order matters: EscribeEmpleado reads these answers by position.
  imp.existencias = {{"Empleados", "ClaveEmpleado", "Existe Empleado", "Error al leer la tabla Empleados"},
                     {"UsuariosTerminal", "ID", "Existe Usuario ID", "Error al leer la tabla UsuariosTerminal"}};
  imp.escribe = [guardado](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe,
                           std::string& paso) { EscribeEmpleado(db, f, clave, existe, guardado, paso); };
  return ImportaRegistros(db, t, imp, avance);
}

// An existing department has only its description and account changed; its other columns, such as
// parent or colours, keep their values.
ResultadoImportacion ImportaDepartamentosContPAQi(soci::session& db, const TablaLeida& t, const Avance& avance) {
  Importador imp;
  imp.clave = "IDDepartamento";
  imp.claveDe = [](const FilaLeida& f) { return Positiva(f.Entero("IDDepartamento")); };
  imp.existencias = {{"Departamentos", "ClaveDepartamento", "Existe Departamento", "Error al leer la tabla Departamentos"}};
  imp.escribe = [](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe, std::string& paso) {
    employees::SqlCommand c(existe[0] ? "Update Departamentos Set DescripcionDepartamento=:Descripcion, "
                                        "CuentaContable=:Cuenta Where ClaveDepartamento=:Clave"
                                      : "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, "
                                        "CuentaContable) Values (:Clave, :Descripcion, :Cuenta)");
    c.Bind("Descripcion", f.Texto("Descripcion")).Bind("Cuenta", f.Texto("CuentaCW")).Bind("Clave", clave);
    EjecutaPaso(db, c, paso, Paso(existe[0], "Departamentos"));
  };
  return ImportaRegistros(db, t, imp, avance);
}

// Only the description is written, so the daily salary and the short description of an existing
// position stay as they were.
ResultadoImportacion ImportaPuestosContPAQi(soci::session& db, const TablaLeida& t, const Avance& avance) {
  Importador imp;
  imp.clave = "IDPuesto";
  imp.claveDe = [](const FilaLeida& f) { return Positiva(f.Entero("IDPuesto")); };
  imp.existencias = {{"Puestos", "ClavePuesto", "Existe Puesto", "Error al leer la tabla Puestos"}};
  imp.escribe = [](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe, std::string& paso) {
    employees::SqlCommand c(existe[0] ? "Update Puestos Set DescripcionPuesto=:Descripcion Where ClavePuesto=:Clave"
                                      : "Insert Into Puestos (ClavePuesto, DescripcionPuesto) Values (:Clave, :Descripcion)");
    c.Bind("Descripcion", f.Texto("Descripcion")).Bind("Clave", clave);
    EjecutaPaso(db, c, paso, Paso(existe[0], "Puestos"));
  };
  return ImportaRegistros(db, t, imp, avance);
}

// Unlike departments and positions, an update here writes the same columns as an insert. Fecha is
// therefore set to the time of the import again for types that already existed.
ResultadoImportacion ImportaIncidenciasContPAQi(soci::session& db, const TablaLeida& t, const Avance& avance) {
  Importador imp;
  imp.clave = "IdTipoIncidencia";
  imp.claveDe = [](const FilaLeida& f) { return Positiva(f.Entero("IdTipoIncidencia")); };
  imp.existencias = {{"CatalogoIncidencias", "ClaveIncidencia", "Existe ClaveIncidencia",
                      "Error al leer la tabla CatalogoIncidencias"}};
  imp.escribe = [](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe, std::string& paso) {
    employees::SqlCommand c(existe[0]
                                ? "Update CatalogoIncidencias Set DescripcionIncidencia=:Descripcion, "
                                  "DescripcionIncidenciaCorta=:Mnemonico, Fecha=:Fecha, ConGoceDeSueldo=:Goce, Tipo=:Tipo "
                                  "Where ClaveIncidencia=:Clave"
                                : "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                  "DescripcionIncidenciaCorta, Fecha, ConGoceDeSueldo, Tipo) Values (:Clave, :Descripcion, "
                                  ":Mnemonico, :Fecha, :Goce, :Tipo)");
    // The mnemonic is compared exactly as it comes, and the same text is stored as the short
    // description.
    const std::string mnemonico = ui::ValueText(f.Valor("Mnemonico"));
    int tipo = mnemonico == "CAST" ? 4 : 0;
    // This test must come after the mnemonic's, since it overrides it: "CAST" with type "D" goes
    // from 4 back to 0.
    if (ui::ValueText(f.Valor("TipoIncidencia")) == "D") tipo = 0;
    // Trimming and upper case let one comparison cover several spellings of yes: " true " becomes
    // "TRUE" and gives 1, as do "1" and "-1". Other text, empty included, gives 0.
    const std::string goce = ToUpperAscii(Trim(f.Texto("DerechoSueldo")));
    c.Bind("Descripcion", f.Texto("Descripcion")).Bind("Mnemonico", mnemonico).Bind("Fecha", Now().ToTm());
    c.Bind("Goce", goce == "1" || goce == "TRUE" || goce == "-1" ? 1 : 0).Bind("Tipo", tipo).Bind("Clave", clave);
    EjecutaPaso(db, c, paso, Paso(existe[0], "CatalogoIncidencias"));
  };
  return ImportaRegistros(db, t, imp, avance);
}

}  // namespace marvek::payroll

/*
 * Copies four kinds of rows read from NOI (incidences, departments, positions and employees) into
 * this system's tables. Each import function only fills in an Importador: how a row gives its key,
 * which tables to look that key up in, and how to write the record. ImportaRegistros then walks
 * the rows and calls those functions back, passing the existence results in the order of the list
 * it was given. Employees take the longest path: a row is filtered by status, checked against the
 * operator's scope and written to up to three tables in one transaction.
 */
#include "ImportaNOI.h"

#include <soci/soci.h>

#include <cctype>
#include <map>
#include <optional>

#include "Bitacora.h"
#include "DateTime.h"
#include "Settings.h"
#include "Text.h"

namespace marvek::payroll {
namespace {

// A key of 0 or less is not taken.
std::optional<int> Positiva(int clave) { return clave > 0 ? std::optional<int>(clave) : std::nullopt; }

}  // namespace

// Whatever the first character is, it goes unless it is a digit, a blank included. Only one is
// dropped: "AB12" leaves "B12", which is no number and gives 0, and ImportaEmpleadosNOI then does
// not take the row. The cast is needed because isdigit is undefined for the negative values that
// accented bytes give where char is signed.
int ClaveEmpleadoNOI(const std::string& clave) {
  const std::string sin = !clave.empty() && std::isdigit(static_cast<unsigned char>(clave[0])) ? clave
                                                                                               : Trim(clave.empty() ? "" : clave.substr(1));
  return ToIntDef(Trim(sin), 0);
}

ResultadoImportacion ImportaFaltasNOI(soci::session& db, const TablaLeida& t, const Avance& avance) {
  Importador imp;
  imp.clave = "CLAVEFALTA";
  // A missing, blank or non-numeric CLAVEFALTA reads as 0, so the row is passed over without
  // counting as refused.
  imp.claveDe = [](const FilaLeida& f) { return Positiva(f.Entero("CLAVEFALTA")); };
  imp.existencias = {{"CatalogoIncidencias", "ClaveIncidencia", "Existe ClaveIncidencia", "Error al leer la tabla CatalogoIncidencias"}};
  // existe[0] answers the single test listed above: true updates, false inserts. Both statements
  // use the same parameter names, so one set of binds serves either, and a name added to one must
  // be added to the other. Tipo is written as 3 in both, also over an existing record's value.
  imp.escribe = [](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe, std::string& paso) {
    employees::SqlCommand c(
        existe[0] ? "Update CatalogoIncidencias Set DescripcionIncidencia=:DescripcionIncidencia, Dia7=:Dia7, "
                    "PTU=:PTU, INFONAVIT=:INFONAVIT, IMSS=:IMSS, Tipo=3 Where ClaveIncidencia=:ClaveIncidencia "
                  : "Insert Into CatalogoIncidencias ( ClaveIncidencia, DescripcionIncidencia, Dia7, PTU, INFONAVIT, "
                    "IMSS, Tipo) Values ( :ClaveIncidencia, :DescripcionIncidencia, :Dia7, :PTU, :INFONAVIT, :IMSS, 3) ");
    c.Bind("DescripcionIncidencia", f.Texto("DESCRIP")).Bind("Dia7", f.Texto("AFESEPTDIA"));
    c.Bind("PTU", f.Texto("AFECDIAPTU")).Bind("INFONAVIT", f.Texto("AFEDIAINFO")).Bind("IMSS", f.Texto("AFEDIAIMSS"));
    c.Bind("ClaveIncidencia", clave);
    EjecutaPaso(db, c, paso, existe[0] ? "Error al actualizar en CatalogoIncidencias" : "Error al insertar en CatalogoIncidencias");
  };
  return ImportaRegistros(db, t, imp, avance);
}

ResultadoImportacion ImportaDepartamentosNOI(soci::session& db, const TablaLeida& t, const Avance& avance) {
  Importador imp;
  imp.clave = "CLAVE";
  imp.claveDe = [](const FilaLeida& f) { return Positiva(f.Entero("CLAVE")); };
  imp.existencias = {{"Departamentos", "ClaveDepartamento", "Existe Departamento", "Error al leer la tabla Departamentos"}};
  // An update replaces the description and the account only; other columns of an existing
  // department keep their values.
  imp.escribe = [](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe, std::string& paso) {
    employees::SqlCommand c(
        existe[0] ? "Update Departamentos Set DescripcionDepartamento=:DescripcionDepartamento, "
                    "CuentaContable=:CuentaContable Where ClaveDepartamento=:ClaveDepartamento "
                  : "Insert Into Departamentos ( ClaveDepartamento, DescripcionDepartamento, CuentaContable ) Values "
                    "( :ClaveDepartamento, :DescripcionDepartamento, :CuentaContable ) ");
    c.Bind("DescripcionDepartamento", f.Texto("NOMBRE")).Bind("CuentaContable", f.Texto("CUENTA_COI"));
    c.Bind("ClaveDepartamento", clave);
    EjecutaPaso(db, c, paso, existe[0] ? "Error al actualizar en Departamentos" : "Error al insertar en Departamentos");
  };
  return ImportaRegistros(db, t, imp, avance);
}

ResultadoImportacion ImportaPuestosNOI(soci::session& db, const TablaLeida& t, const Avance& avance) {
  Importador imp;
  imp.clave = "CLAVE";
  imp.claveDe = [](const FilaLeida& f) { return Positiva(f.Entero("CLAVE")); };
  imp.existencias = {{"Puestos", "ClavePuesto", "Existe Puesto", "Error al leer la tabla Puestos"}};
  imp.escribe = [](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe, std::string& paso) {
    employees::SqlCommand c(existe[0] ? "Update Puestos Set DescripcionPuesto=:DescripcionPuesto, "
                                              "SalarioDiario=:SalarioDiario Where ClavePuesto=:ClavePuesto "
                                            : "Insert Into Puestos ( ClavePuesto, DescripcionPuesto, SalarioDiario ) "
                                              "Values ( :ClavePuesto, :DescripcionPuesto, :SalarioDiario ) ");
    // Read with Valor and not Texto, so the amount is bound as a number.
    c.Bind("DescripcionPuesto", f.Texto("NOMBRE")).Bind("SalarioDiario", ui::ValueToDouble(f.Valor("SUELDO_SUG")));
    c.Bind("ClavePuesto", clave);
    EjecutaPaso(db, c, paso, existe[0] ? "Error al actualizar en Puestos" : "Error al insertar en Puestos");
  };
  return ImportaRegistros(db, t, imp, avance);
}

namespace {

// Each part is cut before joining, at the lengths EscribeEmpleado uses for the Empleados columns,
// so both tables are cut alike. The result has at most 30 + 1 + 20 + 1 + 20 = 72 characters.
std::string NombreTerminal(const FilaLeida& f) {
  return Trim(f.Primeros("NOMBRE", 30)) + " " + Trim(f.Primeros("AP_PAT_", 20)) + " " + Trim(f.Primeros("AP_MAT_", 20));
}

// Only a value that holds a Moment passes through. An empty value, and also a date that arrives as
// text, becomes the default Moment, so the date parameters always have something to bind.
ui::Value Fecha(const ui::Value& value) {
  if (std::holds_alternative<ui::Moment>(value)) return value;
  return ui::Moment{};  // a missing date reads as the start of time
}

// Writes one employee inside the transaction that ImportaRegistros has open, so a failing
// statement also undoes the ones before it. The indexes of existe follow the list in
// ImportaEmpleadosNOI: 0 is Empleados, 1 is UsuariosTerminal, 2 is HVUsuariosTerminal. Each table
// is decided by itself: an employee who exists without a terminal user is updated and gets one.
void EscribeEmpleado(soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe, int status,
                     std::string& paso) {
  const std::string nombre = NombreTerminal(f);
  const int departamento = f.Entero("DEPTO");
  if (!existe[2]) {
    employees::SqlCommand hv("Insert Into HVUsuariosTerminal (ID, IDMask, Nombre, Password, Card, FechaINI, FechaFIN) "
                             "Values ( :ID, :IDMask, :Nombre, '', '', :FechaINI, :FechaFIN) ");
    hv.Bind("ID", clave).Bind("IDMask", std::to_string(clave)).Bind("Nombre", nombre);
    // A fixed span, from 1 January 2018 to the last second of 2037, not tied to the hiring date.
    hv.Bind("FechaINI", DateTime::FromParts(2018, 1, 1).ToTm()).Bind("FechaFIN", DateTime::FromParts(2037, 12, 31, 23, 59, 59).ToTm());
    EjecutaPaso(db, hv, paso, "Error al insertar en HVUsuariosTerminal");
  }
  EscribeUsuarioTerminal(db, clave, nombre, departamento, existe[1], paso);
  // This order must match the VALUES list below position by position. ClavePlan is the literal 1
  // there, and the column FechaDeContratacion takes the parameter FechaContratacion.
  const char* columnas =
      "Referencia, FechaAlta, FechaDeNacimiento, FechaDeContratacion, TipoRelacion, ClaveDepartamento, ClavePuesto, "
      "RFC, CURP, SeguroSocial, Nombre, ApellidoPaterno, ApellidoMaterno, Sexo, Calle, Colonia, Municipio, Localidad, "
      "CP, EMail, TelefonoCasa, TelefonoTrabajo, ClavePlan, Status";
  employees::SqlCommand e(
      existe[0] ? "Update Empleados Set Referencia=:Referencia, FechaAlta=:FechaAlta, FechaDeNacimiento=:FechaDeNacimiento, "
                  "FechaDeContratacion=:FechaContratacion, TipoRelacion=:TipoRelacion, ClaveDepartamento=:ClaveDepartamento, "
                  "ClavePuesto=:ClavePuesto, RFC=:RFC, CURP=:CURP, SeguroSocial=:SeguroSocial, Nombre=:Nombre, "
                  "ApellidoPaterno=:ApellidoPaterno, ApellidoMaterno=:ApellidoMaterno, Sexo=:Sexo, Calle=:Calle, "
                  "Colonia=:Colonia, Municipio=:Municipio, Localidad=:Localidad, CP=:CP, EMail=:EMail, "
                  "TelefonoCasa=:TelefonoCasa, TelefonoTrabajo=:TelefonoTrabajo, ClavePlan=1, Status = :Status "
                  "Where ClaveEmpleado=:ClaveEmpleado "
                : std::string("Insert Into Empleados (ClaveEmpleado, ") + columnas +
                      ") Values (:ClaveEmpleado, :Referencia, :FechaAlta, :FechaDeNacimiento, :FechaContratacion, "
                      ":TipoRelacion, :ClaveDepartamento, :ClavePuesto, :RFC, :CURP, :SeguroSocial, :Nombre, "
                      ":ApellidoPaterno, :ApellidoMaterno, :Sexo, :Calle, :Colonia, :Municipio, :Localidad, :CP, "
                      ":EMail, :TelefonoCasa, :TelefonoTrabajo, 1, :Status)");
  // A repeated parameter name is bound once by the database library: the hiring date has its own.
  e.Bind("Referencia", f.Primeros("CLAVE", 20));
  e.BindValue("FechaAlta", Fecha(f.Valor("FECH_ALTA"))).BindValue("FechaDeNacimiento", Fecha(f.Valor("FECH_NACIM")));
  e.BindValue("FechaContratacion", Fecha(f.Valor("FECH_ALTA")));
  // Only "C" gives 1, which the "Importar Datos" window labels Confianza; any other text, an empty
  // one included, gives 0, Sindicalizado.
  e.Bind("TipoRelacion", Trim(f.Texto("TIP_EMPL")) == "C" ? 1 : 0).Bind("ClaveDepartamento", departamento);
  e.Bind("ClavePuesto", f.Entero("PUESTO")).Bind("RFC", f.Primeros("R_F_C_", 20)).Bind("CURP", f.Primeros("CURP", 20));
  e.Bind("SeguroSocial", f.Primeros("IMSS", 20)).Bind("Nombre", f.Primeros("NOMBRE", 30));
  e.Bind("ApellidoPaterno", f.Primeros("AP_PAT_", 20)).Bind("ApellidoMaterno", f.Primeros("AP_MAT_", 20));
  e.Bind("Sexo", f.Primeros("SEXO", 1)).Bind("Calle", f.Primeros("CALLE", 100)).Bind("Colonia", f.Primeros("COLONIA", 100));
  e.Bind("Municipio", f.Primeros("CD_POBLAC", 100)).Bind("Localidad", f.Primeros("LOCALI_NOM", 100));
  e.Bind("CP", f.Primeros("COD_POST", 10)).Bind("EMail", f.Primeros("EMAIL", 50));
  e.Bind("TelefonoCasa", f.Primeros("TELEFONO", 30)).Bind("TelefonoTrabajo", f.Primeros("TELEFONO2", 20));
  e.Bind("Status", status).Bind("ClaveEmpleado", clave);
  EjecutaPaso(db, e, paso, existe[0] ? "Error al actualizar en Empleados" : "Error al insertar en Empleados");
}

}  // namespace

ResultadoImportacion ImportaEmpleadosNOI(soci::session& db, const TablaLeida& t, const std::string& status,
                                         const employees::OperatorScope& scope, const Avance& avance) {
  // The status as stored here: "A" becomes 0, any other status asked for becomes 2. One value
  // serves the whole run, since rows of other statuses are skipped.
  const int guardado = status == "A" ? 0 : 2;
  Importador imp;
  imp.clave = "CLAVE";
  // A row of another status gives no key, so it is skipped in silence and not counted as refused.
  // Texto has already removed trailing blanks, so a padded "A " still matches "A".
  imp.claveDe = [status](const FilaLeida& f) {
    return f.Texto("STATUS") == status ? Positiva(ClaveEmpleadoNOI(f.Texto("CLAVE"))) : std::nullopt;
  };
  // Called once the key is known and before the existence tests, so a refused employee costs no
  // query and changes nothing.
  imp.rechazo = [scope](const FilaLeida& f) {
    return employees::EmployeeScopeRefusal(scope, {f.Entero("DEPTO"), f.Entero("PUESTO"), 0, 0});
  };
  // EscribeEmpleado reads the results by position: in another order it would choose between update
  // and insert by the answer for a different table.
  imp.existencias = {{"Empleados", "ClaveEmpleado", "Existe Empleado", "Error al leer la tabla Empleados"},
                     {"UsuariosTerminal", "ID", "Existe Usuario ID", "Error al leer la tabla UsuariosTerminal"},
                     {"HVUsuariosTerminal", "ID", "Existe Usuario HV", "Error al leer la tabla HVUsuariosTerminal"}};
  imp.escribe = [guardado](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe,
                           std::string& paso) { EscribeEmpleado(db, f, clave, existe, guardado, paso); };
  return ImportaRegistros(db, t, imp, avance);
}

}  // namespace marvek::payroll

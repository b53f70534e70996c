#include "ImportaNOI.h"

#include <soci/soci.h>

#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "Bitacora.h"
#include "DateTime.h"
#include "Settings.h"
#include "Text.h"

namespace marvek::payroll {
namespace {

// One row of the NOI table, its columns by name.
class Fila {
public:
  Fila(const TablaLeida& t, const employees::DbRow& row) : row_(row) {
    for (std::size_t i = 0; i < t.columnas.size(); ++i) indices_[ToUpperAscii(Trim(t.columnas[i]))] = i;
  }
  ui::Value Valor(const char* columna) const {
    const auto it = indices_.find(columna);
    return it == indices_.end() || it->second >= row_.size() ? ui::Value() : row_[it->second];
  }
  // Without the blanks that pad a Char column.
  std::string Texto(const char* columna) const {
    std::string text = ui::ValueText(Valor(columna));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The first n characters, as read.
  std::string Primeros(const char* columna, std::size_t n) const {
    const std::u32string text = DecodeUtf8(Texto(columna));
    return EncodeUtf8(text.substr(0, n));
  }
  int Entero(const char* columna) const { return ToIntDef(Trim(Texto(columna)), 0); }

private:
  const employees::DbRow& row_;
  std::map<std::string, std::size_t> indices_;
};

struct Existencia {
  const char* tabla;
  const char* columna;
  const char* modulo;  // of the log line of a failed test
};

bool Existe(soci::session& db, const Existencia& e, int clave) {
  // Table and column are fixed names of this system, never input.
  int cuenta = 0;
  soci::transaction tr(db);
  db << "Select Count(*) From " + std::string(e.tabla) + " Where " + e.columna + " = :Clave", soci::use(clave, "Clave"),
      soci::into(cuenta);
  tr.commit();
  return cuenta > 0;
}

// How one kind of record is imported.
struct Importador {
  const char* clave;  // the NOI column of the key, for the refusal texts
  std::function<int(const Fila&)> claveDe;            // 0 or less: the row is not taken
  std::function<bool(const Fila&)> seToma = nullptr;  // further condition of the rows taken
  std::function<std::optional<std::string>(const Fila&)> rechazo = nullptr;
  std::vector<Existencia> existencias;  // the first says whether the record exists
  // Writes the record; `paso` names the statement running, for the log line of a failure.
  std::function<void(soci::session&, const Fila&, int clave, const std::vector<bool>& existe, std::string& paso)> escribe;
};

ResultadoImportacion Importa(soci::session& db, const TablaLeida& t, const Importador& imp, const Avance& avance) {
  ResultadoImportacion r;
  std::map<int, std::string> tomadas;  // key -> the NOI key that gave it
  const int n = static_cast<int>(t.filas.size());
  for (int i = 0; i < n; ++i) {
    if (avance) avance(i + 1, n);
    const Fila fila(t, t.filas[i]);
    const int clave = imp.claveDe(fila);
    if (clave <= 0 || (imp.seToma && !imp.seToma(fila))) continue;
    const std::string origen = fila.Texto(imp.clave);
    const auto refuse = [&](const std::string& porque) {
      ++r.rechazados;
      r.avisos.push_back(std::string(imp.clave) + " " + origen + ": " + porque);
    };
    if (const auto tomada = tomadas.find(clave); tomada != tomadas.end()) {
      refuse("da la clave " + std::to_string(clave) + ", ya tomada de " + tomada->second);
      continue;
    }
    if (imp.rechazo)
      if (const auto porque = imp.rechazo(fila)) {
        refuse(*porque);
        continue;
      }
    std::vector<bool> existe;
    try {
      for (const Existencia& e : imp.existencias) existe.push_back(Existe(db, e, clave));
    } catch (const std::exception& e) {
      const Existencia& fallo = imp.existencias.at(existe.size());
      RegistraError(fallo.modulo, std::string("Error al leer la tabla ") + fallo.tabla, e.what());
      refuse(std::string("no se pudo saber si existe en ") + fallo.tabla);
      continue;
    }
    std::string paso;
    try {
      soci::transaction tr(db);
      imp.escribe(db, fila, clave, existe, paso);
      tr.commit();
    } catch (const std::exception& e) {
      RegistraError(paso, "", e.what());
      r.error = e.what();
      return r;
    }
    tomadas[clave] = origen;
    ++r.importados;
  }
  return r;
}

// A statement of the record's transaction, every value bound.
employees::SqlCommand Sql(const std::string& text) { return employees::SqlCommand(text); }

void Ejecuta(soci::session& db, employees::SqlCommand& c, std::string& paso, const std::string& nombre) {
  paso = nombre;
  c.Execute(db);
}

}  // namespace

std::string ResultadoImportacion::Resumen() const {
  return "Fin del Proceso: " + std::to_string(importados) + " importados, " + std::to_string(rechazados) +
         " rechazados";
}

int ClaveEmpleadoNOI(const std::string& clave) {
  const std::string sin = !clave.empty() && std::isdigit(static_cast<unsigned char>(clave[0])) ? clave
                                                                                               : Trim(clave.empty() ? "" : clave.substr(1));
  return ToIntDef(Trim(sin), 0);
}

ResultadoImportacion ImportaFaltasNOI(soci::session& db, const TablaLeida& t, const Avance& avance) {
  Importador imp;
  imp.clave = "CLAVEFALTA";
  imp.claveDe = [](const Fila& f) { return f.Entero("CLAVEFALTA"); };
  imp.existencias = {{"CatalogoIncidencias", "ClaveIncidencia", "Existe ClaveIncidencia"}};
  imp.escribe = [](soci::session& db, const Fila& f, int clave, const std::vector<bool>& existe, std::string& paso) {
    employees::SqlCommand c = Sql(
        existe[0] ? "Update CatalogoIncidencias Set DescripcionIncidencia=:DescripcionIncidencia, Dia7=:Dia7, "
                    "PTU=:PTU, INFONAVIT=:INFONAVIT, IMSS=:IMSS, Tipo=3 Where ClaveIncidencia=:ClaveIncidencia "
                  : "Insert Into CatalogoIncidencias ( ClaveIncidencia, DescripcionIncidencia, Dia7, PTU, INFONAVIT, "
                    "IMSS, Tipo) Values ( :ClaveIncidencia, :DescripcionIncidencia, :Dia7, :PTU, :INFONAVIT, :IMSS, 3) ");
    c.Bind("DescripcionIncidencia", f.Texto("DESCRIP")).Bind("Dia7", f.Texto("AFESEPTDIA"));
    c.Bind("PTU", f.Texto("AFECDIAPTU")).Bind("INFONAVIT", f.Texto("AFEDIAINFO")).Bind("IMSS", f.Texto("AFEDIAIMSS"));
    c.Bind("ClaveIncidencia", clave);
    Ejecuta(db, c, paso, existe[0] ? "Error al actualizar en CatalogoIncidencias" : "Error al insertar en CatalogoIncidencias");
  };
  return Importa(db, t, imp, avance);
}

ResultadoImportacion ImportaDepartamentosNOI(soci::session& db, const TablaLeida& t, const Avance& avance) {
  Importador imp;
  imp.clave = "CLAVE";
  imp.claveDe = [](const Fila& f) { return f.Entero("CLAVE"); };
  imp.existencias = {{"Departamentos", "ClaveDepartamento", "Existe Departamento"}};
  imp.escribe = [](soci::session& db, const Fila& f, int clave, const std::vector<bool>& existe, std::string& paso) {
    employees::SqlCommand c = Sql(
        existe[0] ? "Update Departamentos Set DescripcionDepartamento=:DescripcionDepartamento, "
                    "CuentaContable=:CuentaContable Where ClaveDepartamento=:ClaveDepartamento "
                  : "Insert Into Departamentos ( ClaveDepartamento, DescripcionDepartamento, CuentaContable ) Values "
                    "( :ClaveDepartamento, :DescripcionDepartamento, :CuentaContable ) ");
    c.Bind("DescripcionDepartamento", f.Texto("NOMBRE")).Bind("CuentaContable", f.Texto("CUENTA_COI"));
    c.Bind("ClaveDepartamento", clave);
    Ejecuta(db, c, paso, existe[0] ? "Error al actualizar en Departamentos" : "Error al insertar en Departamentos");
  };
  return Importa(db, t, imp, avance);
}

ResultadoImportacion ImportaPuestosNOI(soci::session& db, const TablaLeida& t, const Avance& avance) {
  Importador imp;
  imp.clave = "CLAVE";
  imp.claveDe = [](const Fila& f) { return f.Entero("CLAVE"); };
  imp.existencias = {{"Puestos", "ClavePuesto", "Existe Puesto"}};
  imp.escribe = [](soci::session& db, const Fila& f, int clave, const std::vector<bool>& existe, std::string& paso) {
    employees::SqlCommand c = Sql(existe[0] ? "Update Puestos Set DescripcionPuesto=:DescripcionPuesto, "
                                              "SalarioDiario=:SalarioDiario Where ClavePuesto=:ClavePuesto "
                                            : "Insert Into Puestos ( ClavePuesto, DescripcionPuesto, SalarioDiario ) "
                                              "Values ( :ClavePuesto, :DescripcionPuesto, :SalarioDiario ) ");
    c.Bind("DescripcionPuesto", f.Texto("NOMBRE")).Bind("SalarioDiario", ui::ValueToDouble(f.Valor("SUELDO_SUG")));
    c.Bind("ClavePuesto", clave);
    Ejecuta(db, c, paso, existe[0] ? "Error al actualizar en Puestos" : "Error al insertar en Puestos");
  };
  return Importa(db, t, imp, avance);
}

namespace {

std::string NombreTerminal(const Fila& f) {
  return Trim(f.Primeros("NOMBRE", 30)) + " " + Trim(f.Primeros("AP_PAT_", 20)) + " " + Trim(f.Primeros("AP_MAT_", 20));
}

ui::Value Fecha(const ui::Value& value) {
  if (std::holds_alternative<ui::Moment>(value)) return value;
  return ui::Moment{};  // a missing date reads as the start of time
}

void EscribeEmpleado(soci::session& db, const Fila& f, int clave, const std::vector<bool>& existe, int status,
                     std::string& paso) {
  const std::string nombre = NombreTerminal(f);
  const int departamento = f.Entero("DEPTO");
  if (!existe[2]) {
    employees::SqlCommand hv("Insert Into HVUsuariosTerminal (ID, IDMask, Nombre, Password, Card, FechaINI, FechaFIN) "
                             "Values ( :ID, :IDMask, :Nombre, '', '', :FechaINI, :FechaFIN) ");
    hv.Bind("ID", clave).Bind("IDMask", std::to_string(clave)).Bind("Nombre", nombre);
    hv.Bind("FechaINI", DateTime::FromParts(2018, 1, 1).ToTm()).Bind("FechaFIN", DateTime::FromParts(2037, 12, 31, 23, 59, 59).ToTm());
    Ejecuta(db, hv, paso, "Error al insertar en HVUsuariosTerminal");
  }
  // An existing terminal user keeps its card and password.
  employees::SqlCommand ut(existe[1] ? "Update UsuariosTerminal Set Nombre=:Nombre, ClaveRol=0, "
                                       "ClaveDepartamento=:ClaveDepartamento, FotoActiva=1 Where ID=:ID "
                                     : "Insert Into UsuariosTerminal (ID, Nombre, Password, ClaveRol, ClaveDepartamento, "
                                       "RFID, FotoActiva) Values  (:ID, :Nombre, '', 0, :ClaveDepartamento, '', 1) ");
  ut.Bind("Nombre", nombre).Bind("ClaveDepartamento", departamento).Bind("ID", clave);
  Ejecuta(db, ut, paso, existe[1] ? "Error al actualizar en UsuariosTerminal" : "Error al insertar en UsuariosTerminal");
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
  e.Bind("TipoRelacion", Trim(f.Texto("TIP_EMPL")) == "C" ? 1 : 0).Bind("ClaveDepartamento", departamento);
  e.Bind("ClavePuesto", f.Entero("PUESTO")).Bind("RFC", f.Primeros("R_F_C_", 20)).Bind("CURP", f.Primeros("CURP", 20));
  e.Bind("SeguroSocial", f.Primeros("IMSS", 20)).Bind("Nombre", f.Primeros("NOMBRE", 30));
  e.Bind("ApellidoPaterno", f.Primeros("AP_PAT_", 20)).Bind("ApellidoMaterno", f.Primeros("AP_MAT_", 20));
  e.Bind("Sexo", f.Primeros("SEXO", 1)).Bind("Calle", f.Primeros("CALLE", 100)).Bind("Colonia", f.Primeros("COLONIA", 100));
  e.Bind("Municipio", f.Primeros("CD_POBLAC", 100)).Bind("Localidad", f.Primeros("LOCALI_NOM", 100));
  e.Bind("CP", f.Primeros("COD_POST", 10)).Bind("EMail", f.Primeros("EMAIL", 50));
  e.Bind("TelefonoCasa", f.Primeros("TELEFONO", 30)).Bind("TelefonoTrabajo", f.Primeros("TELEFONO2", 20));
  e.Bind("Status", status).Bind("ClaveEmpleado", clave);
  Ejecuta(db, e, paso, existe[0] ? "Error al actualizar en Empleados" : "Error al insertar en Empleados");
}

}  // namespace

ResultadoImportacion ImportaEmpleadosNOI(soci::session& db, const TablaLeida& t, const std::string& status,
                                         const employees::OperatorScope& scope, const Avance& avance) {
  const int guardado = status == "A" ? 0 : 2;
  Importador imp;
  imp.clave = "CLAVE";
  imp.claveDe = [](const Fila& f) { return ClaveEmpleadoNOI(f.Texto("CLAVE")); };
  imp.seToma = [status](const Fila& f) { return f.Texto("STATUS") == status; };
  imp.rechazo = [scope](const Fila& f) {
    return employees::EmployeeScopeRefusal(scope, {f.Entero("DEPTO"), f.Entero("PUESTO"), 0, 0});
  };
  imp.existencias = {{"Empleados", "ClaveEmpleado", "Existe Empleado"},
                     {"UsuariosTerminal", "ID", "Existe Usuario ID"},
                     {"HVUsuariosTerminal", "ID", "Existe Usuario HV"}};
  imp.escribe = [guardado](soci::session& db, const Fila& f, int clave, const std::vector<bool>& existe,
                           std::string& paso) { EscribeEmpleado(db, f, clave, existe, guardado, paso); };
  return Importa(db, t, imp, avance);
}

}  // namespace marvek::payroll

/*
 * Gathers one employee's data for the credential and hands it to the report engine. TraeCredencial
 * builds a select from kCampos, reads one row, adds the active photo and wraps everything in a
 * data set; CredencialReport then fills a design with it. The field names link the two halves,
 * since the design refers to them in square brackets.
 */
#include "Credencial.h"

#include "DesignSource.h"
#include "EmployeePhoto.h"
#include "MainState.h"
#include "PersonnelReport.h"
#include "ReportKeys.h"
#include "SqlCommand.h"

namespace marvek::employees {

// The bracketed names and the image field must match what TraeCredencial puts in the data, so a
// column renamed in kCampos has to be renamed here too.
const char* const kDisenoCredencial = R"(# Credencial del empleado
report format=1 name="Credencial"
page size=Letter orientation=portrait margins=10,10,10,10
font family="DejaVu Sans" size=9
band masterdata dataset=frxDBDataset height=95
  box x=0 y=0 w=90 h=90 width=0.3
  text x=3 y=2 w=84 h=5 bold=yes value="[Empresa]"
  text x=3 y=8 w=84 h=6 size=12 bold=yes align=center value="Marvek 3.0"
  image x=3 y=16 w=25 h=30 field=Foto
  text x=31 y=16 w=56 h=5 value="Empleado: [ClaveEmpleado]"
  text x=31 y=22 w=56 h=10 wrap=yes value="[Nombre] [ApellidoPaterno] [ApellidoMaterno]"
  barcode x=31 y=33 w=56 h=13 value="[ClaveEmpleado]"
  line x1=10 y1=58 x2=80 y2=58 width=0.3
  text x=10 y=59 w=70 h=5 align=center value="Firma del Empleado"
  text x=3 y=68 w=84 h=5 value="Calle: [Calle] [NumeroExterior] [NumeroInterior]"
  text x=3 y=74 w=84 h=5 value="Colonia: [Colonia] [Municipio] [Ciudad]"
  text x=3 y=80 w=84 h=5 value="Teléfono: [TelefonoCasa] [TelefonoCelular] [TelefonoTrabajo]"
)";

namespace {

// Each prefix is a table alias of the query in TraeCredencial. The order here is the order of the
// fields and of the values in the row.
const char* const kCampos[] = {
    "E.ClaveEmpleado", "E.ApellidoPaterno", "E.ApellidoMaterno", "E.Nombre", "E.RFC", "E.CURP", "E.SeguroSocial",
    "E.Referencia", "U.RFID", "E.FechaAlta", "E.FechaDeContratacion", "E.FechaDeNacimiento",
    "E.FechaDeInicioDeLabores", "E.Calle", "E.NumeroExterior", "E.NumeroInterior", "E.Colonia", "E.CP",
    "E.Localidad", "E.Municipio", "E.Entidad", "E.Ciudad", "E.ClaveEstado", "E.TelefonoCasa", "E.TelefonoTrabajo",
    "E.TelefonoCelular", "E.TelefonoOtro", "E.EMail", "E.ClavePuesto", "P.DescripcionPuesto", "E.ClaveCentroDeCosto",
    "C.DescripcionCentroDeCosto", "E.ClaveSucursal", "S.DescripcionSucursal", "E.ClavePlan", "PL.DescripcionPlan",
    "E.ClaveDepartamento", "D.DescripcionDepartamento"};

}  // namespace

std::optional<report::ReportData> TraeCredencial(MainState& state, int clave) {
  SqlCommand query("Select ");
  std::vector<std::string> fields;
  for (const char* campo : kCampos) {
    query << (fields.empty() ? "" : ", ") << campo;
    // The field name is the part after the dot: PL.DescripcionPlan becomes DescripcionPlan. Two
    // entries with the same ending would give two fields of one name.
    fields.push_back(std::string(campo).substr(std::string(campo).find('.') + 1));
  }
  // Left joins keep the employee's row when a department, plan or terminal user is missing; an
  // inner join would make that employee look nonexistent.
  query << " From Empleados E Left Join Departamentos D On (E.ClaveDepartamento = D.ClaveDepartamento)"
           " Left Join Puestos P On (E.ClavePuesto = P.ClavePuesto)"
           " Left Join CentrosDeCosto C On (E.ClaveCentroDeCosto = C.ClaveCentroDeCosto)"
           " Left Join Sucursales S On (E.ClaveSucursal = S.ClaveSucursal)"
           " Left Join PlanAsistenciaMaestro PL On (E.ClavePlan = PL.ClavePlan)"
           " Left Join UsuariosTerminal U On (U.ID = E.ClaveEmpleado)"
           " Where E.ClaveEmpleado = :ClaveEmpleado";
  query.Bind("ClaveEmpleado", clave);
  const std::vector<DbRow> rows = query.Rows(state.Session());
  if (rows.empty()) return std::nullopt;
  std::vector<report::Value> row;
  // Only the first row is used, so several matching terminal users still give one credential.
  for (const ui::Value& v : rows.front()) row.push_back(ReportValue(v));
  report::Bytes foto;
  // Only a wrong photo format is absorbed; a failed read of the photo passes on to the caller.
  try {
    if (auto bytes = ReadActivePhoto(state.Session(), clave)) foto.data.assign(bytes->begin(), bytes->end());
  } catch (const PhotoFormatError&) {
    // A photo that is no JPEG leaves the credential without one.
  }
  // Foto goes last in both fields and row, even when empty, so that names and values stay aligned.
  fields.push_back("Foto");
  row.push_back(report::Value(std::move(foto)));
  report::DataSet set("frxDBDataset", fields);
  set.AddRow(std::move(row));
  report::ReportData data;
  data.Add(std::move(set));
  data.SetVariable("Empresa", "");
  return data;
}

// Reads no employee data itself, so the caller must first have handled the empty result of
// TraeCredencial.
report::FilledReport CredencialReport(MainState& state, const report::ReportData& data) {
  return report::PrepareReport(state.Session(), report::kReporteGafete, kDisenoCredencial, data, "Expedientes");
}

}  // namespace marvek::employees

/*
 * Turns database rows about one employee into data for the reports, and writes the text of their
 * first page. EmployeeReportColumns and EmployeeReportFrom supply the two halves of one SELECT,
 * which QueryDataSet joins and runs; the table aliases used in the first are declared in the
 * second, so both have to change together. AddEmployeePhoto extends a data set already stored in
 * the ReportData, so it has to run after the employee set is added. The field names reappear in
 * brackets in the text of DisenoDatosGenerales, which also needs Empresa and Version from
 * SetReportVariables.
 */
#include "PersonnelReport.h"

#include <soci/soci.h>

#include "EmployeePhoto.h"
#include "MainState.h"

namespace marvek::employees {

// Tries the alternatives of the variant one after another; a value that matches none of them comes
// out as a default-constructed report::Value.
report::Value ReportValue(const ui::Value& v) {
  if (const auto* n = std::get_if<long long>(&v)) return report::Value(*n);
  if (const auto* d = std::get_if<double>(&v)) return report::Value(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return report::Value(*s);
  if (const auto* m = std::get_if<ui::Moment>(&v)) {
    // A time column comes without a day: it is a time of the zero date.
    if (m->date.month < 1 || m->date.day < 1)
      return report::Value(DateTime::FromParts(1899, 12, 30, m->time.hour, m->time.minute, m->time.second));
    // A real day keeps both parts, while a moment with month 0, day 0 and time 08:30:00 has
    // already left above as 1899-12-30 08:30:00.
    return report::Value(DateTime::FromParts(m->date.year, m->date.month, m->date.day, m->time.hour, m->time.minute,
                                             m->time.second));
  }
  if (const auto* d = std::get_if<ui::Date>(&v)) return report::Value(DateTime::FromParts(d->year, d->month, d->day));
  // Uses the same base day as a moment without a date, so 08:30 gives the same report value
  // whichever alternative carries it.
  if (const auto* t = std::get_if<ui::Time>(&v))
    return report::Value(DateTime::FromParts(1899, 12, 30, t->hour, t->minute, t->second));
  return report::Value();
}

// The select list and the field names are built in one pass, so cell i of a row belongs to field
// i. Expressions, field names and fromAndWhere enter the statement as they stand; clave alone is
// bound, as :ClaveEmpleado, the parameter that EmployeeReportFrom writes. Nothing is caught here:
// a failing query reaches the caller as an exception.
report::DataSet QueryDataSet(soci::session& db, const std::string& name, const std::vector<ReportColumn>& columns,
                             const std::string& fromAndWhere, int clave) {
  SqlCommand query("Select ");
  std::vector<std::string> fields;
  for (const auto& [expression, field] : columns) {
    // fields is still empty on the first pass, which leaves out the comma, so it must be filled
    // after this line. The pairs (E.CP, CP) and (ES.Estado, Estado) give "Select E.CP As CP,
    // ES.Estado As Estado".
    query << (fields.empty() ? "" : ", ") << expression << " As " << field;
    fields.push_back(field);
  }
  query << " " << fromAndWhere;
  query.Bind("ClaveEmpleado", clave);
  report::DataSet set(name, fields);
  for (const DbRow& row : query.Rows(db)) {
    std::vector<report::Value> values;
    for (const ui::Value& v : row) values.push_back(ReportValue(v));
    set.AddRow(std::move(values));
  }
  return set;
}

namespace {

// Makes an SQL text literal by doubling each single quote inside it: a'b becomes 'a''b'. Without
// the doubling the quote would end the literal early.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

}  // namespace

// The list is built by the lambda on the first call and then shared, so the returned reference
// stays valid for later callers. A field added here becomes available to designs under the second
// name of its pair.
const std::vector<ReportColumn>& EmployeeReportColumns() {
  static const std::vector<ReportColumn> columns = [] {
    std::vector<ReportColumn> c;
    // These come straight from Empleados and keep their column name as field name: "CP" yields the
    // pair E.CP and CP.
    for (const char* plain : {"Nombre", "ApellidoPaterno", "ApellidoMaterno", "ClaveEmpleado", "Referencia", "RFC",
                              "CURP", "SeguroSocial", "Salario", "FechaDeContratacion", "FechaDeNacimiento", "Calle",
                              "NumeroExterior", "NumeroInterior", "Colonia", "CP", "Localidad", "Municipio",
                              "Entidad", "Ciudad", "ClaveEstado", "TelefonoCasa", "TelefonoTrabajo",
                              "TelefonoCelular", "TelefonoOtro", "EMail", "Facebook", "Twitter", "GooglePlus",
                              "LinkedIn", "Skype", "ClavePuesto", "ClaveDepartamento", "ClavePlan"})
      c.emplace_back(std::string("E.") + plain, plain);
    c.emplace_back("ES.Estado", "Estado");
    c.emplace_back("P.DescripcionPuesto", "DescripcionPuesto");
    c.emplace_back("D.DescripcionDepartamento", "DescripcionDepartamento");
    c.emplace_back("PL.DescripcionPlan", "DescripcionPlan");
    c.emplace_back("Case When E.Sexo = 'F' Then 'Femenino' Else 'Masculino' End", "Sexo");
    c.emplace_back("DateDiff(Year, E.FechaDeContratacion, Current_Timestamp)", "Antiguedad");
    c.emplace_back("DateDiff(Year, E.FechaDeNacimiento, Current_Timestamp)", "Edad");
    // The position in the list is the stored code: 0 gives Alta, 1 gives Baja Temporal, and
    // another code or a null gives Baja. Reordering the texts would change what stored rows mean.
    c.emplace_back(CodeText("E.Status", {"Alta", "Baja Temporal"}, "Baja"), "Status");
    c.emplace_back(CodeText("E.TipoContrato", {"Base", "Eventual", "Honorarios"}, "Otro"), "TipoContrato");
    c.emplace_back(CodeText("E.TipoRelacion", {"Sindicalizado", "Confianza", "Externo"}, "Otro"), "TipoRelacion");
    return c;
  }();
  return columns;
}

std::string CodeText(const std::string& column, const std::vector<std::string>& texts, const std::string& fallback) {
  std::string sql = "Case " + column;
  for (std::size_t i = 0; i < texts.size(); ++i) sql += " When " + std::to_string(i) + " Then " + Quoted(texts[i]);
  return sql + " Else " + Quoted(fallback) + " End";
}

// A null column gives 'No' too, because null = 1 is not true in SQL.
std::string YesNoText(const std::string& column) { return "Case When " + column + " = 1 Then 'Si' Else 'No' End"; }

// Left joins keep the employee's row when a position, state, department or plan is missing; inner
// joins would drop it and leave the report empty. extraJoins lands before the WHERE, so it may
// refer to the aliases declared here but cannot carry conditions of its own after a WHERE.
std::string EmployeeReportFrom(const std::string& extraJoins) {
  return "From Empleados E Left Join Puestos P On (E.ClavePuesto = P.ClavePuesto)"
         " Left Join Estados ES On (E.ClaveEstado = ES.ClaveEstado)"
         " Left Join Departamentos D On (E.ClaveDepartamento = D.ClaveDepartamento)"
         " Left Join PlanAsistenciaMaestro PL On (E.ClavePlan = PL.ClavePlan) " +
         extraJoins + " Where E.ClaveEmpleado = :ClaveEmpleado";
}

// Copies the employee set with one more field and adds the copy under the same name. When that set
// has not been added yet, nothing happens. read points into data, so it is used only before the
// final Add.
void AddEmployeePhoto(soci::session& db, int clave, report::ReportData& data) {
  const report::DataSet* read = data.Find(kDatasetDatosPersonales);
  if (!read) return;
  // The photo comes apart from the row: the query layer reads no pictures.
  std::vector<std::string> fields = read->Fields();
  fields.push_back("Foto");
  report::DataSet set(kDatasetDatosPersonales, fields);
  for (std::size_t r = 0; r < read->RowCount(); ++r) {
    std::vector<report::Value> row = read->Row(r);
    // Declared outside the try, so that it is still there, and empty, when no photo is found or
    // its format is refused. Other exceptions pass on to the caller.
    report::Bytes foto;
    try {
      if (auto bytes = ReadActivePhoto(db, clave)) foto.data.assign(bytes->begin(), bytes->end());
    } catch (const PhotoFormatError&) {
      // A photo that is no JPEG leaves the report without one.
    }
    // Pushed even when empty: the field list already ends in Foto, and each row needs as many
    // values as there are fields.
    row.push_back(report::Value(std::move(foto)));
    set.AddRow(std::move(row));
  }
  data.Add(std::move(set));
}

void SetReportVariables(const MainState& state, report::ReportData& data) {
  data.SetVariable("Empresa", state.gRazonSocial);
  data.SetVariable("Version", "Marvek 3");
  data.SetVariable("UserName", state.gLogin);
}

// The raw text opens with the quote that closes the name, so reportName has to be free of double
// quotes. Each bracketed field must match a name from EmployeeReportColumns, and the image reads
// Foto, which AddEmployeePhoto supplies.
std::string DisenoDatosGenerales(const std::string& reportName) {
  return "report format=1 name=\"" + reportName + R"("
page size=Letter orientation=portrait margins=10,10,10,10
font family="DejaVu Sans" size=9
band pagefooter height=6
  text x=0 y=1 w=195 h=5 align=center value="Página [Page#]"
band masterdata dataset=frxDBDatasetDatosPersonales height=120
  text x=0 y=0 w=150 h=6 size=12 bold=yes value="[Empresa]"
  text x=0 y=7 w=150 h=5 value="[Version]"
  text x=0 y=13 w=150 h=7 size=14 bold=yes value="Datos Generales"
  image x=160 y=0 w=30 h=36 field=Foto
  text x=0 y=22 w=150 h=6 size=11 bold=yes value="[ClaveEmpleado] [Nombre] [ApellidoPaterno] [ApellidoMaterno]"
  text x=0 y=32 w=95 h=5 value="Referencia: [Referencia]"
  text x=0 y=38 w=95 h=5 value="RFC: [RFC]"
  text x=0 y=44 w=95 h=5 value="CURP: [CURP]"
  text x=0 y=50 w=95 h=5 value="Seguro Social: [SeguroSocial]"
  text x=0 y=56 w=95 h=5 value="Sexo: [Sexo]   Edad: [Edad]"
  text x=0 y=62 w=95 h=5 value="Fecha de Nacimiento: [FormatDate(FechaDeNacimiento, 'dd/mm/yyyy')]"
  text x=0 y=68 w=95 h=5 value="Fecha de Contratación: [FormatDate(FechaDeContratacion, 'dd/mm/yyyy')]"
  text x=0 y=74 w=95 h=5 value="Antigüedad: [Antiguedad]   Status: [Status]"
  text x=0 y=80 w=95 h=5 value="Contrato: [TipoContrato]   Relación: [TipoRelacion]"
  text x=100 y=32 w=95 h=5 value="Puesto: [DescripcionPuesto]"
  text x=100 y=38 w=95 h=5 value="Departamento: [DescripcionDepartamento]"
  text x=100 y=44 w=95 h=5 value="Plan: [DescripcionPlan]"
  text x=100 y=50 w=95 h=5 value="Salario: [FormatNumber(Salario, '#,##0.00')]"
  text x=0 y=90 w=195 h=5 value="Dirección: [Calle] [NumeroExterior] [NumeroInterior], [Colonia], CP [CP]"
  text x=0 y=96 w=195 h=5 value="[Localidad] [Municipio] [Entidad] [Ciudad] [Estado]"
  text x=0 y=102 w=195 h=5 value="Teléfonos: [TelefonoCasa] [TelefonoTrabajo] [TelefonoCelular] [TelefonoOtro]"
  text x=0 y=108 w=195 h=5 value="eMail: [EMail]   Skype: [Skype]   LinkedIn: [LinkedIn]"
)";
}

}  // namespace marvek::employees

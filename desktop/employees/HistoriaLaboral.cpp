/*
 * Describes the list of previous jobs to NumberedList and lets it do the work: Spec gives the
 * columns, the rule for a filled row and the load query, and the page overrides pass blanking,
 * loading and saving on to it. Printing takes another path: DisenoOriginal supplies the layout and
 * DatosReporte the rows, read from the table rather than from the grid. The field names tie both
 * paths together, since grid column, table column, bind name and report field are the same word.
 */
#include "HistoriaLaboral.h"

#include "Clock.h"
#include "ModuleWindow.h"
#include "ReportKeys.h"

namespace marvek::employees {

const PersonnelPageInfo kHistoriaLaboralInfo{"TfrmHistoriaLaboral", "Historia Laboral", "HistoriaLaboral",
                                             report::kReporteHistoriaLaboral, 78, "Historia Laboral", false};

namespace {


NumberedListSpec Spec() {
  auto text = [](const char* name, const char* caption, int width = 140) {
    return ListField{name, caption, ui::ColumnKind::Text, true, width};
  };
  // A function rather than a value, so the date is that of the moment a row is cleared, not of the
  // moment the window was built.
  auto today = [] { return ui::Value(ToUiDate(Now())); };
  auto zero = [] { return ui::Value(0.0); };
  auto money = [&](const char* name, const char* caption) {
    // The 0.0 is what Save stores for a blank amount, while zero is what Suprimir puts in the
    // cell.
    return ListField{name, caption, ui::ColumnKind::Number, true, 90, true, ui::Value(0.0), zero};
  };
  // A filled row without dates stores none: the columns take an empty date.
  auto date = [&](const char* name, const char* caption) {
    return ListField{name, caption, ui::ColumnKind::Date, true, 90, true, {}, today};
  };
  NumberedListSpec layout;
  layout.table = "HistoriaLaboral";
  layout.rows = 40;
  layout.fields = {text("Empresa", "Empresa o Institución", 180),
                 text("Puesto", "Puesto "),
                 date("Ingreso", "Ingreso "),
                 date("Salida", "Salida "),
                 money("SueldoINI", "Sueldo Inical"),
                 money("SueldoFIN", "Sueldo Final"),
                 text("Separacion", "Motivo de Separación"),
                 text("JefeInmediato", "Jefe Inmediato"),
                 text("Contacto", "Contacto (teléfono o email)", 180)};
  // Suprimir calls cleared() on each field without testing it, so the text columns, which text()
  // leaves without one, get theirs here.
  for (ListField& f : layout.fields)
    if (f.kind == ui::ColumnKind::Text) f.cleared = [] { return ui::Value(std::string()); };
  // row[0] is Empresa, because Fields has already dropped the ID cell. A row with only Puesto
  // typed does not count and is not stored; a row cleared by Suprimir shows today's dates but has
  // no Empresa, so it is skipped too.
  layout.filled = [](const std::vector<ui::Value>& row) { return !TrimmedText(row[0]).empty(); };
  // Matched by position with the columns of loadSql below: a change of order in one needs the same
  // change in the other, or values land under the wrong caption.
  layout.loaded = {"Empresa", "Puesto", "Ingreso", "Salida", "SueldoINI", "SueldoFIN", "Separacion", "JefeInmediato",
                 "Contacto"};
  layout.loadSql =
      "Select Empresa, Puesto, Ingreso, Salida, SueldoINI, SueldoFIN, Separacion, JefeInmediato, Contacto "
      "From HistoriaLaboral Where ClaveEmpleado = :ClaveEmpleado Order By ID";
  return layout;
}

}  // namespace

TfrmHistoriaLaboral::TfrmHistoriaLaboral(MainState& state) : PersonnelPage(state, kHistoriaLaboralInfo) {
  ui::TabSheet* tab = AddTab("tsHistoriaLaboral", "Historia Laboral");
  historia = std::make_unique<NumberedList>(*tab, "gcHistoriaLaboral", Spec());
  gcHistoriaLaboral = historia->grid;
  // Stays last: the overrides Nuevo, CargaPagina and GuardaPagina use historia without a null
  // test, so the list has to exist before the page starts.
  Inicia();
}

// Only blanks the rows; the columns themselves are added once, by the NumberedList constructor.
void TfrmHistoriaLaboral::CreaColumnas() { historia->Nuevo(); }

void TfrmHistoriaLaboral::Nuevo() {
  bNuevo = true;
  CreaColumnas();
}

void TfrmHistoriaLaboral::CargaPagina(soci::session& db, int clave) { historia->Load(db, clave); }

void TfrmHistoriaLaboral::GuardaPagina(soci::session& db, int clave) { historia->Save(db, clave); }

const char* TfrmHistoriaLaboral::DisenoOriginal() const {
  // Static because the caller receives a bare pointer into this string. Header and data bands
  // share the same x and w per column, each starting where the previous one ends: Empresa at 8
  // with width 30 ends at 38, where Puesto begins. The dataset name must equal the one given in
  // DatosReporte.
  static const std::string design = DisenoDatosGenerales("Historia Laboral") + R"(band dataheader height=22 newpage=yes
  text x=0 y=0 w=150 h=6 size=12 bold=yes value="[Empresa]"
  text x=0 y=7 w=150 h=7 size=14 bold=yes value="Historia Laboral"
  text x=0 y=16 w=8 h=5 bold=yes size=7 value="No."
  text x=8 y=16 w=30 h=5 bold=yes size=6 value="Empresa o Institución"
  text x=38 y=16 w=22 h=5 bold=yes size=7 value="Puesto"
  text x=60 y=16 w=18 h=5 bold=yes size=6 value="Fecha de Ingreso"
  text x=78 y=16 w=18 h=5 bold=yes size=6 value="Fecha de Separación"
  text x=96 y=16 w=18 h=5 bold=yes size=7 value="Sueldo Inicial"
  text x=114 y=16 w=18 h=5 bold=yes size=7 value="Sueldo Final"
  text x=132 y=16 w=22 h=5 bold=yes size=7 value="Jefe Inmediato"
  text x=154 y=16 w=22 h=5 bold=yes size=6 value="Motivo de Separación"
  text x=176 y=16 w=20 h=5 bold=yes size=7 value="Contacto"
band masterdata dataset=frxDBDatasetHistoriaLaboral height=6
  text x=0 y=0 w=8 h=5 size=7 value="[ID]"
  text x=8 y=0 w=30 h=5 size=7 value="[frxDBDatasetHistoriaLaboral.Empresa]"
  text x=38 y=0 w=22 h=5 size=7 value="[Puesto]"
  text x=60 y=0 w=18 h=5 size=7 value="[FormatDate(Ingreso, 'dd mmm yyyy')]"
  text x=78 y=0 w=18 h=5 size=7 value="[FormatDate(Salida, 'dd mmm yyyy')]"
  text x=96 y=0 w=18 h=5 size=7 align=right value="[FormatNumber(SueldoINI, '$#,##0.00')]"
  text x=114 y=0 w=18 h=5 size=7 align=right value="[FormatNumber(SueldoFIN, '$#,##0.00')]"
  text x=132 y=0 w=22 h=5 size=7 value="[JefeInmediato]"
  text x=154 y=0 w=22 h=5 size=7 value="[Separacion]"
  text x=176 y=0 w=20 h=5 size=7 value="[Contacto]"
)";
  return design.c_str();
}

void TfrmHistoriaLaboral::DatosReporte(int clave, report::ReportData& data) {
  // ID is added for the layout's "No." column; the grid never loads it, as it numbers its own
  // rows.
  std::vector<ReportColumn> columns{{"ID", "ID"}};
  for (const char* c : {"Empresa", "Puesto", "Ingreso", "Salida", "SueldoINI", "SueldoFIN", "Separacion",
                        "JefeInmediato", "Contacto"})
    columns.emplace_back(c, c);
  AgregaConjunto(data, "frxDBDatasetHistoriaLaboral", columns,
                 "From HistoriaLaboral Where ClaveEmpleado = :ClaveEmpleado Order By ID ", clave);
}

}  // namespace marvek::employees

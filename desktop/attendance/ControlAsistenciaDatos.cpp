/*
 * Turns employees, dates, stored days, planned shifts, holidays and incidences into finished grid
 * rows. LeeControl first loads each source with its own query, filing days, plan details and
 * incidences in maps under a key and a day number, and then walks employees by dates and looks
 * each pair up. For each row it fills a DiaControl, from which TipoDelDia and StatusDelDia choose
 * their words without touching the database. The column table, the enum C and the row cells share
 * one order, which also ties CreaColumnasControl and ColumnaControl to the rows.
 */
#include "ControlAsistenciaDatos.h"

#include <soci/soci.h>

#include <map>
#include <set>

#include "FiltroEmpleados.h"
#include "IncidenceTypes.h"
#include "ModuleWindow.h"
#include "Text.h"
#include "ValueFormat.h"

namespace marvek {

namespace {

using ui::ColumnKind;

// The defaults describe a visible text column, so table entries only spell out what differs from
// that.
struct Col {
  const char* name;
  const char* caption;
  ColumnKind kind = ColumnKind::Text;
  bool visible = true;
};

// The grid's columns; the enum below follows this order.
const Col kColumnas[] = {
    {"Fecha", "Calendario", ColumnKind::Date}, {"Dia", "Día", ColumnKind::Text, false}, {"Tipo", "Tipo "},
    {"Status", "Status"}, {"ClaveEmpleado", "Clave Empleado", ColumnKind::Number}, {"Nombre", "Nombre"},
    {"Reg", "Reg", ColumnKind::Button}, {"Ajuste", "Ajuste", ColumnKind::Button},
    {"DescripcionIncidenciaCortaA", "Incidencia A", ColumnKind::Button},
    {"RegistroEntrada", "Entrada", ColumnKind::Time}, {"RegistroSalida", "Salida", ColumnKind::Time},
    {"HorasTrabajadas", "Tiempo Trabajado"}, {"Retardo", "Retardo", ColumnKind::Time},
    {"Tolerancia", "Tolerancia", ColumnKind::Time}, {"TiempoExtra", "Tiempo Extra", ColumnKind::Time},
    {"TiempoExtraAutorizado", "Tiempo Extra Autorizado", ColumnKind::Time},
    {"RegistroEntradaComida", "Comida Inicio", ColumnKind::Time},
    {"RegistroSalidaComida", "Comida Fin", ColumnKind::Time}, {"MinutosDeComida", "Tiempo de Comida", ColumnKind::Time},
    {"DescripcionIncidenciaCortaB", "Incidencia B", ColumnKind::Button},
    {"DescripcionIncidenciaCortaC", "Incidencia C", ColumnKind::Button}, {"ObservacionesA", "Obs A"},
    {"ObservacionesB", "Obs B"}, {"ObservacionesC", "Obs C"}, {"ClaveHorario", "Clave Horario", ColumnKind::Number},
    {"DescripcionHorario", "Descripción Horario"}, {"Entrada", "Horario Entrada", ColumnKind::Time},
    {"Salida", "Horario Salida", ColumnKind::Time}, {"EntradaComida", "Horario Entrada Comida", ColumnKind::Time},
    {"SalidaComida", "Horario Salida Comida", ColumnKind::Time}, {"DescontarComida", "¿Descontar Comida?"},
    {"ClaveDepartamento", "Clave Departamento", ColumnKind::Number},
    {"DescripcionDepartamento", "Descripción Departamento"}, {"ClavePuesto", "Clave Puesto", ColumnKind::Number},
    {"DescripcionPuesto", "Descripción Puesto"}, {"ClaveSucursal", "Clave Sucursal", ColumnKind::Number},
    {"DescripcionSucursal", "Descripción Sucursal"},
    {"ClaveCentroDeCosto", "Clave Centro de Costo", ColumnKind::Number},
    {"DescripcionCentroDeCosto", "Descripción Centro de Costo"}, {"ClavePlan", "Clave Plan", ColumnKind::Number},
    {"DescripcionPlan", "Descripción Plan"}, {"PlanEntrada", "Plan Entrada", ColumnKind::Time},
    {"PlanSalida", "Plan Salida", ColumnKind::Time}, {"PlanEntradaComida", "Plan Entrada Comida", ColumnKind::Time},
    {"PlanSalidaComida", "Plan Salida Comida", ColumnKind::Time},
    {"ClaveIncidenciaA", "Clave Incidencia A", ColumnKind::Number}, {"CortaA", "Descripción Corta A"},
    {"DescripcionIncidenciaA", "Descripción A"}, {"ClaveIncidenciaB", "Clave Incidencia B", ColumnKind::Number},
    {"CortaB", "Descripción Corta B"}, {"DescripcionIncidenciaB", "Descripción B"},
    {"ClaveIncidenciaC", "Clave Incidencia C", ColumnKind::Number}, {"CortaC", "Descripción Corta C"},
    {"DescripcionIncidenciaC", "Descripción C"}, {"StatusEntrada", "SE"}, {"StatusSalida", "SA"},
    {"StatusEntradaComida", "SEC"}, {"StatusSalidaComida", "SSC"}, {"IATipo", "I. Tipo A", ColumnKind::Number},
    {"IBTipo", "I. Tipo B", ColumnKind::Number}, {"ICTipo", "I. Tipo C", ColumnKind::Number},
    {"NumAsistencia", "Núm. Asistencia", ColumnKind::Number}, {"ColoresA", "ColoresA", ColumnKind::Text, false},
    {"ColoresB", "ColoresB", ColumnKind::Text, false}, {"ColoresC", "ColoresC", ColumnKind::Text, false},
};

// These values index both the row cells and kColumnas. LeeControl also relies on the four key and
// description pairs from cClaveDep to cDescCC being adjacent, because it reaches them by
// arithmetic.
enum C {
  cFecha, cDia, cTipo, cStatus, cClaveEmpleado, cNombre, cReg, cAjuste, cIncA, cRegEntrada, cRegSalida, cHoras,
  cRetardo, cTolerancia, cTiempoExtra, cTiempoExtraAutorizado, cRegEntradaComida, cRegSalidaComida, cMinComida,
  cIncB, cIncC, cObsA, cObsB, cObsC, cClaveHorario, cDescHorario, cEntrada, cSalida, cEntradaComida, cSalidaComida,
  cDescontar, cClaveDep, cDescDep, cClavePue, cDescPue, cClaveSuc, cDescSuc, cClaveCC, cDescCC, cClavePlan,
  cDescPlan, cPlanEntrada, cPlanSalida, cPlanEntradaComida, cPlanSalidaComida, cClaveIncA, cCortaA, cDescIncA,
  cClaveIncB, cCortaB, cDescIncB, cClaveIncC, cCortaC, cDescIncC, cSE, cSS, cSEC, cSSC, cIATipo, cIBTipo, cICTipo,
  cNumAsistencia, cColoresA, cColoresB, cColoresC, cCount
};
// This catches a column added on one side only. Two entries swapped on one side still compile, so
// the order has to be kept by hand.
static_assert(std::size(kColumnas) == cCount);

// Splits minutes into a clock value for the time columns: 95 gives 1:35. Hours are taken modulo
// 24, so 1500 gives 1:00, unlike HorasTexto, which lets the hours grow.
ui::Time MinutosComoHora(int minutos) { return {(minutos / 60) % 24, minutos % 60, 0}; }

// A clave of 0 means that no schedule was found. The type and punch count start at -1 because 0 is
// a real type, shown as "Normal".
struct Horario {
  int clave = 0, tipo = -1, registros = -1;
  std::string descripcion;
  DateTime entrada, salida, entradaComida, salidaComida;
};

// One stored attendance row. The times entrada to salidaComida are those kept on the row itself,
// apart from the ones in horario, and status[k] tells whether registro[k] holds a punch ('S').
struct Asistencia {
  int num = 0, clavePlan = 0, tipo = -1, retardo = 0, tolerancia = 0, trabajados = 0, comida = 0, extra = 0,
      autorizado = 0;
  DateTime entrada, salida, entradaComida, salidaComida;
  DateTime registro[4];  // entry, exit, lunch start, lunch end
  char status[4] = {'N', 'N', 'N', 'N'};
  Horario horario;
};

// One planned shift of a plan on a day; it stands in for an Asistencia when the employee has no
// stored row that day.
struct Detalle {
  int clavePlan = 0;
  Horario horario;
};

// hay separates a filled slot from an empty one. The type starts at -1 since type 0 has a meaning
// of its own in StatusDelDia.
struct Incidencia {
  bool hay = false;
  int clave = 0, tipo = -1;
  std::string corta, descripcion, observaciones, colores;
};

using Clave = std::pair<int, std::int64_t>;  // key and day
// Drops the time and counts whole days, so two moments of the same date give the same map key, and
// keys compare as earlier or later days.
std::int64_t DiaDe(const DateTime& d) { return d.DatePart().Ms() / (24LL * 3600 * 1000); }

using employees::DbRow;

int I(const DbRow& r, std::size_t i) { return static_cast<int>(ui::ValueToInt(r[i])); }
// Anything that is not text, a null included, reads as an empty string.
std::string S(const DbRow& r, std::size_t i) {
  const std::string* t = std::get_if<std::string>(&r[i]);
  return t ? *t : std::string();
}
// A cell without a moment, or with an impossible date, becomes 1899-12-30, the zero date of OLE
// automation. For an impossible date the time of day is still added, so hours and minutes survive.
DateTime M(const DbRow& r, std::size_t i) {
  const ui::Moment* m = std::get_if<ui::Moment>(&r[i]);
  if (!m) return DateTime::FromParts(1899, 12, 30);
  const DateTime day = DateTime::TryFromParts(m->date.year, m->date.month, m->date.day).value_or(DateTime::FromParts(1899, 12, 30));
  return day.AddHours(m->time.hour).AddMinutes(m->time.minute).AddSeconds(m->time.second);
}
// Only the first character counts, and an empty cell reads as 'N', no punch.
char St(const DbRow& r, std::size_t i) {
  const std::string t = S(r, i);
  return t.empty() ? 'N' : t[0];
}

// HorarioAt reads these eight columns by position, so a change of order or number here needs the
// same change there, and the list must stay last in each select.
const char* const kHorarioColumnas =
    "ClaveHorario, DescripcionHorario, Tipo, Registros, Entrada, Salida, EntradaComida, SalidaComida";

// Prefixes each column with the table alias: "H" gives "H.ClaveHorario, H.DescripcionHorario" and
// so on. The trim removes the blank left after each comma by the split.
std::string ConAlias(const std::string& alias) {
  std::string out;
  for (const std::string& c : Split(kHorarioColumnas, ','))
    out += (out.empty() ? "" : ", ") + alias + "." + Trim(c);
  return out;
}

Horario HorarioAt(const DbRow& r, std::size_t i) {
  Horario h;
  // A null key means the left join found no schedule. Returning the defaults keeps the type at -1;
  // reading on could make such a day look like type 0.
  if (std::holds_alternative<std::monostate>(r[i])) return h;
  h.clave = I(r, i);
  h.descripcion = S(r, i + 1);
  h.tipo = I(r, i + 2);
  h.registros = I(r, i + 3);
  h.entrada = M(r, i + 4);
  h.salida = M(r, i + 5);
  h.entradaComida = M(r, i + 6);
  h.salidaComida = M(r, i + 7);
  return h;
}

// The employee part of a statement on alias E: a single key, or the filter and the scope.
void CondicionEmpleado(employees::SqlCommand& q, const ConsultaControl& c) {
  // The text added starts with "and", so the statement must already have a Where clause and an
  // Empleados table under alias E. With a single key the status of the filter still applies, while
  // its other conditions are left out.
  if (c.fClaveEmpleado >= 1) {
    q << " and E.Status = :fStatus and E.ClaveEmpleado = :ClaveEmpleado";
    q.Bind("fStatus", c.filtro.fStatus).Bind("ClaveEmpleado", c.fClaveEmpleado);
    // The key comes from the opener; the operator's scope still holds.
    employees::AddEmployeeScope(q, c.scope, "E");
    return;
  }
  AgregaFiltroEmpleados(q, c.filtro, c.scope);
}

// The statement must use both names, :FechaINI and :FechaFIN. Only the date part of each limit is
// bound, so a time of day in the query's limits has no effect.
employees::SqlCommand EnRango(const std::string& sql, const ConsultaControl& c) {
  employees::SqlCommand q(sql);
  q.Bind("FechaINI", c.desde.DatePart().ToTm()).Bind("FechaFIN", c.hasta.DatePart().ToTm());
  return q;
}

}  // namespace

// The first matching rule wins, so the order carries meaning. Vacations come before the future
// check and therefore show on coming days too, and a missing plan hides every rule below it.
std::string StatusDelDia(const DiaControl& d) {
  auto tiene = [&](int tipo) { return d.tipos[0] == tipo || d.tipos[1] == tipo || d.tipos[2] == tipo; };
  const bool sE = d.SE == 'S', sS = d.SS == 'S', nE = !sE, nS = !sS;
  const int T = d.T;
  const bool t012 = T == 0 || T == 1 || T == 2;
  if (d.claveIncidenciaA == employees::kVacaciones) return "Vacaciones";
  if (d.despuesDeHoy) return "?";
  if (d.sinPlan) return "Sin Plan";
  // Tested before the holiday rules, so a rest day worked on a holiday reads "Descanso Trabajado",
  // not "Festivo Trabajado".
  if (sE && sS && T == 3) return "Descanso Trabajado";
  // This rule and the next cover every punch combination of a holiday between them, so no rule
  // further down sees one.
  if ((nE || nS) && d.festivo) return "Festivo";
  if (sE && sS && d.festivo) return "Festivo Trabajado";
  // A type 2 schedule with a single punch is complete with either punch. Without this rule, entry
  // 'S' and exit 'N' would end as "Sin Salida".
  if ((sE || sS) && T == 2 && d.R == 1) return "Asistencia";
  // Types 3 and 4 decide the word whatever the punches say, while the justifying types 0, 1 and 2
  // below need at least one missing punch.
  if (tiene(3)) return "Falta";
  if (tiene(4)) return "Sanción";
  if (tiene(0) && (nE || nS)) return "Falta Justificada";
  // Type 1 excuses the entry and type 2 the exit, so a day with no punches needs both. With only
  // type 1, a past day of schedule type 0 goes on to "Falta".
  if (tiene(1) && tiene(2) && nE && nS) return "Falta Justificada";
  if (tiene(1) && nE && sS) return "Entrada Justificada";
  if (tiene(2) && sE && nS) return "Salida Justificada";
  // Only past days count as absences. Today, with no punches yet and type 0 or 2, matches nothing
  // below either and ends with an empty status.
  if (nE && nS && (T == 0 || T == 2) && d.antesDeHoy) return "Falta";
  if (nE && sS && t012) return "Sin Entrada";
  if (sE && nS && t012) return "Sin Salida";
  if (sE && sS && t012) return "Asistencia";
  // Only days with a missing punch are left here for type 3, as the fully punched ones returned
  // above as worked rest days.
  if ((nE || nS) && T == 3) return "Descanso";
  // For type 1 a single punch has already returned as "Sin Entrada" or "Sin Salida", so this is
  // reached with no punches at all, on past days and today alike.
  if ((nE || nS) && T == 1) return "Sin Asistencia";
  return "";
}

// Vacations and then holidays cover the schedule type, so a rest day that falls on a holiday reads
// "Festivo". Types outside 0 to 3, such as the -1 of a day without a schedule, read "Sin Plan".
std::string TipoDelDia(const DiaControl& d) {
  if (d.claveIncidenciaA == employees::kVacaciones) return "Vacaciones";
  if (d.festivo) return "Festivo";
  switch (d.T) {
    case 0: return "Normal";
    case 1: return "Abierto";
    case 2: return "Control de Asistencia";
    case 3: return "Descanso";
    default: return "Sin Plan";
  }
}

// 605 gives "10:05" and 6000 gives "100:00", since hours do not wrap at a day. Minutes must not be
// negative; LeeControl clamps them to 0 first.
std::string HorasTexto(int minutos) {
  auto two = [](int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); };
  return two(minutos / 60) + ":" + two(minutos % 60);
}

void CreaColumnasControl(ui::Grid& grid) {
  // Clearing first lets the method run again on the same grid without doubling the columns, which
  // would shift them away from the C indexes.
  grid.Clear();
  for (const Col& c : kColumnas) {
    ui::Column column;
    column.name = c.name;
    column.caption = c.caption;
    column.kind = c.kind;
    column.visible = c.visible;
    // Edits are allowed in the authorised overtime and in the button columns; the rest of the grid
    // is read-only.
    column.editable = std::string_view(c.name) == "TiempoExtraAutorizado" || c.kind == ColumnKind::Button;
    grid.AddColumn(column);
  }
}

// Rows come out by employee key, then date, then shift. The sources are read by column position,
// so a select list and the indexes that read it must change together.
std::vector<std::vector<ui::Value>> LeeControl(soci::session& db, const ConsultaControl& c) {
  // Employees.
  employees::SqlCommand qe(
      "Select E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, E.ClavePlan, PM.DescripcionPlan, "
      "E.DescontarComida, E.ClaveDepartamento, D.DescripcionDepartamento, E.ClavePuesto, P.DescripcionPuesto, "
      "E.ClaveSucursal, S.DescripcionSucursal, E.ClaveCentroDeCosto, CC.DescripcionCentroDeCosto From Empleados E "
      "Left Join PlanAsistenciaMaestro PM On PM.ClavePlan = E.ClavePlan "
      "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
      "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
      "Left Join CentrosDeCosto CC On CC.ClaveCentroDeCosto = E.ClaveCentroDeCosto Where 1 = 1");
  CondicionEmpleado(qe, c);
  qe << " Order By E.ClaveEmpleado";
  const std::vector<DbRow> empleados = qe.Rows(db);
  // With no employee there can be no rows, so the other five queries are skipped.
  if (empleados.empty()) return {};

  // The calendar comes from the Fechas table, not from counting days: a date of the range that is
  // absent there gets no row.
  std::vector<DateTime> fechas;
  for (const DbRow& r : EnRango("Select Fecha From Fechas Where Fecha Between :FechaINI and :FechaFIN Order By Fecha", c).Rows(db))
    fechas.push_back(M(r, 0).DatePart());
  std::set<std::int64_t> festivos;
  for (const DbRow& r : EnRango("Select Fecha From Festivos Where Fecha Between :FechaINI and :FechaFIN", c).Rows(db))
    festivos.insert(DiaDe(M(r, 0)));

  // A day can hold several stored rows, and each becomes a grid row of its own.
  std::map<Clave, std::vector<Asistencia>> asistencias;
  {
    employees::SqlCommand q = EnRango(
        "Select A.ClaveEmpleado, A.Fecha, A.NumAsistencia, A.ClavePlan, A.Tipo, A.Entrada, A.Salida, A.EntradaComida, "
        "A.SalidaComida, A.RegistroEntrada, A.RegistroSalida, A.RegistroEntradaComida, A.RegistroSalidaComida, "
        "A.StatusEntrada, A.StatusSalida, A.StatusEntradaComida, A.StatusSalidaComida, A.Retardo, A.Tolerancia, "
        "A.MinutosTrabajados, A.MinutosDeComida, A.TiempoExtra, A.TiempoExtraAutorizado, " + ConAlias("H") +
            " From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado "
            "Left Join Horarios H On H.ClaveHorario = A.ClaveHorario Where A.Fecha Between :FechaINI and :FechaFIN",
        c);
    CondicionEmpleado(q, c);
    for (const DbRow& r : q.Rows(db)) {
      Asistencia a;
      a.num = I(r, 2);
      a.clavePlan = I(r, 3);
      a.tipo = I(r, 4);
      a.entrada = M(r, 5);
      a.salida = M(r, 6);
      a.entradaComida = M(r, 7);
      a.salidaComida = M(r, 8);
      for (std::size_t k = 0; k < 4; ++k) {
        a.registro[k] = M(r, 9 + k);
        a.status[k] = St(r, 13 + k);
      }
      a.retardo = I(r, 17);
      a.tolerancia = I(r, 18);
      a.trabajados = I(r, 19);
      a.comida = I(r, 20);
      a.extra = I(r, 21);
      a.autorizado = I(r, 22);
      // The schedule columns begin at 23, right after the 23 columns of A. A column added before
      // them moves this index.
      a.horario = HorarioAt(r, 23);
      asistencias[{I(r, 0), DiaDe(M(r, 1))}].push_back(a);
    }
  }
  // Orders the shifts of a day by scheduled entry, then by entry punch. The sort is stable, so
  // full ties keep the order in which they were read.
  for (auto& [k, v] : asistencias)
    std::stable_sort(v.begin(), v.end(), [](const Asistencia& x, const Asistencia& y) {
      if (x.horario.entrada != y.horario.entrada) return x.horario.entrada < y.horario.entrada;
      return x.registro[0] < y.registro[0];
    });

  // Here the first half of the key is the plan, not the employee, since employees on one plan
  // share its shifts. The query has no employee condition for the same reason; plans nobody listed
  // uses are just never looked up.
  std::map<Clave, std::vector<Detalle>> detalles;
  for (const DbRow& r : EnRango("Select PD.ClavePlan, PD.Fecha, " + ConAlias("HP") +
                                    " From PlanAsistenciaDetalle PD Left Join Horarios HP On HP.ClaveHorario = "
                                    "PD.ClaveHorario Where PD.Fecha Between :FechaINI and :FechaFIN",
                                c)
                            .Rows(db))
    detalles[{I(r, 0), DiaDe(M(r, 1))}].push_back({I(r, 0), HorarioAt(r, 2)});
  for (auto& [k, v] : detalles)
    std::stable_sort(v.begin(), v.end(),
                     [](const Detalle& x, const Detalle& y) { return x.horario.entrada < y.horario.entrada; });

  std::map<Clave, std::array<Incidencia, 3>> incidencias;
  {
    employees::SqlCommand q = EnRango(
        "Select I.ClaveEmpleado, I.FechaIncidencia, I.Incidencia, I.ClaveIncidencia, CI.DescripcionIncidenciaCorta, "
        "CI.DescripcionIncidencia, CI.Tipo, I.Observaciones, CI.Red, CI.Green, CI.Blue, CI.FontRed, CI.FontGreen, "
        "CI.FontBlue From Incidencias I Join Empleados E On E.ClaveEmpleado = I.ClaveEmpleado "
        "Left Join CatalogoIncidencias CI On CI.ClaveIncidencia = I.ClaveIncidencia "
        "Where I.FechaIncidencia Between :FechaINI and :FechaFIN",
        c);
    CondicionEmpleado(q, c);
    for (const DbRow& r : q.Rows(db)) {
      const std::string letra = S(r, 2);
      // Skips letters outside A to C, which would index past the three slots: 'C' minus 'A' is 2,
      // the last one.
      if (letra.size() != 1 || letra[0] < 'A' || letra[0] > 'C') continue;
      Incidencia& i = incidencias[{I(r, 0), DiaDe(M(r, 1))}][static_cast<std::size_t>(letra[0] - 'A')];
      // If a slot has several incidences on the same day, the first one read keeps it.
      if (i.hay) continue;
      i.hay = true;
      i.clave = I(r, 3);
      i.corta = S(r, 4);
      i.descripcion = S(r, 5);
      // An incidence whose key is not in the catalogue has a null type. It stays at -1, so that it
      // does not count as type 0 and justify an absence.
      i.tipo = std::holds_alternative<std::monostate>(r[6]) ? -1 : I(r, 6);
      i.observaciones = S(r, 7);
      // Background and font colours are joined in select order, so 255,255,0 with a black font
      // gives "255,255,0,0,0,0".
      for (std::size_t k = 8; k < 14; ++k) i.colores += (k > 8 ? "," : "") + std::to_string(I(r, k));
    }
  }

  const std::int64_t hoy = DiaDe(c.hoy);
  std::vector<std::vector<ui::Value>> out;
  // A lower bound, as each employee and date gives at least one row and days with several shifts
  // give more.
  out.reserve(empleados.size() * fechas.size());
  for (const DbRow& e : empleados) {
    const int clave = I(e, 0), clavePlan = I(e, 4);
    const std::string nombre = Trim(S(e, 1)) + " " + Trim(S(e, 2)) + " " + Trim(S(e, 3));
    const bool descontar = I(e, 6) == 1;
    for (const DateTime& fecha : fechas) {
      const std::int64_t dia = DiaDe(fecha);
      const auto itA = asistencias.find({clave, dia});
      const std::vector<Asistencia>* filasA = itA == asistencias.end() ? nullptr : &itA->second;
      const std::vector<Detalle>* filasD = nullptr;
      // The plan is consulted only when the day has no stored row, so one day never mixes stored
      // and planned shifts.
      if (!filasA) {
        const auto itD = detalles.find({clavePlan, dia});
        if (itD != detalles.end()) filasD = &itD->second;
      }
      const auto itI = incidencias.find({clave, dia});
      // A shared empty set gives the reference something lasting to bind to, without adding
      // entries to the map.
      static const std::array<Incidencia, 3> kSinIncidencias{};
      const std::array<Incidencia, 3>& inc = itI == incidencias.end() ? kSinIncidencias : itI->second;
      // With neither a stored row nor a planned shift the count is 1, so the date still shows,
      // with its holiday, incidences and status.
      const std::size_t n = filasA ? filasA->size() : (filasD ? filasD->size() : 1);
      for (std::size_t k = 0; k < n; ++k) {
        const Asistencia* a = filasA ? &(*filasA)[k] : nullptr;
        const Detalle* d = filasD ? &(*filasD)[k] : nullptr;
        // The stored row's schedule goes before the planned one; h is null only when the day has
        // neither.
        const Horario* h = a ? &a->horario : (d ? &d->horario : nullptr);
        DiaControl dc;
        dc.hayAsistencia = a != nullptr;
        dc.SE = a ? a->status[0] : 'N';
        dc.SS = a ? a->status[1] : 'N';
        dc.T = a ? a->tipo : (d ? d->horario.tipo : -1);
        // The punch count is passed on only for a schedule that exists; otherwise -1 keeps the
        // single-punch rule from matching.
        dc.R = h && h->clave ? h->registros : -1;
        dc.festivo = festivos.count(dia) > 0;
        // Both flags are false for today, which is how StatusDelDia tells it apart from past and
        // coming days.
        dc.despuesDeHoy = dia > hoy;
        dc.antesDeHoy = dia < hoy;
        // One plan key other than 0, on the stored row, the planned shift or the employee, is
        // enough to count as planned.
        dc.sinPlan = (!a || a->clavePlan == 0) && (!d || d->clavePlan == 0) && clavePlan == 0;
        dc.claveIncidenciaA = inc[0].hay ? inc[0].clave : 0;
        for (std::size_t l = 0; l < 3; ++l) dc.tipos[l] = inc[l].hay ? inc[l].tipo : -1;

        // Cells not assigned below keep the default value, which is how days without punches or
        // shifts leave their time cells unset.
        std::vector<ui::Value> row(cCount);
        row[cFecha] = ToUiDate(fecha);
        row[cDia] = report::FormatDate(report::Value(fecha), "ddd");
        row[cTipo] = TipoDelDia(dc);
        row[cStatus] = StatusDelDia(dc);
        row[cClaveEmpleado] = static_cast<long long>(clave);
        row[cNombre] = nombre;
        row[cReg] = std::string("...");
        row[cAjuste] = std::string("...");
        // Maps each slot to its columns. The positions within a line must match the order in which
        // the loop below writes them.
        const C letras[3][8] = {{cIncA, cClaveIncA, cCortaA, cDescIncA, cObsA, cIATipo, cColoresA, cIncA},
                                {cIncB, cClaveIncB, cCortaB, cDescIncB, cObsB, cIBTipo, cColoresB, cIncB},
                                {cIncC, cClaveIncC, cCortaC, cDescIncC, cObsC, cICTipo, cColoresC, cIncC}};
        for (std::size_t l = 0; l < 3; ++l) {
          const Incidencia& i = inc[l];
          row[letras[l][0]] = ToUpperAscii(i.corta);
          row[letras[l][1]] = static_cast<long long>(i.clave);
          row[letras[l][2]] = i.corta;
          row[letras[l][3]] = i.descripcion;
          row[letras[l][4]] = i.observaciones;
          row[letras[l][5]] = static_cast<long long>(i.hay ? i.tipo : -1);
          row[letras[l][6]] = i.colores;
        }
        const char slots[4] = {a ? a->status[0] : 'N', a ? a->status[1] : 'N', a ? a->status[2] : 'N',
                               a ? a->status[3] : 'N'};
        const C registros[4] = {cRegEntrada, cRegSalida, cRegEntradaComida, cRegSalidaComida};
        // A time is written only for a slot marked 'S'. Otherwise the substitute date from M would
        // show up as a punch at midnight.
        for (std::size_t s2 = 0; s2 < 4; ++s2)
          if (a && slots[s2] == 'S') row[registros[s2]] = ToUiTime(a->registro[s2]);
        row[cSE] = std::string(1, slots[0]);
        row[cSS] = std::string(1, slots[1]);
        row[cSEC] = std::string(1, slots[2]);
        row[cSSC] = std::string(1, slots[3]);
        // Lunch is taken off only for employees marked for it: 480 minutes worked with 60 of lunch
        // give 420, shown as "07:00". A lunch longer than the work is held at zero on the next
        // line.
        const int trabajados = a ? a->trabajados - (descontar ? a->comida : 0) : 0;
        row[cHoras] = HorasTexto(std::max(0, trabajados));
        if (a) {
          row[cRetardo] = MinutosComoHora(a->retardo);
          row[cTolerancia] = MinutosComoHora(a->tolerancia);
          row[cTiempoExtra] = MinutosComoHora(a->extra);
          row[cTiempoExtraAutorizado] = MinutosComoHora(a->autorizado);
          // The lunch shown is measured between its two punches, not taken from the stored minutes
          // deducted above. Both punches are needed: 13:00 to 13:45 is 2,700,000 ms, so 45
          // minutes; leftover seconds are dropped.
          const bool comida = a->status[2] == 'S' && a->status[3] == 'S';
          row[cMinComida] = comida ? MinutosComoHora(static_cast<int>((a->registro[3].Ms() - a->registro[2].Ms()) / 60000))
                                   : ui::Time{};
          row[cEntrada] = ToUiTime(a->entrada);
          row[cSalida] = ToUiTime(a->salida);
          row[cEntradaComida] = ToUiTime(a->entradaComida);
          row[cSalidaComida] = ToUiTime(a->salidaComida);
          row[cNumAsistencia] = static_cast<long long>(a->num);
        } else {
          // A zero key marks a row with no stored attendance behind it.
          row[cNumAsistencia] = 0LL;
          if (d) {
            row[cEntrada] = ToUiTime(d->horario.entrada);
            row[cSalida] = ToUiTime(d->horario.salida);
            row[cEntradaComida] = ToUiTime(d->horario.entradaComida);
            row[cSalidaComida] = ToUiTime(d->horario.salidaComida);
          }
        }
        // The plan columns show the schedule's own times, even when the stored row carries
        // different ones in its entry and exit columns.
        if (h && h->clave) {
          row[cPlanEntrada] = ToUiTime(h->entrada);
          row[cPlanSalida] = ToUiTime(h->salida);
          row[cPlanEntradaComida] = ToUiTime(h->entradaComida);
          row[cPlanSalidaComida] = ToUiTime(h->salidaComida);
        }
        row[cClaveHorario] = static_cast<long long>(a ? a->horario.clave : (d ? d->horario.clave : 0));
        row[cDescHorario] = h ? h->descripcion : std::string();
        row[cDescontar] = std::string(I(e, 6) == 0 ? "No" : "Si");
        // Department, position, branch and cost centre sit in pairs in both the select and the
        // enum. For o = 2, columns 11 and 12 go to cClaveSuc and cDescSuc.
        for (std::size_t o = 0; o < 4; ++o) {
          row[cClaveDep + 2 * o] = static_cast<long long>(I(e, 7 + 2 * o));
          row[cDescDep + 2 * o] = S(e, 8 + 2 * o);
        }
        row[cClavePlan] = static_cast<long long>(clavePlan);
        row[cDescPlan] = S(e, 5);
        out.push_back(std::move(row));
      }
    }
  }
  return out;
}

// The name must match exactly, case included. The index found is the one the cells of LeeControl's
// rows use.
int ColumnaControl(const std::string& name) {
  for (std::size_t i = 0; i < cCount; ++i)
    if (name == kColumnas[i].name) return static_cast<int>(i);
  return -1;
}

}  // namespace marvek

/*
 * Reads what the attendance card shows from the database and turns it into report data and a
 * built-in page design. The employee is read first, because the day rows are looked up by the plan
 * key and the employee key held in that result. Those day rows then go, unchanged, both to the
 * screen and to the report builder. The design is plain text whose expressions refer to data set
 * columns and variables by name, so a column renamed in one place has to be renamed in the other.
 * No function here keeps state between calls, apart from the two design texts.
 */
#include "TarjetaDatos.h"

#include <soci/soci.h>

#include "ModuleWindow.h"
#include "Text.h"
#include "Tools.h"

namespace marvek {

namespace {

// Keeps a NULL time apart from a real one, so that midnight is not mistaken for a missing punch.
std::optional<DateTime> Opt(const soci::row& r, std::size_t i) {
  if (r.get_indicator(i) == soci::i_null) return std::nullopt;
  return DateAt(r, i);
}

// Copies the bytes as they are; with no photo the result is a value holding zero bytes, not an
// empty report value.
report::Value FotoValor(const std::vector<std::uint8_t>& foto) {
  return report::Value(report::Bytes{std::string(foto.begin(), foto.end())});
}

report::Value V(const std::optional<DateTime>& d) { return d ? report::Value(*d) : report::Value(); }

// A time of a schedule (kept on the day times are kept on) put on the card's date.
std::optional<DateTime> EnFecha(const std::optional<DateTime>& time, const DateTime& fecha) {
  // A schedule without this time, such as one with no meal, stays without it instead of turning
  // into midnight of the card's date.
  if (!time) return std::nullopt;
  // The stored day is dropped and only the time is kept: 08:30 read for a card of 14 May becomes
  // 14 May 08:30.
  return fecha.DatePart().AddMs(time->TimeOfDayMs());
}

}  // namespace

// Gives no value when the key has no row. The joins are left joins, so an employee whose
// department, position or plan is absent from its catalogue is still found. The key is a parameter
// held by value, which matters because SOCI binds it by reference and it must outlive the row set.
std::optional<EmpleadoTarjeta> LeeEmpleadoTarjeta(soci::session& db, int clave) {
  soci::rowset<soci::row> rs =
      (db.prepare << "Select E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, E.Referencia, E.RFC, "
                     "E.CURP, E.ClaveDepartamento, D.DescripcionDepartamento, E.ClavePuesto, P.DescripcionPuesto, "
                     "E.ClaveSucursal, E.ClaveCentroDeCosto, E.ClavePlan, PM.DescripcionPlan, E.TiempoExtraAntes, "
                     "E.TiempoExtraDespues From Empleados E "
                     "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
                     "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
                     "Left Join PlanAsistenciaMaestro PM On PM.ClavePlan = E.ClavePlan "
                     "Where E.ClaveEmpleado = :ClaveEmpleado",
       soci::use(clave, "ClaveEmpleado"));
  // Only the first row is used: the loop returns from inside, and falling through it means that
  // there was none.
  for (const soci::row& r : rs) {
    EmpleadoTarjeta e;
    e.ClaveEmpleado = IntAt(r, 0);
    // Each part is trimmed before joining, so padding in the columns does not widen the gaps
    // between the names.
    e.Nombre = Trim(TextAt(r, 1)) + " " + Trim(TextAt(r, 2)) + " " + Trim(TextAt(r, 3));
    e.Referencia = TextAt(r, 4);
    e.RFC = TextAt(r, 5);
    e.CURP = TextAt(r, 6);
    e.ClaveDepartamento = IntAt(r, 7);
    e.DescripcionDepartamento = TextAt(r, 8);
    e.ClavePuesto = IntAt(r, 9);
    e.DescripcionPuesto = TextAt(r, 10);
    e.ClaveSucursal = IntAt(r, 11);
    e.ClaveCentroDeCosto = IntAt(r, 12);
    e.ClavePlan = IntAt(r, 13);
    e.DescripcionPlan = TextAt(r, 14);
    e.TiempoExtraAntes = IntAt(r, 15);
    e.TiempoExtraDespues = IntAt(r, 16);
    return e;
  }
  return std::nullopt;
}

// Gives planned shifts times stored days: two shifts and two stored days make four rows, two
// shifts and no stored day make two. The plan drives the result, so a date without planned shifts
// gives an empty list, whatever attendance is stored for it.
std::vector<DiaTarjeta> LeeDiasTarjeta(soci::session& db, const EmpleadoTarjeta& e, const DateTime& fecha) {
  // The time of day is cut off because the three queries compare dates for equality. SOCI binds
  // this variable by reference, so it has to live until the last row set has been read.
  std::tm f = fecha.DatePart().ToTm();
  std::vector<DiaTarjeta> planeados;
  {
    // The inner braces end this row set before the next statement runs on the same session.
    soci::rowset<soci::row> rs =
        (db.prepare << "Select PD.ClaveHorario, HP.DescripcionHorario, HP.Tipo, HP.Entrada, HP.Salida, "
                       "HP.EntradaComida, HP.SalidaComida, HP.Tolerancia, HP.MinutosParaComida, HP.ClaveHorario "
                       "From PlanAsistenciaDetalle PD Left Join Horarios HP On HP.ClaveHorario = PD.ClaveHorario "
                       "Where PD.ClavePlan = :ClavePlan and PD.Fecha = :Fecha Order By HP.Entrada",
         soci::use(e.ClavePlan, "ClavePlan"), soci::use(f, "Fecha"));
    for (const soci::row& r : rs) {
      DiaTarjeta d;
      d.Fecha = fecha.DatePart();
      // Column 9 is the key on the schedule's side of the left join. It is null when the plan
      // names a schedule that Horarios lacks, while column 0, the plan's own key, may still hold a
      // number; that is why column 9 is the one tested.
      const bool hayHorario = r.get_indicator(9) != soci::i_null;
      d.PlanClaveHorario = hayHorario ? IntAt(r, 0) : -1;
      d.DescripcionHorario = hayHorario ? TextAt(r, 1) : "Sin Plan de Asistencia";
      // Type -1 matches no case in the form's SetData, so such a row shows no slot times.
      d.Tipo = hayHorario ? IntAt(r, 2) : -1;
      d.PlanEntrada = EnFecha(Opt(r, 3), fecha);
      d.PlanSalida = EnFecha(Opt(r, 4), fecha);
      d.PlanEntradaComida = EnFecha(Opt(r, 5), fecha);
      d.PlanSalidaComida = EnFecha(Opt(r, 6), fecha);
      d.Tolerancia = IntAt(r, 7);
      d.MinutosParaComida = IntAt(r, 8);
      planeados.push_back(d);
    }
  }
  // Stays 0 when the date has no incidence in slot 'A'; the form takes 0 as nothing to show.
  int incidencia = 0;
  {
    soci::indicator ind = soci::i_null;
    db << "Select First 1 ClaveIncidencia From Incidencias Where ClaveEmpleado = :ClaveEmpleado and Incidencia = 'A' "
          "and FechaIncidencia = :Fecha",
        soci::use(e.ClaveEmpleado, "ClaveEmpleado"), soci::use(f, "Fecha"), soci::into(incidencia, ind);
    if (ind == soci::i_null) incidencia = 0;
  }
  std::vector<DiaTarjeta> out;
  soci::rowset<soci::row> rs =
      (db.prepare << "Select A.NumAsistencia, A.ClaveHorario, A.Tipo, A.Entrada, A.Salida, A.EntradaComida, "
                     "A.SalidaComida, A.RegistroEntrada, A.RegistroSalida, A.RegistroEntradaComida, "
                     "A.RegistroSalidaComida, A.StatusEntrada, A.StatusSalida, A.StatusEntradaComida, "
                     "A.StatusSalidaComida, A.Tolerancia, A.MinutosParaComida, A.MinutosTrabajados, A.TiempoExtra, "
                     "A.TiempoExtraAutorizado, H.DescripcionHorario From Asistencia A "
                     "Left Join Horarios H On H.ClaveHorario = A.ClaveHorario "
                     "Where A.ClaveEmpleado = :ClaveEmpleado and A.Fecha = :Fecha Order By A.RegistroEntrada",
       soci::use(e.ClaveEmpleado, "ClaveEmpleado"), soci::use(f, "Fecha"));
  std::vector<soci::row> filas;
  // The stored days are gone through once per planned shift, and a SOCI row set can be read only
  // once, so they are copied here first.
  std::vector<DiaTarjeta> stored;
  for (const soci::row& r : rs) {
    DiaTarjeta a;
    a.NumAsistencia = IntAt(r, 0);
    a.AsistenciaClaveHorario = IntAt(r, 1);
    a.Tipo = IntAt(r, 2);
    a.Entrada = Opt(r, 3);
    a.Salida = Opt(r, 4);
    a.EntradaComida = Opt(r, 5);
    a.SalidaComida = Opt(r, 6);
    a.RegistroEntrada = Opt(r, 7);
    a.RegistroSalida = Opt(r, 8);
    a.RegistroEntradaComida = Opt(r, 9);
    a.RegistroSalidaComida = Opt(r, 10);
    // The printed design compares these statuses with exactly 'N', so column padding has to go.
    a.StatusEntrada = Trim(TextAt(r, 11));
    a.StatusSalida = Trim(TextAt(r, 12));
    a.StatusEntradaComida = Trim(TextAt(r, 13));
    a.StatusSalidaComida = Trim(TextAt(r, 14));
    a.Tolerancia = IntAt(r, 15);
    a.MinutosParaComida = IntAt(r, 16);
    a.MinutosTrabajados = IntAt(r, 17);
    a.TiempoExtra = IntAt(r, 18);
    a.TiempoExtraAutorizado = IntAt(r, 19);
    a.DescripcionHorario = TextAt(r, 20);
    stored.push_back(a);
  }
  for (const DiaTarjeta& p : planeados) {
    if (stored.empty()) {
      // A shift with no stored day keeps the defaults: NumAsistencia 0, which tells the form to
      // show the planned times, and statuses "N", which print no punch.
      DiaTarjeta d = p;
      d.ClaveIncidencia = incidencia;
      out.push_back(d);
      continue;
    }
    for (const DiaTarjeta& a : stored) {
      // The stored day is the base, so its type, times and punches win; the plan adds its own
      // times and fills gaps.
      DiaTarjeta d = a;
      d.Fecha = p.Fecha;
      d.PlanClaveHorario = p.PlanClaveHorario;
      d.PlanEntrada = p.PlanEntrada;
      d.PlanSalida = p.PlanSalida;
      d.PlanEntradaComida = p.PlanEntradaComida;
      d.PlanSalidaComida = p.PlanSalidaComida;
      if (d.DescripcionHorario.empty()) d.DescripcionHorario = p.DescripcionHorario;
      // Zero counts as not given here and for the meal minutes: a stored 0 with a planned 10 gives
      // 10, while a stored 5 stays 5.
      if (d.Tolerancia == 0) d.Tolerancia = p.Tolerancia;
      if (d.MinutosParaComida == 0) d.MinutosParaComida = p.MinutosParaComida;
      // The incidence belongs to the date, not to a shift, so each row of the date carries the
      // same one.
      d.ClaveIncidencia = incidencia;
      out.push_back(d);
    }
  }
  return out;
}

// Builds one data set row per day row and repeats the employee's data and photo in each. An empty
// list of days still gives valid data, with the employee available through the variables.
report::ReportData DatosTarjeta(const EmpleadoTarjeta& e, const std::vector<DiaTarjeta>& dias,
                                const std::vector<std::uint8_t>& foto, const std::string& empresa) {
  // Values are added by position, so this list and the row below must keep the same order and
  // length.
  report::DataSet set("Tarjeta",
                      {"ClaveEmpleado", "Nombre", "ClaveDepartamento", "DescripcionDepartamento", "ClavePuesto",
                       "DescripcionPuesto", "DescripcionHorario", "Fecha", "Tipo", "NumAsistencia", "Entrada", "Salida",
                       "EntradaComida", "SalidaComida", "RegistroEntrada", "RegistroSalida", "RegistroEntradaComida",
                       "RegistroSalidaComida", "StatusEntrada", "StatusSalida", "StatusEntradaComida",
                       "StatusSalidaComida", "TiempoExtraAntes", "TiempoExtraDespues", "MinutosParaComida",
                       "MinutosTrabajados", "TiempoExtra", "TiempoExtraAutorizado", "ClaveIncidencia", "Foto"});
  for (const DiaTarjeta& d : dias)
    set.AddRow({e.ClaveEmpleado, e.Nombre, e.ClaveDepartamento, e.DescripcionDepartamento, e.ClavePuesto,
                e.DescripcionPuesto, d.DescripcionHorario, d.Fecha, d.Tipo, d.NumAsistencia, V(d.Entrada),
                V(d.Salida), V(d.EntradaComida), V(d.SalidaComida), V(d.RegistroEntrada), V(d.RegistroSalida),
                V(d.RegistroEntradaComida), V(d.RegistroSalidaComida), d.StatusEntrada, d.StatusSalida,
                d.StatusEntradaComida, d.StatusSalidaComida, e.TiempoExtraAntes, e.TiempoExtraDespues,
                d.MinutosParaComida, d.MinutosTrabajados, d.TiempoExtra, d.TiempoExtraAutorizado, d.ClaveIncidencia,
                FotoValor(foto)});
  report::ReportData data;
  data.Add(std::move(set));
  report::DataSet company("Empresa", {"Empresa"});
  company.AddRow({empresa});
  data.Add(std::move(company));
  // The page header's texts come from these variables, which exist even when the card has no day
  // rows.
  data.SetVariable("Empresa", empresa);
  data.SetVariable("Producto", "Marvek " + TraeVersion());
  data.SetVariable("ClaveEmpleado", e.ClaveEmpleado);
  data.SetVariable("Nombre", e.Nombre);
  data.SetVariable("Departamento", std::to_string(e.ClaveDepartamento) + " " + e.DescripcionDepartamento);
  data.SetVariable("Puesto", std::to_string(e.ClavePuesto) + " " + e.DescripcionPuesto);
  // The header has room for one number, so it takes the first row's; 0 stands for no rows or a
  // first row without a stored day.
  data.SetVariable("NumAsistencia", dias.empty() ? 0 : dias.front().NumAsistencia);
  data.SetVariable("Foto", FotoValor(foto));
  return data;
}

namespace {

// One slot line: the scheduled time and the punch, each as abbreviated day and hh:nn.
std::string Linea(int y, const char* caption, const char* horario, const char* checada) {
  // The scheduled time is placed inside FormatDate and must be a bare expression, whereas the
  // punch is copied as it is and must bring its own brackets.
  return "  text x=5 y=" + std::to_string(y) + " w=40 h=5 value=\"" + caption + "\"\n  text x=50 y=" +
         std::to_string(y) + " w=40 h=5 value=\"[FormatDate(" + horario + ", 'ddd hh:nn')]\"\n  text x=100 y=" +
         std::to_string(y) + " w=40 h=5 value=\"" + checada + "\"\n";
}

// Both variants share one text and differ only in the image line.
std::string Diseno(bool foto) {
  std::string d =
      "report format=1 name=\"Tarjeta de Asistencia\"\n"
      "page size=Letter margins=10,10,10,10\n"
      "font family=\"DejaVu Sans\" size=9\n"
      "band pageheader height=44\n"
      "  text x=0 y=0 w=195 h=8 size=14 bold=yes align=center value=\"Tarjeta de Asistencia\"\n"
      "  text x=0 y=8 w=195 h=5 align=center value=\"[Empresa]\"\n"
      "  text x=0 y=13 w=195 h=4 size=7 align=center value=\"[Producto]\"\n"
      "  text x=0 y=19 w=150 h=5 value=\"Empleado: [ClaveEmpleado] [Nombre]\"\n"
      "  text x=0 y=24 w=150 h=5 value=\"Departamento: [Departamento]\"\n"
      "  text x=0 y=29 w=150 h=5 value=\"Puesto: [Puesto]\"\n"
      "  text x=0 y=34 w=150 h=5 value=\"Núm. Asistencia: [NumAsistencia]\"\n";
  // The picture starts at x=165, right of the employee lines that end at 150, and runs from y=17
  // to 42, inside the header's height of 44.
  if (foto) d += "  image x=165 y=17 w=25 h=25 field=Foto\n";
  d += "band masterdata dataset=Tarjeta height=36\n"
       "  text x=0 y=0 w=195 h=5 bold=yes value=\"[FormatDate(Fecha, 'dddd dd mmmm yyyy')]\"\n"
       "  text x=50 y=6 w=40 h=5 bold=yes value=\"Horario\"\n"
       "  text x=100 y=6 w=40 h=5 bold=yes value=\"Checadas\"\n";
  // Where overtime is not counted, an early entry and a late exit print the scheduled time.
  d += Linea(12, "Entrada", "Entrada",
             "[If(StatusEntrada = 'N', '', If((TiempoExtraAntes = 0) and (RegistroEntrada < Entrada), "
             "FormatDate(Entrada, 'ddd hh:nn'), FormatDate(RegistroEntrada, 'ddd hh:nn')))]");
  // Meal punches print as they were made, with no cut to the schedule; zero meal minutes blank
  // only the scheduled side.
  d += Linea(17, "Entrada comida", "If(MinutosParaComida = 0, '', EntradaComida)",
             "[If(StatusEntradaComida = 'N', '', FormatDate(RegistroEntradaComida, 'ddd hh:nn'))]");
  d += Linea(22, "Salida comida", "If(MinutosParaComida = 0, '', SalidaComida)",
             "[If(StatusSalidaComida = 'N', '', FormatDate(RegistroSalidaComida, 'ddd hh:nn'))]");
  // With a scheduled exit of 18:00 and a punch at 18:25, the card prints 18:00 if
  // TiempoExtraDespues is 0 and 18:25 otherwise. A punch at 17:50 prints as 17:50 in both cases.
  d += Linea(27, "Salida", "Salida",
             "[If(StatusSalida = 'N', '', If((TiempoExtraDespues = 0) and (RegistroSalida > Salida), "
             "FormatDate(Salida, 'ddd hh:nn'), FormatDate(RegistroSalida, 'ddd hh:nn')))]");
  d += "band pagefooter height=20\n"
       "  line x1=60 y1=10 x2=135 y2=10\n"
       "  text x=60 y=11 w=75 h=5 align=center value=\"Firma del Empleado\"\n";
  return d;
}

}  // namespace

// Both texts are built on the first call and live until the program ends, so callers may keep the
// reference.
const std::string& DisenoTarjeta(bool conFoto) {
  static const std::string con = Diseno(true), sin = Diseno(false);
  return conFoto ? con : sin;
}

}  // namespace marvek

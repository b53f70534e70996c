/*
 * Reads one employee's day from the database into rows the window can edit, checks those rows and
 * writes them back through the attendance engine. LeeHorariosDia yields rows whose scheduled times
 * are plain times of day, and HorarioAGuardar puts them on the date again when GuardaHorarios
 * stores them. The longer queries are built from shared column lists and read by position, so a
 * list, its query and its reader must change together. RecalculaDia and RegistraDeNuevo read the
 * database again, so they see what was written before them. Transactions are left to the caller.
 */
#include "AjusteDiaTabla.h"

#include <soci/soci.h>

#include <array>
#include <cstdlib>

#include "CalculaAsistencia.h"
#include "HorariosTabla.h"
#include "ModuleWindow.h"

namespace marvek {
namespace {

// Columns read from the stored day (A) or, when none matched, from the schedule (H).
constexpr std::array<const char*, 11> kEnteros{"Tolerancia",         "EntradaAntes",         "EntradaDespues",
                                              "SalidaAntes",        "SalidaDespues",        "EntradaComidaAntes",
                                              "EntradaComidaDespues", "SalidaComidaAntes", "SalidaComidaDespues",
                                              "MinutosPorTrabajar", "MinutosParaComida"};
// The order entry, exit, lunch start, lunch end is shared by kHoras, kRegistros, kStatus and the
// pointer arrays in FilaDe. Loops pair them by index, so moving one name alone would put a value
// into the wrong field.
constexpr std::array<const char*, 4> kHoras{"Entrada", "Salida", "EntradaComida", "SalidaComida"};
constexpr std::array<const char*, 4> kRegistros{"RegistroEntrada", "RegistroSalida", "RegistroEntradaComida",
                                                "RegistroSalidaComida"};
constexpr std::array<const char*, 4> kStatus{"StatusEntrada", "StatusSalida", "StatusEntradaComida",
                                             "StatusSalidaComida"};

// Result columns: 0 to 5 hold the keys, types and description, 6 to 13 the four time pairs, 14 to
// 17 the registered moments, 18 to 21 the statuses and 22 to 43 the eleven integer pairs. In each
// pair A comes before H. FilaDe counts on exactly this layout.
std::string ConsultaHorariosDia(bool porFechas) {
  std::string sql = "Select A.NumAsistencia, A.ClaveHorario, H.ClaveHorario, A.Tipo, H.Tipo, H.DescripcionHorario";
  for (const char* c : kHoras) sql += std::string(", A.") + c + ", H." + c;
  for (const char* c : kRegistros) sql += std::string(", A.") + c;
  for (const char* c : kStatus) sql += std::string(", A.") + c;
  for (const char* c : kEnteros) sql += std::string(", A.") + c + ", H." + c;
  // The left joins keep a plan entry that has no stored day. The inner join on the plan means that
  // a date without plan entries gives no rows, even when a day is stored.
  sql +=
      " From Empleados E Join PlanAsistenciaDetalle P On P.ClavePlan = E.ClavePlan and Cast(P.Fecha as Date) = "
      ":Fecha Left Join Asistencia A On A.ClaveEmpleado = E.ClaveEmpleado and Cast(A.Fecha as Date) = :FechaDia and "
      "A.ClaveHorario = P.ClaveHorario Left Join Horarios H On H.ClaveHorario = P.ClaveHorario Where "
      "E.ClaveEmpleado = :ClaveEmpleado";
  if (porFechas) sql += " and Exists (Select 1 From Fechas F Where Cast(F.Fecha as Date) = :FechaTabla)";
  return sql + " Order By H.Entrada";
}

DateTime HoraDe(const DateTime& t) { return HoraDelDia(t.Hour(), t.Minute()).AddSeconds(t.Second()); }

char LetraAt(const soci::row& r, std::size_t i) {
  const std::string s = TextAt(r, i);
  return s.empty() ? kStatusVacio : s[0];
}

FilaAjuste FilaDe(const soci::row& r, int id) {
  FilaAjuste f;
  f.ID = id;
  THorario& h = f.h;
  // A NumAsistencia above zero marks a stored day; the row then takes its values from A, otherwise
  // from H. For the exit, i is 1, so the time comes from column 8 (A.Salida) or 9 (H.Salida).
  const bool dia = IntAt(r, 0) > 0;
  const std::size_t propio = dia ? 0 : 1;  // offset of the pair's column to take
  h.ClaveHorario = dia ? IntAt(r, 1) : IntAt(r, 2);
  h.TipoInt = dia ? IntAt(r, 3) : IntAt(r, 4);
  h.Tipo = TipoHorarioTexto(h.TipoInt);
  h.DescripcionHorario = TextAt(r, 5);
  DateTime* horas[] = {&h.Entrada, &h.Salida, &h.EntradaComida, &h.SalidaComida};
  for (std::size_t i = 0; i < 4; ++i) *horas[i] = HoraDe(DateAt(r, 6 + 2 * i + propio));
  DateTime* registros[] = {&h.RegistroEntrada, &h.RegistroSalida, &h.RegistroEntradaComida,
                           &h.RegistroSalidaComida};
  char* status[] = {&h.StatusEntrada, &h.StatusSalida, &h.StatusEntradaComida, &h.StatusSalidaComida};
  // A registered moment is kept only while its status is kStatusRegistrado. Under another status
  // it is emptied, so a leftover moment in the column does not reach the window.
  for (std::size_t i = 0; i < 4; ++i) {
    *status[i] = dia ? LetraAt(r, 18 + i) : kStatusVacio;
    *registros[i] = *status[i] == kStatusRegistrado ? DateAt(r, 14 + i) : FechaVacia();
  }
  int* enteros[] = {&h.Tolerancia,         &h.EntradaAntes,         &h.EntradaDespues,    &h.SalidaAntes,
                    &h.SalidaDespues,      &h.EntradaComidaAntes,   &h.EntradaComidaDespues, &h.SalidaComidaAntes,
                    &h.SalidaComidaDespues, &h.MinutosPorTrabajar, &h.MinutosParaComida};
  for (std::size_t i = 0; i < kEnteros.size(); ++i) *enteros[i] = IntAt(r, 22 + 2 * i + propio);
  if (h.TipoInt == tipo_horario::kNormal) f.SalidaDia = SalidaDiaDe(h.Entrada, h.Salida);
  return f;
}

int Cuenta(soci::session& db, const std::string& sql, int clave, const DateTime& dia) {
  int n = 0;
  std::tm fecha = dia.DatePart().ToTm();
  db << sql, soci::into(n), soci::use(clave, "Clave"), soci::use(fecha, "Fecha");
  return n;
}

// The day at a time of day.
DateTime EnDia(const DateTime& dia, const DateTime& hora) { return dia.DatePart().WithTimeOf(hora); }

// Both limits count as inside: with plan 08:00, antes 30 and despues 60, punches from 07:30:00 to
// 09:00:00 pass and 09:00:01 does not.
bool DentroDe(const DateTime& registro, const DateTime& plan, int antes, int despues) {
  return registro >= plan.AddMinutes(-antes) && registro <= plan.AddMinutes(despues);
}

// The THorario stored for a row: its times on the day, the later ones moved
// to the next day when their hour is smaller than the entry's.
THorario HorarioAGuardar(const FilaAjuste& f, int claveEmpleado, int clavePlan, const DateTime& dia) {
  THorario h = f.h;
  h.ID = claveEmpleado;
  h.TipoInt = TipoDeTexto(f.h.Tipo);
  h.ClavePlan = clavePlan;
  h.ClaveCalendario = 0;
  h.Entrada = EnDia(dia, f.h.Entrada);
  auto siguiente = [&](const DateTime& hora) {
    const DateTime t = EnDia(dia, hora);
    return hora.Hour() < f.h.Entrada.Hour() ? t.AddDays(1) : t;
  };
  h.Salida = siguiente(f.h.Salida);
  h.EntradaComida = siguiente(f.h.EntradaComida);
  h.SalidaComida = siguiente(f.h.SalidaComida);
  // Both lengths are taken after the move to the next day, so 22:00 to 06:00 gives 480 minutes.
  // They replace the values that came with the row.
  h.MinutosPorTrabajar = static_cast<int>(MinutesBetween(h.Entrada, h.Salida));
  h.MinutosParaComida = static_cast<int>(MinutesBetween(h.EntradaComida, h.SalidaComida));
  return h;
}

// A punch's slot is freed on every stored day of the employee it fills, and its type cleared.
void LiberaChecada(soci::session& db, int claveEmpleado, const DateTime& fecha) {
  std::tm t = fecha.ToTm();
  db << "Update Checadas Set TipoChecada = 0 Where ID = :ID and Fecha = :Fecha", soci::use(claveEmpleado, "ID"),
      soci::use(t, "Fecha");
  // One update per slot, because column names cannot be bound as parameters; they come from the
  // constant lists, paired by index. Only the status changes, the moment stays in its column.
  for (std::size_t i = 0; i < 4; ++i) {
    db << std::string("Update Asistencia Set ") + kStatus[i] + "='N' Where ClaveEmpleado = :ID and " + kRegistros[i] +
              " = :Fecha",
        soci::use(claveEmpleado, "ID"), soci::use(t, "Fecha");
  }
}

}  // namespace

std::string SalidaDiaDe(const DateTime& entrada, const DateTime& salida) {
  return entrada.TimeOfDayMs() >= salida.TimeOfDayMs() ? kSalidaDiaSiguiente : kSalidaMismoDia;
}

// The position in TiposHorario is the type's number, so the order of that list carries meaning. A
// text that is not in it counts as kNormal.
int TipoDeTexto(const std::string& tipo) {
  const auto& tipos = TiposHorario();
  for (std::size_t i = 0; i < tipos.size(); ++i)
    if (tipos[i] == tipo) return static_cast<int>(i);
  return tipo_horario::kNormal;
}

int LeePlanEmpleado(soci::session& db, int claveEmpleado) {
  // The indicator takes up a null ClavePlan, on which SOCI would otherwise throw. A missing
  // employee and a null plan both come back as 0, which LeeHorarioNormal takes as no plan.
  soci::indicator ind = soci::i_ok;
  int plan = 0;
  db << "Select ClavePlan From Empleados Where ClaveEmpleado = :ClaveEmpleado", soci::into(plan, ind),
      soci::use(claveEmpleado, "ClaveEmpleado");
  return db.got_data() && ind == soci::i_ok ? plan : 0;
}

bool ExisteAsistenciaDia(soci::session& db, int claveEmpleado, const DateTime& dia) {
  return Cuenta(db, "Select Count(*) From Asistencia Where ClaveEmpleado = :Clave and Cast(Fecha as Date) = :Fecha",
                claveEmpleado, dia) > 0;
}

bool ExistePlanDia(soci::session& db, int clavePlan, const DateTime& dia) {
  return Cuenta(db,
                "Select Count(*) From PlanAsistenciaDetalle Where ClavePlan = :Clave and Cast(Fecha as Date) = :Fecha",
                clavePlan, dia) > 0;
}

std::vector<FilaAjuste> LeeHorariosDia(soci::session& db, int claveEmpleado, int /*clavePlan*/, const DateTime& dia,
                                       bool porFechas) {
  std::tm fecha = dia.DatePart().ToTm();
  std::tm fechaDia = fecha, fechaTabla = fecha;
  soci::statement st = (db.prepare << ConsultaHorariosDia(porFechas));
  soci::row r;
  st.exchange(soci::into(r));
  st.exchange(soci::use(fecha, "Fecha"));
  st.exchange(soci::use(fechaDia, "FechaDia"));
  st.exchange(soci::use(claveEmpleado, "ClaveEmpleado"));
  // Bound only when ConsultaHorariosDia added :FechaTabla to the text; both must follow the same
  // flag.
  if (porFechas) st.exchange(soci::use(fechaTabla, "FechaTabla"));
  st.define_and_bind();
  st.execute();
  // IDs run from 1 in the order of the schedule's entry time and are not database keys. Each fetch
  // refills r, so FilaDe copies the values out before the next one.
  std::vector<FilaAjuste> filas;
  while (st.fetch()) filas.push_back(FilaDe(r, static_cast<int>(filas.size()) + 1));
  return filas;
}

std::vector<ChecadaAjuste> LeeChecadasDia(soci::session& db, int claveEmpleado, const DateTime& dia) {
  std::tm fecha = dia.DatePart().ToTm();
  soci::rowset<soci::row> rs =
      (db.prepare << "Select C.Fecha, C.TipoChecada, T.DescripcionTipoChecada, C.NumChecada, C.ID, C.Status From "
                     "Checadas C Left Join TipoChecada T On T.TipoChecada = C.TipoChecada Where C.ID = :ID and "
                     "Cast(C.Fecha as Date) = :Fecha Order By C.Fecha",
       soci::use(claveEmpleado, "ID"), soci::use(fecha, "Fecha"));
  std::vector<ChecadaAjuste> lista;
  for (const soci::row& r : rs) {
    lista.push_back({DateAt(r, 0), IntAt(r, 1), TextAt(r, 2), IntAt(r, 3), IntAt(r, 4),
                     IntAt(r, 5) == 0 ? kActivo : kInactivo});
  }
  return lista;
}

std::optional<THorario> LeeHorarioNormal(soci::session& db, int clavePlan, const DateTime& dia) {
  if (clavePlan == 0) return std::nullopt;
  std::tm fecha = dia.DatePart().ToTm();
  soci::rowset<soci::row> rs =
      (db.prepare << "Select H.Entrada, H.Salida, H.EntradaComida, H.SalidaComida, H.Tipo From "
                     "PlanAsistenciaDetalle P Join Horarios H On H.ClaveHorario = P.ClaveHorario Where P.ClavePlan = "
                     ":ClavePlan and Cast(P.Fecha as Date) = :Fecha Order By P.ID",
       soci::use(clavePlan, "ClavePlan"), soci::use(fecha, "Fecha"));
  // Returns on the first pass, so the entry with the lowest plan ID wins. Only the four times and
  // the type are filled; the rest of h keeps its defaults.
  for (const soci::row& r : rs) {
    THorario h;
    h.Entrada = HoraDe(DateAt(r, 0));
    h.Salida = HoraDe(DateAt(r, 1));
    h.EntradaComida = HoraDe(DateAt(r, 2));
    h.SalidaComida = HoraDe(DateAt(r, 3));
    h.TipoInt = IntAt(r, 4);
    return h;
  }
  return std::nullopt;
}

std::optional<std::string> ValidaHorarios(const std::vector<FilaAjuste>& filas, const DateTime& dia) {
  for (const FilaAjuste& f : filas) {
    const THorario& h = f.h;
    // Rows of other types are not checked at all. The checks stop at the first failure, so the
    // operator gets one message at a time.
    if (h.Tipo != "Normal") continue;
    // The absolute value lets a shift run past midnight: 22:00 and 06:00 lie 960 minutes apart and
    // pass, while 08:00 and 08:04 fail.
    if (std::llabs(MinutesBetween(h.Entrada, h.Salida)) < 5)
      return "El tiempo entre la entrada y la salida no es válido";
    if (std::llabs(MinutesBetween(h.EntradaComida, h.SalidaComida)) > 180)
      return "El tiempo entre comidas no puede ser mayor de 3 horas";
    // The planned time is put on dia without its seconds, because a registered moment carries a
    // date and must be compared with a moment. A slot whose status is not kStatusRegistrado passes
    // unchecked.
    const DateTime entrada = EnDia(dia, HoraDelDia(h.Entrada.Hour(), h.Entrada.Minute()));
    if (h.StatusEntrada == kStatusRegistrado && !DentroDe(h.RegistroEntrada, entrada, h.EntradaAntes, h.EntradaDespues))
      return "El registro de entrada " + entrada.Format("dd/MM/yyyy HH:mm:ss") + " no es válido";
    DateTime salida = EnDia(dia, HoraDelDia(h.Salida.Hour(), h.Salida.Minute()));
    // An entry later in the day than the exit means the shift ends on the next day. Entry 22:00
    // and exit 06:00 for the 10th give 06:00 on the 11th; with SalidaAntes 15, a punch at 05:45 on
    // the 11th is accepted.
    if (h.Entrada.TimeOfDayMs() > h.Salida.TimeOfDayMs()) salida = salida.AddDays(1);
    if (h.StatusSalida == kStatusRegistrado && !DentroDe(h.RegistroSalida, salida, h.SalidaAntes, h.SalidaDespues))
      return "El registro de salida " + salida.Format("dd/MM/yyyy HH:mm:ss") + " no es válida";
    const DateTime comida = EnDia(dia, HoraDelDia(h.EntradaComida.Hour(), h.EntradaComida.Minute()));
    if (h.StatusEntradaComida == kStatusRegistrado &&
        !DentroDe(h.RegistroEntradaComida, comida, h.EntradaComidaAntes, h.EntradaComidaDespues))
      return "El registro de entrada comida " + comida.Format("dd/MM/yyyy HH:mm:ss") + " no es válido";
    DateTime finComida = EnDia(dia, HoraDelDia(h.SalidaComida.Hour(), h.SalidaComida.Minute()));
    if (h.EntradaComida.TimeOfDayMs() > h.SalidaComida.TimeOfDayMs()) finComida = finComida.AddDays(1);
    if (h.StatusSalidaComida == kStatusRegistrado &&
        !DentroDe(h.RegistroSalidaComida, finComida, h.SalidaComidaAntes, h.SalidaComidaDespues))
      return "El registro de salida comida " + finComida.Format("dd/MM/yyyy HH:mm:ss") + " no es válida";
  }
  return std::nullopt;
}

void BorraAsistenciaDia(soci::session& db, int claveEmpleado, const DateTime& dia) {
  std::tm fecha = dia.DatePart().ToTm();
  db << "Delete From Asistencia Where ClaveEmpleado = :ClaveEmpleado and Cast(Fecha as Date) = :Fecha",
      soci::use(claveEmpleado, "ClaveEmpleado"), soci::use(fecha, "Fecha");
}

void GuardaHorarios(CalculaAsistencia& engine, const std::vector<FilaAjuste>& filas, int claveEmpleado,
                    int clavePlan, const DateTime& dia) {
  // Nothing is checked here, so the limits in ValidaHorarios hold only if the caller ran it first.
  // An empty list makes no engine call.
  for (const FilaAjuste& f : filas)
    engine.InsertAsistenciaModificado(claveEmpleado, HorarioAGuardar(f, claveEmpleado, clavePlan, dia), dia);
}

void GuardaChecadas(soci::session& db, const std::vector<ChecadaAjuste>& checadas) {
  for (const ChecadaAjuste& c : checadas) {
    // Any text other than kActivo is written as 1. The punch's type is written back as well,
    // unlike in GuardaStatusChecada.
    int status = c.Status == kActivo ? 0 : 1;
    int tipo = c.TipoChecada;
    int num = c.NumChecada;
    db << "Update Checadas Set Status = :Status, TipoChecada = :TipoChecada Where NumChecada = :NumChecada",
        soci::use(status, "Status"), soci::use(tipo, "TipoChecada"), soci::use(num, "NumChecada");
  }
}

void GuardaStatusChecada(soci::session& db, int numChecada, int status) {
  db << "Update Checadas Set Status = :Status Where NumChecada = :NumChecada", soci::use(status, "Status"),
      soci::use(numChecada, "NumChecada");
}

// Runs the engine over each stored row of the date with the employee's overtime settings. Without
// an employee row there are no settings and nothing is calculated.
void RecalculaDia(soci::session& db, CalculaAsistencia& engine, int claveEmpleado, const DateTime& dia) {
  TTiempoExtra extra;
  soci::rowset<soci::row> emp =
      (db.prepare << "Select TiempoExtraAntes, TiempoExtraDespues, TiempoExtraEnCualquierDia, TiempoExtraAutomatico, "
                     "RedondeoTiempoExtra From Empleados Where ClaveEmpleado = :ClaveEmpleado",
       soci::use(claveEmpleado, "ClaveEmpleado"));
  bool hay = false;
  for (const soci::row& r : emp) {
    // The braces fill TTiempoExtra by position, so the select list must keep the order of its
    // fields.
    extra = {IntAt(r, 0), IntAt(r, 1), IntAt(r, 2), IntAt(r, 3), IntAt(r, 4)};
    hay = true;
  }
  if (!hay) return;
  std::string sql = "Select NumAsistencia, Tolerancia";
  for (const char* c : kHoras) sql += std::string(", ") + c;
  for (const char* c : kRegistros) sql += std::string(", ") + c;
  for (const char* c : kStatus) sql += std::string(", ") + c;
  sql +=
      ", EntradaComidaAntes, EntradaComidaDespues, SalidaComidaAntes, SalidaComidaDespues From Asistencia Where "
      "ClaveEmpleado = :ClaveEmpleado and Cast(Fecha as Date) = :Fecha";
  std::tm fecha = dia.DatePart().ToTm();
  // The rows are collected first and the rowset ends with the block, so this query is no longer
  // open when the engine runs.
  std::vector<std::pair<int, THorario>> dias;
  {
    soci::rowset<soci::row> rs =
        (db.prepare << sql, soci::use(claveEmpleado, "ClaveEmpleado"), soci::use(fecha, "Fecha"));
    // The times are kept as full moments, unlike in FilaDe, so an exit stored on the next day
    // counts correctly in the lengths worked out below.
    for (const soci::row& r : rs) {
      THorario h;
      h.Tolerancia = IntAt(r, 1);
      h.Entrada = DateAt(r, 2);
      h.Salida = DateAt(r, 3);
      h.EntradaComida = DateAt(r, 4);
      h.SalidaComida = DateAt(r, 5);
      h.RegistroEntrada = DateAt(r, 6);
      h.RegistroSalida = DateAt(r, 7);
      h.RegistroEntradaComida = DateAt(r, 8);
      h.RegistroSalidaComida = DateAt(r, 9);
      h.StatusEntrada = LetraAt(r, 10);
      h.StatusSalida = LetraAt(r, 11);
      h.StatusEntradaComida = LetraAt(r, 12);
      h.StatusSalidaComida = LetraAt(r, 13);
      h.EntradaComidaAntes = IntAt(r, 14);
      h.EntradaComidaDespues = IntAt(r, 15);
      h.SalidaComidaAntes = IntAt(r, 16);
      h.SalidaComidaDespues = IntAt(r, 17);
      h.MinutosPorTrabajar = static_cast<int>(MinutesBetween(h.Entrada, h.Salida));
      h.MinutosParaComida = static_cast<int>(MinutesBetween(h.EntradaComida, h.SalidaComida));
      dias.emplace_back(IntAt(r, 0), h);
    }
  }
  for (const auto& [num, h] : dias) engine.CalculaDia(extra, num, h);
}

void RegistraDeNuevo(soci::session& db, CalculaAsistencia& engine, int claveEmpleado, const DateTime& dia) {
  struct Punch {
    DateTime fecha;
    int tipo, status;
  };
  // All punches are copied before the first change, because the loop below updates the same
  // Checadas rows that this query reads.
  std::vector<Punch> punches;
  {
    std::tm desde = dia.AddDays(-1).ToTm(), hasta = dia.AddDays(1).ToTm();
    soci::rowset<soci::row> rs =
        (db.prepare << "Select Fecha, TipoChecada, Status From Checadas Where ID = :ID and Fecha Between :Desde and "
                       ":Hasta Order By Fecha",
         soci::use(claveEmpleado, "ID"), soci::use(desde, "Desde"), soci::use(hasta, "Hasta"));
    for (const soci::row& r : rs) punches.push_back({DateAt(r, 0), IntAt(r, 1), IntAt(r, 2)});
  }
  TRecordTerminal terminal;
  terminal.Serial = terminal.Modelo = terminal.IP = "Ajuste Día";
  for (const Punch& p : punches) {
    // A punch of type kNoValida is not released. For the others the slot is freed before
    // RegistraChecada runs, so the engine does not find the punch still holding its old slot.
    if (p.tipo != tipo_checada::kNoValida) LiberaChecada(db, claveEmpleado, p.fecha);
    // An inactive punch ends here: released from its slot, but not registered again.
    if (p.status == 0) engine.RegistraChecada(claveEmpleado, terminal, p.fecha, origen::kManual);
  }
}

}  // namespace marvek

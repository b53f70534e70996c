/*
 * Moves schedule rows between the Horarios table and the Horario struct, and puts a schedule's
 * times on a real date. One column list serves the selects and the insert: reads go through
 * DeFila, which takes columns by position, and writes go through Escribe, which binds them by
 * name. Deletion is tied to the tables listed in UsosDeHorario. Nothing here opens a transaction
 * or catches an error, so both are left to the caller.
 */
#include "HorariosTabla.h"

#include <soci/soci.h>

#include "ModuleWindow.h"

namespace marvek {

namespace {

// DeFila reads these columns by position, 0 to 25, and InsertaHorario lists its values in the same
// order. A column added or moved here must move in both; the update names its columns itself and
// needs its own change.
constexpr const char* kColumnas =
    "ClaveHorario, DescripcionHorario, Tipo, Fecha, Entrada, Salida, EntradaComida, SalidaComida, EntradaAntes, "
    "EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, EntradaComidaDespues, SalidaComidaAntes, "
    "SalidaComidaDespues, HorarioDeComidaAbierto, HorarioDeComidaAbiertoHora, HorarioDeComidaAbiertoMinutos, "
    "Tolerancia, ToleranciaSalida, MinutosPorTrabajar, MinutosParaComida, SalidaAutomatica, EstanciaMinima, Registros";

Horario DeFila(const soci::row& r) {
  Horario h;
  h.ClaveHorario = IntAt(r, 0);
  h.DescripcionHorario = TextAt(r, 1);
  h.Tipo = IntAt(r, 2);
  h.Fecha = DateAt(r, 3);
  DateTime* times[] = {&h.Entrada, &h.Salida, &h.EntradaComida, &h.SalidaComida};
  for (std::size_t i = 0; i < 4; ++i) {
    // Keeps only the time of day and puts it on 1899-12-30: a stored 2024-05-06 08:30:15 becomes
    // 1899-12-30 08:30:15. Two times stored under different dates would otherwise not compare by
    // the clock.
    const DateTime t = DateAt(r, 4 + i);
    *times[i] = HoraDelDia(t.Hour(), t.Minute()).AddSeconds(t.Second());
  }
  // The pointers follow kColumnas from column 8 on: the first, EntradaAntes, is column 8 and the
  // eighteenth, Registros, is column 25. As all are ints, the compiler cannot catch a swapped
  // pair.
  int* ints[] = {&h.EntradaAntes,
                 &h.EntradaDespues,
                 &h.SalidaAntes,
                 &h.SalidaDespues,
                 &h.EntradaComidaAntes,
                 &h.EntradaComidaDespues,
                 &h.SalidaComidaAntes,
                 &h.SalidaComidaDespues,
                 &h.HorarioDeComidaAbierto,
                 &h.HorarioDeComidaAbiertoHora,
                 &h.HorarioDeComidaAbiertoMinutos,
                 &h.Tolerancia,
                 &h.ToleranciaSalida,
                 &h.MinutosPorTrabajar,
                 &h.MinutosParaComida,
                 &h.SalidaAutomatica,
                 &h.EstanciaMinima,
                 &h.Registros};
  for (std::size_t i = 0; i < std::size(ints); ++i) *ints[i] = IntAt(r, 8 + i);
  return h;
}

// Binds every column of a row under its own name and runs the statement.
void Escribe(soci::session& db, const std::string& sql, const Horario& h) {
  // soci::use holds references to what it binds, so the converted times are named locals that
  // outlive the execute below; temporaries would be gone by then.
  std::tm fecha = h.Fecha.ToTm(), ent = h.Entrada.ToTm(), sal = h.Salida.ToTm(), entC = h.EntradaComida.ToTm(),
          salC = h.SalidaComida.ToTm();
  // Binding by name lets one list serve both statements, though the key comes first in the insert
  // and last, in the Where, in the update. Each name must match a placeholder in both SQL texts.
  soci::statement st =
      (db.prepare << sql, soci::use(h.ClaveHorario, "ClaveHorario"),
       soci::use(h.DescripcionHorario, "DescripcionHorario"), soci::use(h.Tipo, "Tipo"), soci::use(fecha, "Fecha"),
       soci::use(ent, "Entrada"), soci::use(sal, "Salida"), soci::use(entC, "EntradaComida"),
       soci::use(salC, "SalidaComida"), soci::use(h.EntradaAntes, "EntradaAntes"),
       soci::use(h.EntradaDespues, "EntradaDespues"), soci::use(h.SalidaAntes, "SalidaAntes"),
       soci::use(h.SalidaDespues, "SalidaDespues"), soci::use(h.EntradaComidaAntes, "EntradaComidaAntes"),
       soci::use(h.EntradaComidaDespues, "EntradaComidaDespues"), soci::use(h.SalidaComidaAntes, "SalidaComidaAntes"),
       soci::use(h.SalidaComidaDespues, "SalidaComidaDespues"),
       soci::use(h.HorarioDeComidaAbierto, "HorarioDeComidaAbierto"),
       soci::use(h.HorarioDeComidaAbiertoHora, "HorarioDeComidaAbiertoHora"),
       soci::use(h.HorarioDeComidaAbiertoMinutos, "HorarioDeComidaAbiertoMinutos"),
       soci::use(h.Tolerancia, "Tolerancia"), soci::use(h.ToleranciaSalida, "ToleranciaSalida"),
       soci::use(h.MinutosPorTrabajar, "MinutosPorTrabajar"), soci::use(h.MinutosParaComida, "MinutosParaComida"),
       soci::use(h.SalidaAutomatica, "SalidaAutomatica"), soci::use(h.EstanciaMinima, "EstanciaMinima"),
       soci::use(h.Registros, "Registros"));
  st.execute(true);
}

}  // namespace

// The position in the list is the value stored in Tipo, so entries may not be reordered: 0 is
// Normal and 3 is Descanso.
const std::vector<std::string>& TiposHorario() {
  static const std::vector<std::string> tipos{"Normal", "Abierto", "Control de Asistencia", "Descanso"};
  return tipos;
}

std::string TipoHorarioTexto(int tipo) {
  return tipo >= 0 && tipo < static_cast<int>(TiposHorario().size()) ? TiposHorario()[tipo] : std::string("?");
}

std::optional<Horario> LeeHorario(soci::session& db, int clave) {
  soci::rowset<soci::row> rows =
      (db.prepare << std::string("Select ") + kColumnas + " From Horarios Where ClaveHorario = :Clave",
       soci::use(clave, "Clave"));
  // Returns at the first row; with no row the loop body does not run and the caller gets nullopt
  // rather than an empty Horario.
  for (const soci::row& r : rows) return DeFila(r);
  return std::nullopt;
}

std::vector<Horario> LeeHorarios(soci::session& db) {
  std::vector<Horario> out;
  soci::rowset<soci::row> rows = db.prepare
                                 << std::string("Select ") + kColumnas + " From Horarios Order By ClaveHorario";
  for (const soci::row& r : rows) out.push_back(DeFila(r));
  return out;
}

void InsertaHorario(soci::session& db, const Horario& h) {
  Escribe(db,
          std::string("Insert Into Horarios (") + kColumnas +
              ") Values (:ClaveHorario, :DescripcionHorario, :Tipo, :Fecha, :Entrada, :Salida, :EntradaComida, "
              ":SalidaComida, :EntradaAntes, :EntradaDespues, :SalidaAntes, :SalidaDespues, :EntradaComidaAntes, "
              ":EntradaComidaDespues, :SalidaComidaAntes, :SalidaComidaDespues, :HorarioDeComidaAbierto, "
              ":HorarioDeComidaAbiertoHora, :HorarioDeComidaAbiertoMinutos, :Tolerancia, :ToleranciaSalida, "
              ":MinutosPorTrabajar, :MinutosParaComida, :SalidaAutomatica, :EstanciaMinima, :Registros)",
          h);
}

// The key selects the row and is not itself changed. When no row has it, the statement changes
// nothing and raises no error.
void ActualizaHorario(soci::session& db, const Horario& h) {
  Escribe(db,
          "Update Horarios Set DescripcionHorario = :DescripcionHorario, Tipo = :Tipo, Fecha = :Fecha, "
          "Entrada = :Entrada, Salida = :Salida, EntradaComida = :EntradaComida, SalidaComida = :SalidaComida, "
          "EntradaAntes = :EntradaAntes, EntradaDespues = :EntradaDespues, SalidaAntes = :SalidaAntes, "
          "SalidaDespues = :SalidaDespues, EntradaComidaAntes = :EntradaComidaAntes, "
          "EntradaComidaDespues = :EntradaComidaDespues, SalidaComidaAntes = :SalidaComidaAntes, "
          "SalidaComidaDespues = :SalidaComidaDespues, HorarioDeComidaAbierto = :HorarioDeComidaAbierto, "
          "HorarioDeComidaAbiertoHora = :HorarioDeComidaAbiertoHora, "
          "HorarioDeComidaAbiertoMinutos = :HorarioDeComidaAbiertoMinutos, Tolerancia = :Tolerancia, "
          "ToleranciaSalida = :ToleranciaSalida, MinutosPorTrabajar = :MinutosPorTrabajar, "
          "MinutosParaComida = :MinutosParaComida, SalidaAutomatica = :SalidaAutomatica, "
          "EstanciaMinima = :EstanciaMinima, Registros = :Registros Where ClaveHorario = :ClaveHorario",
          h);
}

const std::vector<employees::KeyReference>& UsosDeHorario() {
  static const std::vector<employees::KeyReference> usos = {
      {"CalendarioDetalle", {"ClaveHorario"}, "días de calendario"},
      {"PlanAsistenciaDetalle", {"ClaveHorario"}, "días de plan de asistencia"}};
  return usos;
}

bool SuprimeHorario(soci::session& db, int clave) {
  const employees::SqlCommand remove = employees::DeleteUnlessReferenced("Horarios", "ClaveHorario", UsosDeHorario(), clave);
  return remove.Execute(db) > 0;
}

DateTime HoraDelDia(int hour, int minute) { return DateTime::FromParts(1899, 12, 30, hour, minute); }

TurnoEnFecha PonEnFecha(const Horario& h, const DateTime& fecha) {
  const DateTime dia = fecha.DatePart();
  TurnoEnFecha t{dia.AddMs(h.Entrada.TimeOfDayMs()), dia.AddMs(h.Salida.TimeOfDayMs()),
                 dia.AddMs(h.EntradaComida.TimeOfDayMs()), dia.AddMs(h.SalidaComida.TimeOfDayMs())};
  // A night shift from 22:00 to 06:00 put on 10 June first gets its exit at 06:00 on 10 June,
  // before its entry, and is moved to 11 June. Equal times stay on the same day.
  if (t.Salida < t.Entrada) t.Salida = t.Salida.AddDays(1);
  // Lunch is compared with its own start, not with the shift: 23:30 to 00:30 ends the next day.
  if (t.SalidaComida < t.EntradaComida) t.SalidaComida = t.SalidaComida.AddDays(1);
  return t;
}

}  // namespace marvek

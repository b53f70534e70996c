// The schedules table as the schedule window, its picker, the calendar and
// the plan windows read and write it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "KeyReferences.h"

namespace soci {
class session;
}

namespace marvek {

// "Normal", "Abierto", "Control de Asistencia", "Descanso" for 0 to 3; "?" otherwise.
std::string TipoHorarioTexto(int tipo);
const std::vector<std::string>& TiposHorario();

// One row of Horarios. Times are times of day (on 1899-12-30).
struct Horario {
  int ClaveHorario = 0;
  std::string DescripcionHorario;
  int Tipo = 0;
  DateTime Fecha;
  DateTime Entrada, Salida, EntradaComida, SalidaComida;
  int EntradaAntes = 0, EntradaDespues = 0, SalidaAntes = 0, SalidaDespues = 0;
  int EntradaComidaAntes = 0, EntradaComidaDespues = 0, SalidaComidaAntes = 0, SalidaComidaDespues = 0;
  int HorarioDeComidaAbierto = 0, HorarioDeComidaAbiertoHora = 0, HorarioDeComidaAbiertoMinutos = 0;
  int Tolerancia = 0, ToleranciaSalida = 0;
  int MinutosPorTrabajar = 0, MinutosParaComida = 0;
  int SalidaAutomatica = 0, EstanciaMinima = 0, Registros = 0;
};

// Throw on a database failure.
std::optional<Horario> LeeHorario(soci::session& db, int clave);
std::vector<Horario> LeeHorarios(soci::session& db);
void InsertaHorario(soci::session& db, const Horario& h);
void ActualizaHorario(soci::session& db, const Horario& h);
// The rows that name a schedule: the days of calendars and of plans.
const std::vector<employees::KeyReference>& UsosDeHorario();
// Deletes the schedule unless a row of UsosDeHorario names it (checked by the
// delete itself); false when one does or the schedule is gone.
bool SuprimeHorario(soci::session& db, int clave);

// A time of day on 1899-12-30, the form the tables keep.
DateTime HoraDelDia(int hour, int minute);
// The schedule's times put on a date; the exit (and the lunch end) the next
// day when earlier than the entry (than the lunch start).
struct TurnoEnFecha {
  DateTime Entrada, Salida, EntradaComida, SalidaComida;
};
TurnoEnFecha PonEnFecha(const Horario& h, const DateTime& fecha);

}  // namespace marvek

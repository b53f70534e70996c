// One row of the day query: an attendance day, or a planned shift without a
// day, or a bare date, of the three dates around a punch, with the
// employee's settings and every fallback already applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DateTime.h"
#include "Sentencia.h"
#include "THorario.h"

namespace marvek {

class SentenciasPreparadas;

struct FilaDia {
  TTiempoExtra TiempoExtra;
  TRetardos Retardos;
  int HorarioNocturno = 0;
  int AbiertoNocturnoDespues = 18;
  int AbiertoNocturnoAntes = 12;
  int ClaveHorario = 0;
  int ClavePlan = 0;
  int ClaveCalendario = 0;
  int TipoDia = -1;
  int SalidaAutomatica = -1;
  DateTime Fecha;
  // Times of day of the plan's schedule, in milliseconds after midnight.
  std::int64_t PlanEntrada = 0, PlanSalida = 0, PlanEntradaComida = 0, PlanSalidaComida = 0;
  DateTime Entrada, Salida, EntradaComida, SalidaComida;  // the existing day's
  int EstanciaMinima = 5;
  int MinutosPorTrabajar = 0;
  int MinutosParaComida = 0;
  int NumAsistencia = 0;
  DateTime RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida;
  int ClaveIncidencia = 0;
  char StatusEntrada = 'N', StatusSalida = 'N', StatusEntradaComida = 'N', StatusSalidaComida = 'N';
  int EntradaAntes = 0, EntradaDespues = 0, SalidaAntes = 0, SalidaDespues = 0;
  int EntradaComidaAntes = 0, EntradaComidaDespues = 0, SalidaComidaAntes = 0, SalidaComidaDespues = 0;
  int HorarioDeComidaAbierto = 0, HorarioDeComidaAbiertoHora = 0, HorarioDeComidaAbiertoMinutos = 0;
  int Tolerancia = 0;
  int TipoFestivo = -1;

  bool EsDia() const { return NumAsistencia > 0; }
  bool Festivo() const { return TipoFestivo != -1; }
  bool Vacaciones() const { return ClaveIncidencia == kIncidenciaVacaciones; }
  // The working schedule record of the row: keys, statuses, windows and,
  // for an existing day, its recorded times.
  THorario Horario(int claveEmpleado) const;
  // The planned times of a normal day: the day's entry and lunch with its
  // exit the entry plus the minutes to work, or, without a day, the plan's
  // schedule on the row's date.
  void PlaneaTurnoNormal(THorario& h) const;
};

// The day query: parameters employee key, first date, last date.
extern const char* const kConsultaDias;
std::vector<Dato> ParametrosConsultaDias();
std::vector<Dato> ColumnasConsultaDias();
FilaDia LeeFilaDia(const Sentencia& s);
// The employee's days from the date of desde to that of hasta, in the query's order.
std::vector<FilaDia> LeeDiasDelEmpleado(SentenciasPreparadas& s, int claveEmpleado, const DateTime& desde,
                                        const DateTime& hasta);

}  // namespace marvek

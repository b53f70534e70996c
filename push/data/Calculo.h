// The records of the push server's attendance calculation: where a punch
// came from, the working schedule of a day row, the employee's overtime and
// late-arrival settings, and the rows of the reads the calculation decides on.
#pragma once

#include <string>

#include "DateTime.h"
#include "THorario.h"

namespace marvek::push {

// Punch types of Checadas.TipoChecada; the four valid ones are the slots of a day row.
inline constexpr int tcNoValida = 0;
inline constexpr int tcEntrada = 1;
inline constexpr int tcEntradaComida = 2;
inline constexpr int tcSalida = 3;
inline constexpr int tcSalidaComida = 4;

// Day kinds (Horarios.Tipo, Asistencia.Tipo); -1 when a day has neither a day row nor a plan schedule.
inline constexpr int kDiaNormal = 0;
inline constexpr int kDiaAbierto = 1;
inline constexpr int kDiaDescanso = 3;
inline constexpr int kSinHorario = -1;

// Origin of a punch uploaded by a push terminal.
inline constexpr int kOrigenPush = 5;

// Where a punch came from; copied into every Checadas row written for it.
struct RecordTerminal {
  int verificacion = 0;
  int workCode = 0;
  int tipoChecada = 0;
  std::string serial;
  std::string modelo;
  std::string ip;
  int estacion = 0;
  int idPrograma = 0;
  int idProgramaDia = 0;
  int idProceso = 0;
};

// The eight windows, in minutes, before and after each planned time.
struct Ventanas {
  int entradaAntes = 0, entradaDespues = 0, salidaAntes = 0, salidaDespues = 0;
  int entradaComidaAntes = 0, entradaComidaDespues = 0, salidaComidaAntes = 0, salidaComidaDespues = 0;
};

// The working schedule of one day row.
struct Horario {
  int id = 0;  // employee key
  int tipo = 0;
  DateTime entrada, salida, entradaComida, salidaComida;
  DateTime registroEntrada, registroSalida, registroEntradaComida, registroSalidaComida;
  int tolerancia = 0;
  int salidaAutomatica = 0;
  int clavePlan = 0;
  int claveHorario = 0;
  int claveCalendario = 0;
  int estanciaMinima = 0;
  Ventanas ventanas;
  int minutosPorTrabajar = 0;
  int minutosParaComida = 0;
  int horarioDeComidaAbierto = 0, horarioDeComidaAbiertoHora = 0, horarioDeComidaAbiertoMinutos = 0;
  std::string statusEntrada, statusSalida, statusEntradaComida, statusSalidaComida;
};

// The employee's overtime settings, as the desktop engine reads them.
using TiempoExtra = TTiempoExtra;

struct Retardos {
  int control = 0;  // greater than 0: sanction late arrivals
  int numero = 0;   // late days that make one absence
  int periodo = 0;  // Periodos.TipoPeriodo within which they are counted
};

// One row of the attendance-day read: a day of the employee with its day
// row, or the plan's schedule when the day has no day row yet. Times of day
// of the plan schedule are seconds after midnight.
struct RegAsistencia {
  int claveEmpleado = 0;
  TiempoExtra tiempoExtra;
  Retardos retardos;
  int horarioNocturno = 0, abiertoNocturnoDespues = 0, abiertoNocturnoAntes = 0;
  int claveHorario = 0;
  int clavePlan = 0;
  int claveCalendario = 0;
  int tipoDia = kSinHorario;
  int salidaAutomatica = -1;
  DateTime fecha;
  int planEntrada = 0, planSalida = 0, planEntradaComida = 0, planSalidaComida = 0;
  DateTime entrada, salida, entradaComida, salidaComida;
  int estanciaMinima = 5;
  int minutosPorTrabajar = 0, minutosParaComida = 0;
  int numAsistencia = 0;
  DateTime registroEntrada, registroSalida, registroEntradaComida, registroSalidaComida;
  int claveIncidencia = 0;
  std::string statusEntrada = "N", statusSalida = "N", statusEntradaComida = "N", statusSalidaComida = "N";
  Ventanas ventanas;
  int horarioDeComidaAbierto = 0, horarioDeComidaAbiertoHora = 0, horarioDeComidaAbiertoMinutos = 0;
  int tolerancia = 0;
  int tipoFestivo = -1;
};

// The first plan row of a punch's own day, for the next-day test.
struct DiaSiguiente {
  int planEntrada = 0;  // seconds after midnight
  DateTime entrada;
  int numAsistencia = 0;
  int entradaAntes = 0, entradaDespues = 0;
  int tipoDia = kSinHorario;
};

// One candidate schedule of automatic detection.
struct HorarioMin {
  int claveHorario = 0;
  int claveCalendario = 0;
  int tipo = 0;
  int entrada = 0;  // seconds after midnight
  int entradaAntes = 0, entradaDespues = 0;
};

// One schedule of a plan on a day; times of day in seconds after midnight.
struct PlanHorario {
  int tipo = 0;
  int entrada = 0, salida = 0, entradaComida = 0, salidaComida = 0;
  int tolerancia = 0, clavePlan = 0, claveHorario = 0;
  Ventanas ventanas;
};

struct PeriodoRetardos {
  bool existe = false;
  DateTime fechaINI, fechaFIN;  // first day 00:00:00, last day 23:59:59
};

struct AsistenciaConRetardo {
  int numAsistencia = 0;
  DateTime entrada;
  int retardo = 0, tolerancia = 0;
  int claveIncidencia1 = 0, claveIncidencia2 = 0;
};

}  // namespace marvek::push

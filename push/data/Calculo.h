// The records of the push server's attendance calculation: where a punch
// came from, the employee's overtime and late-arrival settings, and the rows
// of the reads the calculation decides on. The working schedule of a day row
// is the engine's THorario, and the day read its FilaDia.
#pragma once

#include <string>

#include "DateTime.h"
#include "THorario.h"
#include "TRecordTerminal.h"

namespace marvek::push {

// Punch types of Checadas.TipoChecada; the four valid ones are the slots of a day row.
inline constexpr int tcNoValida = tipo_checada::kNoValida;
inline constexpr int tcEntrada = tipo_checada::kEntrada;
inline constexpr int tcEntradaComida = tipo_checada::kEntradaComida;
inline constexpr int tcSalida = tipo_checada::kSalida;
inline constexpr int tcSalidaComida = tipo_checada::kSalidaComida;

// Day kinds (Horarios.Tipo, Asistencia.Tipo); -1 when a day has neither a day row nor a plan schedule.
inline constexpr int kDiaNormal = tipo_horario::kNormal;
inline constexpr int kDiaAbierto = tipo_horario::kAbierto;
inline constexpr int kDiaDescanso = tipo_horario::kDescanso;
inline constexpr int kSinHorario = tipo_horario::kSinHorario;

// Origin of a punch uploaded by a push terminal.
inline constexpr int kOrigenPush = origen::kPush;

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

// The employee's overtime and late-arrival settings, as the desktop engine reads them.
using TiempoExtra = TTiempoExtra;
using Retardos = TRetardos;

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

// Storing a punch in a slot of a day, and the day's minutes.
#include <soci/soci.h>

#include "CalculaAsistencia.h"
#include "Fallos.h"
#include "ConsultasDia.h"
#include "EscribeDia.h"
#include "MinutosDia.h"

namespace marvek {

namespace {

const char* const kInsertChecada =
    "Insert Into Checadas (NumChecada, ID, Fecha, TipoChecada, Verificacion, WorkCode, Serial, Modelo, IP, "
    "Estacion, ID_Programa, ID_ProgramaDia, ID_Proceso) Values (gen_id(NumChecada, 1), :ID, :Fecha, "
    ":TipoChecada, :Verificacion, :WorkCode, :Serial, :Modelo, :IP, :Estacion, :ID_Programa, :ID_ProgramaDia, "
    ":ID_Proceso)";
const char* const kUpdateTipoChecada =
    "Update Checadas Set TipoChecada = :TipoChecada Where ID = :ID and Fecha = :Fecha";

}  // namespace

bool CalculaAsistencia::ExisteChecada(int id, const DateTime& checada) {
  const DateTime minuto = InicioDelMinuto(checada);
  if (minuto_ && minuto_->Es(id, minuto)) return minuto_->Guardada;
  return Lee("|Existe Checada|Error: ", "|ExisteChecada|Error: ", false,
             [&] { return HayChecadaEnElMinuto(sentencias_, id, checada); });
}

void CalculaAsistencia::GuardaChecada(bool existe, int claveEmpleado, const DateTime& checada, int tipo,
                                      const TRecordTerminal& t) {
  if (existe) {
    Prepara(kUpdateTipoChecada, {Dato::Int, Dato::Int, Dato::Fecha})
        .Int(0, tipo)
        .Int(1, claveEmpleado)
        .Fecha(2, checada)
        .Ejecuta();
    return;
  }
  if (minuto_ && minuto_->Es(claveEmpleado, InicioDelMinuto(checada))) minuto_->Guardada = true;
  Prepara(kInsertChecada, {Dato::Int, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int, Dato::Texto, Dato::Texto,
                           Dato::Texto, Dato::Int, Dato::Int, Dato::Int, Dato::Int})
      .Int(0, claveEmpleado)
      .Fecha(1, checada)
      .Int(2, tipo)
      .Int(3, t.Verificacion)
      .Int(4, t.WorkCode)
      .Cadena(5, t.Serial)
      .Cadena(6, t.Modelo)
      .Cadena(7, t.IP)
      .Int(8, t.Estacion)
      .Int(9, t.ID_Programa)
      .Int(10, t.ID_ProgramaDia)
      .Int(11, t.ID_Proceso)
      .Ejecuta();
}

void CalculaAsistencia::UpdateAsistencia(int claveEmpleado, const DateTime& checada, int slot, int numAsistencia,
                                         const THorario& h, const TRecordTerminal& terminal,
                                         const TTiempoExtra& extra, bool festivo, bool vacaciones) {
  const bool existe = ExisteChecada(claveEmpleado, checada);
  Escribe("|Update Asistencia|Error: ", "|Update Asistencia|Error: |", [&] {
    sentencias_.JuntaEscrituras([&] {
      GuardaChecada(existe, claveEmpleado, checada, slot, terminal);
      RegistraRanura(sentencias_, numAsistencia, slot, checada, h, extra, festivo || vacaciones);
    });
  });
}


void CalculaAsistencia::CalculaDia(const TTiempoExtra& extra, int numAsistencia, const THorario& h) {
  if (h.StatusEntrada != kStatusRegistrado || h.StatusSalida != kStatusRegistrado) return;
  OperacionPropia("|Calcula Día|Error: |", "|Calcula Día|Error: |", [&] {
    EscribeMinutosDia(sentencias_, numAsistencia, h,
                      {h.Entrada, h.Salida, h.RegistroEntrada, h.RegistroSalida, h.MinutosPorTrabajar}, extra,
                      ReglaDia::AjusteDeDia);
  });
}

void CalculaAsistencia::UpdateAbierto(int claveEmpleado, int numAsistencia, const DateTime& checada, int slot,
                                      const DateTime& registroEntrada, int tipoDia, int tipoFestivo,
                                      const TTiempoExtra& extra, const TRecordTerminal& terminal) {
  const bool existe = ExisteChecada(claveEmpleado, checada);
  std::optional<MinutosDia> festivo;
  if (CierreAbiertoFestivo(tipoDia, tipoFestivo, extra))
    festivo = MinutosAbiertoFestivo(MinutosEnteros(registroEntrada, checada), extra);
  Escribe("|Update Abierto|Error: ", "|UpdateAbierto|Error: ", [&] {
    sentencias_.JuntaEscrituras([&] {
      GuardaChecada(existe, claveEmpleado, checada, slot, terminal);
      RegistraAbierto(sentencias_, numAsistencia, slot, checada, festivo);
    });
  });
}

void CalculaAsistencia::InsertAbierto(int claveEmpleado, const DateTime& checada, const THorario& h, int tipoDia,
                                      const TRecordTerminal& terminal) {
  const bool existe = ExisteChecada(claveEmpleado, checada);
  Escribe("|Insert Abierto|Error: ", "|Insert Abierto|Error: ", [&] {
    sentencias_.JuntaEscrituras([&] {
      GuardaChecada(existe, claveEmpleado, checada, tipo_checada::kEntrada, terminal);
      InsertaDiaAbierto(sentencias_, claveEmpleado, checada, h, tipoDia);
    });
  });
  AnotaDiaCreado(claveEmpleado, h.ClaveHorario, checada);
}

void CalculaAsistencia::NoValida(int claveEmpleado, const DateTime& checada, const TRecordTerminal& terminal) {
  const bool existe = ExisteChecada(claveEmpleado, checada);
  Escribe("|Insert no Válida|Error: |", "|Insert no Válida|Error: |",
          [&] { GuardaChecada(existe, claveEmpleado, checada, tipo_checada::kNoValida, terminal); });
}

void CalculaAsistencia::UpdateHorarioDeComidaAbierto(int numAsistencia, const DateTime& entradaComida,
                                                     const DateTime& salidaComida) {
  Escribe("|Update Horario de Abierto de Comida|Error: |", "|Update Horario de Abierto de Comida|Error: |", [&] {
    EscribeComidaAbierta(sentencias_, numAsistencia, entradaComida, salidaComida);
  });
}

}  // namespace marvek

// Storing a punch in a slot of a day, and the day's minutes.
#include <soci/soci.h>

#include "CalculaAsistencia.h"
#include "Fallos.h"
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
const char* const kExisteChecada =
    "Select cast(Count(*) as integer) From Checadas Where ID = :ID and Fecha between :Desde and :Hasta";

const char* const kLlenaSlot[] = {
    nullptr,
    "Update Asistencia Set RegistroEntrada = :Checada, StatusEntrada = 'S', Retardo = :Retardo "
    "Where NumAsistencia = :NumAsistencia",
    "Update Asistencia Set RegistroEntradaComida = :Checada, StatusEntradaComida = 'S' "
    "Where NumAsistencia = :NumAsistencia",
    "Update Asistencia Set RegistroSalida = :Checada, StatusSalida = 'S' Where NumAsistencia = :NumAsistencia",
    "Update Asistencia Set RegistroSalidaComida = :Checada, StatusSalidaComida = 'S' "
    "Where NumAsistencia = :NumAsistencia",
};
const char* const kMinutosDia =
    "Update Asistencia Set MinutosDeComida = :MinutosDeComida, MinutosTrabajados = :MinutosTrabajados, "
    "TiempoExtra = :TiempoExtra, TiempoExtraAutorizado = :TiempoExtraAutorizado, Retardo = :Retardo "
    "Where NumAsistencia = :NumAsistencia";
const char* const kAbiertoEntrada =
    "Update Asistencia Set RegistroEntrada = :Checada, Entrada = :Entrada, StatusEntrada = 'S' "
    "Where NumAsistencia = :NumAsistencia";
const char* const kAbiertoSalida =
    "Update Asistencia Set RegistroSalida = :Checada, Salida = :Salida, StatusSalida = 'S' "
    "Where NumAsistencia = :NumAsistencia";
const char* const kAbiertoMinutos =
    "Update Asistencia Set MinutosTrabajados = Case When StatusEntrada = 'S' and StatusSalida = 'S' "
    "Then (RegistroSalida - RegistroEntrada) * 24 * 60 else 0 end Where NumAsistencia = :NumAsistencia";
const char* const kAbiertoFestivo =
    "Update Asistencia Set MinutosTrabajados = :MinutosTrabajados, TiempoExtra = :TiempoExtra, "
    "TiempoExtraAutorizado = :TiempoExtraAutorizado Where NumAsistencia = :NumAsistencia";
const char* const kInsertAbierto =
    "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, Fecha, Tipo, ClaveHorario, ClaveCalendario, "
    "ClavePlan, Entrada, RegistroEntrada, StatusEntrada) Values (gen_id(NumAsistencia, 1), :ClaveEmpleado, "
    ":Fecha, :Tipo, :ClaveHorario, :ClaveCalendario, :ClavePlan, :Entrada, :RegistroEntrada, 'S')";
const char* const kComidaAbierta =
    "Update Asistencia Set EntradaComida = :EntradaComida, SalidaComida = :SalidaComida "
    "Where NumAsistencia = :NumAsistencia";

}  // namespace

bool CalculaAsistencia::ExisteChecada(int id, const DateTime& checada) {
  const DateTime minuto = InicioDelMinuto(checada);
  if (minuto_ && minuto_->Es(id, minuto)) return minuto_->Guardada;
  return Lee("|Existe Checada|Error: ", "|ExisteChecada|Error: ", false, [&] {
    auto& s = Prepara(kExisteChecada, {Dato::Int, Dato::Fecha, Dato::Fecha}, {Dato::Int});
    s.Int(0, id).Fecha(1, minuto).Fecha(2, minuto.AddSeconds(59));
    return s.Abre() && s.ColInt(0) > 0;
  });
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
    GuardaChecada(existe, claveEmpleado, checada, slot, terminal);
    if (slot < tipo_checada::kEntrada || slot > tipo_checada::kSalidaComida || numAsistencia <= 0) return;
    auto& llena = slot == tipo_checada::kEntrada
                      ? Prepara(kLlenaSlot[slot], {Dato::Fecha, Dato::Int, Dato::Int})
                            .Int(1, MinutosDeRetardo(h.Entrada, checada))
                            .Int(2, numAsistencia)
                      : Prepara(kLlenaSlot[slot], {Dato::Fecha, Dato::Int}).Int(1, numAsistencia);
    llena.Fecha(0, checada).Ejecuta();
    const bool entrada = h.StatusEntrada == kStatusRegistrado;
    const bool salida = h.StatusSalida == kStatusRegistrado;
    const bool calcula = (entrada && slot == tipo_checada::kSalida) || (salida && slot == tipo_checada::kEntrada) ||
                         (entrada && salida);
    if (!calcula) return;
    RegistrosDia d{h.Entrada, h.Salida, slot == tipo_checada::kEntrada ? checada : h.RegistroEntrada,
                   slot == tipo_checada::kSalida ? checada : h.RegistroSalida, h.MinutosPorTrabajar};
    EscribeMinutosDia(numAsistencia, h, d, extra,
                      festivo || vacaciones ? ReglaDia::FestivoOVacacion : ReglaDia::Normal);
  });
}

void CalculaAsistencia::EscribeMinutosDia(int numAsistencia, const THorario& h, const RegistrosDia& d,
                                          const TTiempoExtra& extra, ReglaDia regla) {
  const MinutosDia m = CalculaMinutosDia(d, extra, regla);
  // Lunch counts only when both its punches were in before this one.
  const bool comida = h.StatusEntradaComida == kStatusRegistrado && h.StatusSalidaComida == kStatusRegistrado;
  Prepara(kMinutosDia, {Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int})
      .Int(0, comida ? MinutosEnteros(h.RegistroEntradaComida, h.RegistroSalidaComida) : 0)
      .Int(1, m.Trabajados)
      .Int(2, m.TiempoExtra)
      .Int(3, m.TiempoExtraAutorizado)
      .Int(4, m.Retardo)
      .Int(5, numAsistencia)
      .Ejecuta();
}

void CalculaAsistencia::CalculaDia(const TTiempoExtra& extra, int numAsistencia, const THorario& h) {
  if (h.StatusEntrada != kStatusRegistrado || h.StatusSalida != kStatusRegistrado) return;
  OperacionPropia("|Calcula Día|Error: |", "|Calcula Día|Error: |", [&] {
    EscribeMinutosDia(numAsistencia, h,
                      {h.Entrada, h.Salida, h.RegistroEntrada, h.RegistroSalida, h.MinutosPorTrabajar}, extra,
                      ReglaDia::AjusteDeDia);
  });
}

void CalculaAsistencia::UpdateAbierto(int claveEmpleado, int numAsistencia, const DateTime& checada, int slot,
                                      const DateTime& registroEntrada, int tipoDia, int tipoFestivo,
                                      const TTiempoExtra& extra, const TRecordTerminal& terminal) {
  const bool existe = ExisteChecada(claveEmpleado, checada);
  Escribe("|Update Abierto|Error: ", "|UpdateAbierto|Error: ", [&] {
    GuardaChecada(existe, claveEmpleado, checada, slot, terminal);
    Prepara(slot == tipo_checada::kEntrada ? kAbiertoEntrada : kAbiertoSalida, {Dato::Fecha, Dato::Fecha, Dato::Int})
        .Fecha(0, checada)
        .Fecha(1, checada)
        .Int(2, numAsistencia)
        .Ejecuta();
    if (slot != tipo_checada::kSalida) return;
    const bool cualquierDia = extra.TiempoExtraEnCualquierDia == 1;
    if ((tipoFestivo < 0 && tipoDia != tipo_horario::kDescanso) || !cualquierDia) {
      Prepara(kAbiertoMinutos, {Dato::Int}).Int(0, numAsistencia).Ejecuta();
      return;
    }
    const std::int64_t trabajados = MinutosEnteros(registroEntrada, checada);
    const std::int64_t tiempoExtra = extra.RedondeoTiempoExtra < 2 && trabajados > 0
                                         ? RedondeaTiempoExtra(trabajados, extra.RedondeoTiempoExtra)
                                         : trabajados;
    Prepara(kAbiertoFestivo, {Dato::Int, Dato::Int, Dato::Int, Dato::Int})
        .Int(0, trabajados)
        .Int(1, tiempoExtra)
        .Int(2, tiempoExtra)
        .Int(3, numAsistencia)
        .Ejecuta();
  });
}

void CalculaAsistencia::InsertAbierto(int claveEmpleado, const DateTime& checada, const THorario& h, int tipoDia,
                                      const TRecordTerminal& terminal) {
  const bool existe = ExisteChecada(claveEmpleado, checada);
  Escribe("|Insert Abierto|Error: ", "|Insert Abierto|Error: ", [&] {
    GuardaChecada(existe, claveEmpleado, checada, tipo_checada::kEntrada, terminal);
    Prepara(kInsertAbierto, {Dato::Int, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Fecha,
                             Dato::Fecha})
        .Int(0, claveEmpleado)
        .Fecha(1, checada.DatePart())
        .Int(2, tipoDia)
        .Int(3, h.ClaveHorario)
        .Int(4, h.ClaveCalendario)
        .Int(5, h.ClavePlan)
        .Fecha(6, checada)
        .Fecha(7, checada)
        .Ejecuta();
  });
}

void CalculaAsistencia::NoValida(int claveEmpleado, const DateTime& checada, const TRecordTerminal& terminal) {
  const bool existe = ExisteChecada(claveEmpleado, checada);
  Escribe("|Insert no Válida|Error: |", "|Insert no Válida|Error: |",
          [&] { GuardaChecada(existe, claveEmpleado, checada, tipo_checada::kNoValida, terminal); });
}

void CalculaAsistencia::UpdateHorarioDeComidaAbierto(int numAsistencia, const DateTime& entradaComida,
                                                     const DateTime& salidaComida) {
  Escribe("|Update Horario de Abierto de Comida|Error: |", "|Update Horario de Abierto de Comida|Error: |", [&] {
    Prepara(kComidaAbierta, {Dato::Fecha, Dato::Fecha, Dato::Int})
        .Fecha(0, entradaComida)
        .Fecha(1, salidaComida)
        .Int(2, numAsistencia)
        .Ejecuta();
  });
}

}  // namespace marvek

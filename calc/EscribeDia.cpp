#include "EscribeDia.h"

#include <string>
#include <vector>

#include "SentenciasPreparadas.h"
#include "TRecordTerminal.h"

namespace marvek {

namespace {

const char* const kColumnasDia =
    "NumAsistencia, ClaveEmpleado, Fecha, Tipo, ClavePlan, ClaveCalendario, ClaveHorario, Entrada, Salida, "
    "Tolerancia, MinutosPorTrabajar, MinutosParaComida, EntradaComida, SalidaComida, EntradaAntes, "
    "EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, EntradaComidaDespues, SalidaComidaAntes, "
    "SalidaComidaDespues";
const char* const kValoresDia =
    "gen_id(NumAsistencia, 1), :ClaveEmpleado, :Fecha, :Tipo, :ClavePlan, :ClaveCalendario, :ClaveHorario, "
    ":Entrada, :Salida, :Tolerancia, :MinutosPorTrabajar, :MinutosParaComida, :EntradaComida, :SalidaComida, "
    ":EntradaAntes, :EntradaDespues, :SalidaAntes, :SalidaDespues, :EntradaComidaAntes, :EntradaComidaDespues, "
    ":SalidaComidaAntes, :SalidaComidaDespues";
constexpr std::size_t kParametrosDia = 21;

std::vector<Dato> ParametrosDia() {
  return {Dato::Int, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Fecha, Dato::Fecha,
          Dato::Int, Dato::Int, Dato::Int, Dato::Fecha, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int,
          Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int};
}

void AsignaDia(Sentencia& s, int claveEmpleado, const DateTime& fecha, const THorario& h) {
  s.Int(0, claveEmpleado)
      .Fecha(1, fecha.DatePart())
      .Int(2, h.TipoInt)
      .Int(3, h.ClavePlan)
      .Int(4, h.ClaveCalendario)
      .Int(5, h.ClaveHorario)
      .Fecha(6, h.Entrada)
      .Fecha(7, h.Salida)
      .Int(8, h.Tolerancia)
      .Int(9, h.MinutosPorTrabajar)
      .Int(10, h.MinutosParaComida)
      .Fecha(11, h.EntradaComida)
      .Fecha(12, h.SalidaComida)
      .Int(13, h.EntradaAntes)
      .Int(14, h.EntradaDespues)
      .Int(15, h.SalidaAntes)
      .Int(16, h.SalidaDespues)
      .Int(17, h.EntradaComidaAntes)
      .Int(18, h.EntradaComidaDespues)
      .Int(19, h.SalidaComidaAntes)
      .Int(20, h.SalidaComidaDespues);
}

std::string InsertDia(const std::string& extraColumnas, const std::string& extraValores) {
  return std::string("Insert Into Asistencia (") + kColumnasDia + extraColumnas + ") Values (" + kValoresDia +
         extraValores + ")";
}

// The columns a punch fills when it creates its day, by slot.
const std::string kInsertPorSlot[] = {
    {},
    InsertDia(", RegistroEntrada, StatusEntrada, Retardo", ", :RegistroEntrada, 'S', :Retardo"),
    InsertDia(", RegistroEntradaComida, StatusEntradaComida", ", :RegistroEntradaComida, 'S'"),
    InsertDia(", RegistroSalida, StatusSalida", ", :RegistroSalida, 'S'"),
    InsertDia(", RegistroSalidaComida, StatusSalidaComida", ", :RegistroSalidaComida, 'S'"),
};
const std::string kInsertInicial = InsertDia("", "");
const std::string kInsertModificado = InsertDia(
    ", RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida, StatusEntrada, "
    "StatusSalida, StatusEntradaComida, StatusSalidaComida, Modificado, Retardo",
    ", :RegistroEntrada, :RegistroSalida, :RegistroEntradaComida, :RegistroSalidaComida, :StatusEntrada, "
    ":StatusSalida, :StatusEntradaComida, :StatusSalidaComida, 1, :Retardo");
const char* const kInsertAbierto =
    "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, Fecha, Tipo, ClaveHorario, ClaveCalendario, "
    "ClavePlan, Entrada, RegistroEntrada, StatusEntrada) Values (gen_id(NumAsistencia, 1), :ClaveEmpleado, "
    ":Fecha, :Tipo, :ClaveHorario, :ClaveCalendario, :ClavePlan, :Entrada, :RegistroEntrada, 'S')";

// The columns of a slot, by slot (1 to 4).
const char* const kRanura[] = {nullptr, "Entrada", "EntradaComida", "Salida", "SalidaComida"};
const std::string kColumnasMinutos =
    "MinutosDeComida = :MinutosDeComida, MinutosTrabajados = :MinutosTrabajados, TiempoExtra = :TiempoExtra, "
    "TiempoExtraAutorizado = :TiempoExtraAutorizado, Retardo = :Retardo";
const std::string kMinutosDia = "Update Asistencia Set " + kColumnasMinutos + " Where NumAsistencia = :NumAsistencia";

std::string LlenaRanura(int slot, const std::string& mas) {
  return std::string("Update Asistencia Set Registro") + kRanura[slot] + " = :Checada, Status" + kRanura[slot] +
         " = 'S'" + mas + " Where NumAsistencia = :NumAsistencia";
}
// The slot alone; an entry also writes its lateness.
const std::string kLlenaSlot[] = {
    {}, LlenaRanura(1, ", Retardo = :Retardo"), LlenaRanura(2, ""), LlenaRanura(3, ""), LlenaRanura(4, ""),
};
// The slot and, in the same statement, the minutes of the day it completes.
const std::string kLlenaSlotConMinutos[] = {
    {},
    LlenaRanura(1, ", " + kColumnasMinutos),
    LlenaRanura(2, ", " + kColumnasMinutos),
    LlenaRanura(3, ", " + kColumnasMinutos),
    LlenaRanura(4, ", " + kColumnasMinutos),
};
constexpr std::size_t kParametrosMinutos = 5;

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
const char* const kComidaAbierta =
    "Update Asistencia Set EntradaComida = :EntradaComida, SalidaComida = :SalidaComida "
    "Where NumAsistencia = :NumAsistencia";

// The five minutes parameters, from primero on: lunch, worked, overtime, authorised overtime, lateness.
void AsignaMinutos(Sentencia& q, std::size_t primero, const THorario& h, const RegistrosDia& d,
                   const TTiempoExtra& extra, ReglaDia regla) {
  const MinutosDia m = CalculaMinutosDia(d, extra, regla);
  // Lunch counts when both its punches are in.
  const bool comida = h.StatusEntradaComida == kStatusRegistrado && h.StatusSalidaComida == kStatusRegistrado;
  q.Int(primero, comida ? MinutosEnteros(h.RegistroEntradaComida, h.RegistroSalidaComida) : 0)
      .Int(primero + 1, m.Trabajados)
      .Int(primero + 2, m.TiempoExtra)
      .Int(primero + 3, m.TiempoExtraAutorizado)
      .Int(primero + 4, m.Retardo);
}

std::vector<Dato> Enteros(std::size_t n) { return std::vector<Dato>(n, Dato::Int); }

bool EsRanura(int slot) { return slot >= tipo_checada::kEntrada && slot <= tipo_checada::kSalidaComida; }

// The day with the punch in its lunch slot: a lunch punch that arrives after the day's ends (through
// another terminal, in a re-sent batch) completes the lunch as one in its turn would.
THorario ConLaComida(THorario h, int slot, const DateTime& checada) {
  if (slot == tipo_checada::kEntradaComida) {
    h.StatusEntradaComida = kStatusRegistrado;
    h.RegistroEntradaComida = checada;
  } else if (slot == tipo_checada::kSalidaComida) {
    h.StatusSalidaComida = kStatusRegistrado;
    h.RegistroSalidaComida = checada;
  }
  return h;
}

}  // namespace

void InsertaDiaDetectado(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, const THorario& h) {
  auto& q = s.Prepara(kInsertInicial, ParametrosDia());
  AsignaDia(q, claveEmpleado, fecha, h);
  q.Ejecuta();
}

void InsertaDiaConRanura(SentenciasPreparadas& s, int claveEmpleado, const THorario& h, int slot,
                         const DateTime& checada) {
  if (!EsRanura(slot)) return;
  auto parametros = ParametrosDia();
  parametros.push_back(Dato::Fecha);
  if (slot == tipo_checada::kEntrada) parametros.push_back(Dato::Int);
  auto& q = s.Prepara(kInsertPorSlot[slot], parametros);
  AsignaDia(q, claveEmpleado, h.Entrada, h);
  q.Fecha(kParametrosDia, checada);
  if (slot == tipo_checada::kEntrada) q.Int(kParametrosDia + 1, MinutosDeRetardo(h.Entrada, checada));
  q.Ejecuta();
}

void InsertaDiaModificado(SentenciasPreparadas& s, int claveEmpleado, const THorario& h, const DateTime& fecha) {
  auto parametros = ParametrosDia();
  for (int i = 0; i < 4; ++i) parametros.push_back(Dato::Fecha);
  for (int i = 0; i < 4; ++i) parametros.push_back(Dato::Texto);
  parametros.push_back(Dato::Int);
  auto& q = s.Prepara(kInsertModificado, parametros);
  AsignaDia(q, claveEmpleado, fecha, h);
  q.Fecha(21, h.RegistroEntrada)
      .Fecha(22, h.RegistroSalida)
      .Fecha(23, h.RegistroEntradaComida)
      .Fecha(24, h.RegistroSalidaComida)
      .Cadena(25, std::string(1, h.StatusEntrada))
      .Cadena(26, std::string(1, h.StatusSalida))
      .Cadena(27, std::string(1, h.StatusEntradaComida))
      .Cadena(28, std::string(1, h.StatusSalidaComida))
      .Int(29, h.StatusEntrada == kStatusRegistrado ? MinutosEnteros(fecha, h.Entrada) : 0)
      .Ejecuta();
}

void InsertaDiaAbierto(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, const THorario& h,
                       int tipoDia) {
  s.Prepara(kInsertAbierto,
            {Dato::Int, Dato::Fecha, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Fecha, Dato::Fecha})
      .Int(0, claveEmpleado)
      .Fecha(1, checada.DatePart())
      .Int(2, tipoDia)
      .Int(3, h.ClaveHorario)
      .Int(4, h.ClaveCalendario)
      .Int(5, h.ClavePlan)
      .Fecha(6, checada)
      .Fecha(7, checada)
      .Ejecuta();
}

void RegistraRanura(SentenciasPreparadas& s, int numAsistencia, int slot, const DateTime& checada, const THorario& h,
                    const TTiempoExtra& extra, bool festivoOVacacion) {
  if (!EsRanura(slot) || numAsistencia <= 0) return;
  const bool entrada = h.StatusEntrada == kStatusRegistrado;
  const bool salida = h.StatusSalida == kStatusRegistrado;
  const bool calcula = (entrada && slot == tipo_checada::kSalida) || (salida && slot == tipo_checada::kEntrada) ||
                       (entrada && salida);
  if (!calcula) {
    auto& llena = slot == tipo_checada::kEntrada
                      ? s.Prepara(kLlenaSlot[slot], {Dato::Fecha, Dato::Int, Dato::Int})
                            .Int(1, MinutosDeRetardo(h.Entrada, checada))
                            .Int(2, numAsistencia)
                      : s.Prepara(kLlenaSlot[slot], {Dato::Fecha, Dato::Int}).Int(1, numAsistencia);
    llena.Fecha(0, checada).Ejecuta();
    return;
  }
  // The punch completes the day: its slot and the day's minutes go in one statement, the minutes' lateness
  // taking the place of the entry's.
  const RegistrosDia d{h.Entrada, h.Salida, slot == tipo_checada::kEntrada ? checada : h.RegistroEntrada,
                       slot == tipo_checada::kSalida ? checada : h.RegistroSalida, h.MinutosPorTrabajar};
  auto parametros = Enteros(kParametrosMinutos + 2);
  parametros.front() = Dato::Fecha;
  auto& q = s.Prepara(kLlenaSlotConMinutos[slot], parametros);
  q.Fecha(0, checada);
  AsignaMinutos(q, 1, ConLaComida(h, slot, checada), d, extra, festivoOVacacion ? ReglaDia::FestivoOVacacion : ReglaDia::Normal);
  q.Int(kParametrosMinutos + 1, numAsistencia).Ejecuta();
}

void EscribeMinutosDia(SentenciasPreparadas& s, int numAsistencia, const THorario& h, const RegistrosDia& d,
                       const TTiempoExtra& extra, ReglaDia regla) {
  auto& q = s.Prepara(kMinutosDia, Enteros(kParametrosMinutos + 1));
  AsignaMinutos(q, 0, h, d, extra, regla);
  q.Int(kParametrosMinutos, numAsistencia).Ejecuta();
}

bool CierreAbiertoFestivo(int tipoDia, int tipoFestivo, const TTiempoExtra& extra) {
  return (tipoFestivo >= 0 || tipoDia == tipo_horario::kDescanso) && extra.TiempoExtraEnCualquierDia == 1;
}

MinutosDia MinutosAbiertoFestivo(std::int64_t trabajados, const TTiempoExtra& extra) {
  MinutosDia m;
  m.Trabajados = trabajados;
  m.TiempoExtra = m.TiempoExtraAutorizado = RedondeaTiempoExtra(trabajados, extra.RedondeoTiempoExtra);
  return m;
}

void RegistraAbierto(SentenciasPreparadas& s, int numAsistencia, int slot, const DateTime& checada,
                     const std::optional<MinutosDia>& festivo) {
  s.Prepara(slot == tipo_checada::kEntrada ? kAbiertoEntrada : kAbiertoSalida, {Dato::Fecha, Dato::Fecha, Dato::Int})
      .Fecha(0, checada)
      .Fecha(1, checada)
      .Int(2, numAsistencia)
      .Ejecuta();
  if (slot != tipo_checada::kSalida) return;
  if (!festivo) {
    s.Prepara(kAbiertoMinutos, {Dato::Int}).Int(0, numAsistencia).Ejecuta();
    return;
  }
  s.Prepara(kAbiertoFestivo, {Dato::Int, Dato::Int, Dato::Int, Dato::Int})
      .Int(0, festivo->Trabajados)
      .Int(1, festivo->TiempoExtra)
      .Int(2, festivo->TiempoExtraAutorizado)
      .Int(3, numAsistencia)
      .Ejecuta();
}

void EscribeComidaAbierta(SentenciasPreparadas& s, int numAsistencia, const DateTime& entradaComida,
                          const DateTime& salidaComida) {
  s.Prepara(kComidaAbierta, {Dato::Fecha, Dato::Fecha, Dato::Int})
      .Fecha(0, entradaComida)
      .Fecha(1, salidaComida)
      .Int(2, numAsistencia)
      .Ejecuta();
}

}  // namespace marvek

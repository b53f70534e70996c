#include "CalculaAsistencia.h"

#include <soci/soci.h>

#include <stdexcept>

#include "BloqueoEmpleado.h"
#include "DeteccionHorario.h"
#include "DiaDeLaRanura.h"
#include "Fallos.h"
#include "FilaDia.h"
#include "MinutosDia.h"
#include "ReglasAbierto.h"

namespace marvek {

struct CalculaAsistencia::Contexto {
  int ClaveEmpleado;
  const TRecordTerminal& Terminal;
  DateTime Checada;
  int Origen;
  TTiempoExtra TiempoExtra;
  TRetardos Retardos;
  const std::vector<FilaDia>& Filas;  // the days read for the punch
};

namespace {

enum class Abierto { Siguiente, Colocada, Corta };

// The days after a punch's date over which a run reads the employee's stored minutes.
constexpr int kDiasLeidosDespues = 7;

void AnotaFueraDelCalendario(int claveEmpleado, const DateTime& checada) {
  EscribeBitacora(BitacoraStamp() + "|Registro Asistencia|" + kFueraDelCalendario + "| Empleado: " +
                  std::to_string(claveEmpleado) + " Fecha: " + checada.Format("dd/MM/yyyy HH:mm:ss"));
}

void AnotaSinPlan(int claveEmpleado, const DateTime& checada) {
  EscribeBitacora(BitacoraStamp() + "|Lectura de Registros Manual|Sin Plan de Asistencia| Empleado: " +
                  std::to_string(claveEmpleado) + " Fecha: " + checada.Format("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace

// The shifts whose day on that date the read found or this punch created. This registration holds the
// employee's turn and deletes no day, so they still have it when the planned days are completed.
std::vector<int> CalculaAsistencia::HorariosConDia(int claveEmpleado, const std::vector<FilaDia>& filas,
                                                   const DateTime& fecha) const {
  std::vector<int> horarios;
  for (const FilaDia& f : filas)
    if (f.EsDia() && f.Fecha == fecha) horarios.push_back(f.ClaveHorario);
  for (const DiaCreado& d : creados_)
    if (d.ClaveEmpleado == claveEmpleado && d.Fecha == fecha) horarios.push_back(d.ClaveHorario);
  return horarios;
}

void CalculaAsistencia::AnotaDiaCreado(int claveEmpleado, int claveHorario, const DateTime& fecha) {
  if (registros_ > 0) creados_.push_back({claveEmpleado, claveHorario, fecha.DatePart()});
}

CalculaAsistencia::CalculaAsistencia(soci::session& sql, std::unique_ptr<DeteccionHorario> deteccion)
    : sql_(sql), deteccion_(deteccion ? std::move(deteccion) : DeteccionEstandar()), sentencias_(sql) {}

CalculaAsistencia::~CalculaAsistencia() = default;

Sentencia& CalculaAsistencia::Prepara(const std::string& texto, const std::vector<Dato>& parametros,
                                      const std::vector<Dato>& columnas) {
  return sentencias_.Prepara(texto, parametros, columnas);
}

void CalculaAsistencia::EnTransaccion(const std::function<void()>& f) {
  if (enTransaccion_) {
    f();
    return;
  }
  if (lote_) {
    EnPuntoDelLote(f);
    return;
  }
  enTransaccion_ = true;
  try {
    sql_.begin();
    f();
    sql_.commit();
    enTransaccion_ = false;
  } catch (...) {
    enTransaccion_ = false;
    try {
      sql_.rollback();
    } catch (const std::exception&) {
      // The connection is gone; the server drops the transaction with it.
    }
    throw;
  }
}

void CalculaAsistencia::OperacionPropia(const std::string& etiquetaDb, const std::string& etiquetaOtro,
                                        const std::function<void()>& f) {
  const bool unida = enTransaccion_;
  try {
    EnTransaccion([&] { Escribe(etiquetaDb, etiquetaOtro, f); });
  } catch (const FalloRegistrado&) {
    // Logged; the transaction was rolled back. Inside a caller's transaction the caller rolls back.
    if (unida) throw;
  }
}

bool CalculaAsistencia::RegistraChecada(int claveEmpleado, const TRecordTerminal& terminal, const DateTime& checada,
                                        int origen) {
  if (enTransaccion_) {
    // What this registration stores goes unnoted: the run asks the database again for the employee.
    if (lote_) lote_->Tomados().Suelta(claveEmpleado);
    return Registra(claveEmpleado, terminal, checada, origen);
  }
  bool guardada = false;
  const bool registrada = EnTurnoDelEmpleado(claveEmpleado, [&] {
    guardada = RegistraSabiendo(BuscaChecada(claveEmpleado, checada), claveEmpleado, terminal, checada, origen);
  });
  return registrada && guardada;
}

ResultadoRegistro CalculaAsistencia::RegistraChecadaNueva(int claveEmpleado, const TRecordTerminal& terminal,
                                                          const DateTime& checada, int origen) {
  bool nueva = false, guardada = false;
  const bool registrada = EnTurnoDelEmpleado(claveEmpleado, [&] {
    const std::optional<bool> antes = BuscaChecada(claveEmpleado, checada);
    nueva = antes ? !*antes : !ExisteChecada(claveEmpleado, checada);
    if (nueva) guardada = RegistraSabiendo(false, claveEmpleado, terminal, checada, origen);
  });
  if (!registrada) return ResultadoRegistro::Fallida;
  if (!nueva) return ResultadoRegistro::YaGuardada;
  return guardada ? ResultadoRegistro::Nueva : ResultadoRegistro::NoGuardada;
}

// In a run the employee's lock lasts to the run's commit: its first punch there takes it and looks, a later
// one is answered from the stored minutes read once around it. A run doesn't know its dates beforehand; its
// punches mostly come employee by employee in time order, so the read reaches from the day before to a week
// after (a weekend between two worked days costs no second read).
std::optional<bool> CalculaAsistencia::BuscaChecada(int claveEmpleado, const DateTime& checada) {
  if (!lote_) return BloqueaEmpleadoYBuscaChecada(sentencias_, claveEmpleado, InicioDelMinuto(checada));
  const DateTime fecha = checada.DatePart();
  return lote_->Tomados().BuscaChecada(sentencias_, claveEmpleado, checada, fecha.AddDays(-1),
                                       fecha.AddDays(kDiasLeidosDespues + 1).AddMinutes(-1));
}

void CalculaAsistencia::TomaEmpleados(const std::vector<int>& claves) {
  if (lote_ && !enTransaccion_) lote_->TomaAlInicio(claves);
}

std::optional<bool> CalculaAsistencia::MinutoDelLote(int claveEmpleado, const DateTime& checada) {
  if (!lote_) return std::nullopt;
  return lote_->Tomados().MinutoGuardado(claveEmpleado, checada);
}

bool CalculaAsistencia::RegistraSabiendo(std::optional<bool> guardada, int claveEmpleado,
                                         const TRecordTerminal& terminal, const DateTime& checada, int origen) {
  // An automatic exit is registered inside its punch: the punch's minute comes back once the exit is done.
  struct Devuelve {
    std::optional<MinutoConocido>& dato;
    const std::optional<MinutoConocido> antes;
    ~Devuelve() { dato = antes; }
  } devuelve{minuto_, minuto_};
  minuto_.reset();
  if (guardada) minuto_ = MinutoConocido{claveEmpleado, InicioDelMinuto(checada), *guardada};
  const bool guarda = Registra(claveEmpleado, terminal, checada, origen);
  if (lote_ && minuto_ && minuto_->Guardada) lote_->Tomados().Anota(claveEmpleado, checada);
  return guarda;
}

bool CalculaAsistencia::EnTurnoDelEmpleado(int claveEmpleado, const std::function<void()>& f) {
  const auto enSuPunto = [&] {
    try {
      f();
    } catch (...) {
      // Undone to its savepoint, the punch may have taken the employee's lock back with it.
      if (lote_) lote_->Tomados().Suelta(claveEmpleado);
      throw;
    }
  };
  try {
    RepiteEnConflicto([&] {
      if (lote_ && !enTransaccion_) lote_->EnOrden(claveEmpleado);
      EnTransaccion(enSuPunto);
    });
    return true;
  } catch (const FalloRegistrado&) {
    // Logged by the operation that failed; nothing of this punch was kept.
  } catch (const FalloDeteccion&) {
    throw;
  } catch (const FalloConfirmacion&) {
    throw;  // logged; the run lost punches and must stop being acknowledged
  } catch (const std::exception& e) {
    AnotaFallo("|Registro Asistencia|Error al registrar la checada|Error: |", e.what());
  }
  return false;
}

void CalculaAsistencia::Detecta(int claveEmpleado, const DateTime& checada) {
  if (deteccion_->PropagaFallos()) {
    try {
      deteccion_->Detecta(*this, claveEmpleado, checada);
    } catch (const FalloRegistrado&) {
      throw;
    } catch (const std::exception& e) {
      throw FalloDeteccion(e.what());
    }
    return;
  }
  Lee("|Error en la detección automática|Error: |", "|Error en la detección automática|Error: |", 0, [&] {
    deteccion_->Detecta(*this, claveEmpleado, checada);
    return 0;
  });
}

std::vector<FilaDia> CalculaAsistencia::LeeDias(int claveEmpleado, const DateTime& checada) {
  const DateTime fecha = checada.DatePart();
  return LeeDiasDelEmpleado(sentencias_, claveEmpleado, fecha.AddDays(-1), fecha.AddDays(1));
}

bool CalculaAsistencia::Registra(int claveEmpleado, const TRecordTerminal& terminal, const DateTime& checada,
                                 int origen) {
  struct Alcance {
    CalculaAsistencia& m;
    explicit Alcance(CalculaAsistencia& motor) : m(motor) {
      if (m.registros_++ == 0) m.creados_.clear();
    }
    ~Alcance() {
      if (--m.registros_ == 0) m.creados_.clear();
    }
  } alcance{*this};
  // The roads refuse such a punch with its line; this stops one that came another way.
  if (FueraDelCalendario(checada)) {
    AnotaFueraDelCalendario(claveEmpleado, checada);
    return false;
  }
  calendario_.Cubre(sentencias_, checada);
  Detecta(claveEmpleado, checada);
  if (claveEmpleado == 0) return false;
  const std::vector<FilaDia> filas = LeeDias(claveEmpleado, checada);
  if (filas.empty()) {
    AnotaSinPlan(claveEmpleado, checada);
    return false;
  }
  Contexto c{claveEmpleado, terminal, checada, origen, filas.front().TiempoExtra, filas.front().Retardos, filas};
  bool colocada = false;
  int tipoUltimo = tipo_horario::kSinHorario;
  THorario ultimo;
  for (std::size_t i = 0; i < filas.size() && !colocada; ++i) {
    const FilaDia& fila = filas[i];
    ultimo = fila.Horario(claveEmpleado);
    tipoUltimo = fila.TipoDia;
    if (fila.TipoDia == tipo_horario::kNormal) {
      colocada = ColocaNormal(c, fila);
    } else if (tipo_horario::EsAbierto(fila.TipoDia)) {
      const Abierto r = static_cast<Abierto>(ColocaAbierto(c, fila, static_cast<int>(i) + 1));
      if (r == Abierto::Colocada) colocada = true;
      if (r == Abierto::Corta) {
        tipoUltimo = tipo_horario::kNormal;
        break;
      }
    }
  }
  if (!colocada) {
    // A date whose rows are of no kind that takes a punch keeps it only as not valid, when asked to.
    colocada = tipoUltimo == tipo_horario::kNormal || tipo_horario::EsAbierto(tipoUltimo) || guardaSinHorario_;
    if (tipoUltimo == tipo_horario::kNormal)
      UpdateAsistencia(claveEmpleado, checada, tipo_checada::kNoValida, 0, ultimo, terminal, c.TiempoExtra, false,
                       false);
    else if (tipo_horario::EsAbierto(tipoUltimo))
      InsertAbierto(claveEmpleado, checada, ultimo, tipoUltimo, terminal);
    else if (guardaSinHorario_) {
      AnotaSinPlan(claveEmpleado, checada);
      NoValida(claveEmpleado, checada, terminal);
    }
  }
  InsertHorario(claveEmpleado, ultimo.ClavePlan, checada, HorariosConDia(claveEmpleado, filas, checada.DatePart()));
  return colocada;
}

void CalculaAsistencia::RegistraSalidaAutomatica(Contexto& c, const DateTime& salida) {
  AnidaSalidaAutomatica(anidadas_, salida);
  try {
    RegistraSabiendo(MinutoDelLote(c.ClaveEmpleado, salida), c.ClaveEmpleado, c.Terminal, salida, c.Origen);
  } catch (...) {
    --anidadas_;
    throw;
  }
  --anidadas_;
}

bool CalculaAsistencia::ColocaNormal(Contexto& c, const FilaDia& fila) {
  THorario h = fila.Horario(c.ClaveEmpleado);
  fila.PlaneaTurnoNormal(h);
  const DateTime& p = c.Checada;
  const auto coloca = [&](int slot, const DateTime& planeada) {
    // A day the read found is the day of that slot, and the days read often tell which day holds the
    // slot's planned time: asking again for either would cost a statement a punch.
    const auto conocido = fila.EsDia() ? std::optional<int>(fila.NumAsistencia)
                                       : DiaConocidoDeLaRanura(c.Filas, slot, planeada);
    const int dia = conocido ? *conocido : ExisteDia(c.ClaveEmpleado, slot, planeada);
    if (!fila.EsDia() && dia == 0) InsertAsistencia(c.ClaveEmpleado, h, slot, p);
    if (slot == tipo_checada::kEntrada && fila.SalidaAutomatica == 1 &&
        !SalidaAutomaticaEnElMinutoDeLaEntrada(p, h.Salida))
      RegistraSalidaAutomatica(c, h.Salida);
    UpdateAsistencia(c.ClaveEmpleado, p, slot, dia > 0 ? dia : fila.NumAsistencia, h, c.Terminal, c.TiempoExtra,
                     fila.Festivo(), fila.Vacaciones());
  };

  if (h.StatusEntrada == kStatusVacio && ValidaChecada(h.EntradaAntes, h.EntradaDespues, p, h.Entrada)) {
    coloca(tipo_checada::kEntrada, h.Entrada);
    AplicaRetardos(c.ClaveEmpleado, c.Retardos, p);
    return true;
  }
  if (EmpiezaComidaAbierta(h, p, MinutosEnteros(h.Entrada, p))) {
    h.EntradaComida = p;
    h.SalidaComida = p.AddMinutes(h.MinutosParaComida);
    UpdateHorarioDeComidaAbierto(fila.NumAsistencia, h.EntradaComida, h.SalidaComida);
  }
  if (h.StatusEntradaComida == kStatusVacio &&
      ValidaChecada(h.EntradaComidaAntes, h.EntradaComidaDespues, p, h.EntradaComida)) {
    coloca(tipo_checada::kEntradaComida, h.EntradaComida);
    return true;
  }
  if (h.StatusSalidaComida == kStatusVacio &&
      ValidaChecada(h.SalidaComidaAntes, h.SalidaComidaDespues, p, h.SalidaComida)) {
    coloca(tipo_checada::kSalidaComida, h.SalidaComida);
    return true;
  }
  if (h.StatusSalida == kStatusVacio && ValidaChecada(h.SalidaAntes, h.SalidaDespues, p, h.Salida)) {
    coloca(tipo_checada::kSalida, h.Salida);
    return true;
  }
  return false;
}

int CalculaAsistencia::ColocaAbierto(Contexto& c, const FilaDia& fila, int numeroFila) {
  const DateTime& p = c.Checada;
  const bool entrada = fila.StatusEntrada == kStatusRegistrado;
  const bool salida = fila.StatusSalida == kStatusRegistrado;
  const bool mismaFecha = fila.Fecha == p.DatePart();
  if (ValidaDiaSiguiente(c.ClaveEmpleado, p)) return static_cast<int>(Abierto::Siguiente);
  if (numeroFila == 3 && fila.Fecha > p.DatePart()) return static_cast<int>(Abierto::Corta);
  const auto cierra = [&] {
    UpdateAbierto(c.ClaveEmpleado, fila.NumAsistencia, p, tipo_checada::kSalida, fila.RegistroEntrada, fila.TipoDia,
                  fila.TipoFestivo, c.TiempoExtra, c.Terminal);
    return static_cast<int>(Abierto::Colocada);
  };
  if (fila.HorarioNocturno == 1 && fila.TipoDia == tipo_horario::kAbierto && entrada && !salida &&
      CierraTurnoNocturno(fila.RegistroEntrada, p, fila.AbiertoNocturnoDespues, fila.AbiertoNocturnoAntes))
    return cierra();
  if (!entrada && !salida && fila.EsDia() && mismaFecha) {
    UpdateAbierto(c.ClaveEmpleado, fila.NumAsistencia, p, tipo_checada::kEntrada, fila.RegistroEntrada,
                  fila.TipoDia, fila.TipoFestivo, c.TiempoExtra, c.Terminal);
    return static_cast<int>(Abierto::Colocada);
  }
  if (entrada && !salida && !CumpleEstanciaMinima(fila.RegistroEntrada, p, fila.EstanciaMinima)) {
    NoValida(c.ClaveEmpleado, p, c.Terminal);
    return static_cast<int>(Abierto::Colocada);
  }
  if (mismaFecha) {
    if (entrada && salida && HayDiaPosteriorEnSuFecha(c.Filas, fila)) return static_cast<int>(Abierto::Siguiente);
    if (entrada == salida) {
      InsertAbierto(c.ClaveEmpleado, p, fila.Horario(c.ClaveEmpleado), fila.TipoDia, c.Terminal);
      return static_cast<int>(Abierto::Colocada);
    }
    if (entrada) return cierra();
  }
  return static_cast<int>(Abierto::Siguiente);
}

}  // namespace marvek

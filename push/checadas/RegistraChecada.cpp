// Registering one punch: the first day row that can take it decides whether
// it is the entry, a lunch punch or the exit of a normal day, or the entry or
// exit of an open, control or rest day.
#include <soci/soci.h>

#include "Clock.h"
#include "ConsultasDia.h"
#include "DiaDeLaRanura.h"
#include "EscribeDia.h"
#include "FilaDia.h"
#include "ReglasAbierto.h"
#include "SentenciasPreparadas.h"
#include "checadas/Calculo.h"
#include "checadas/Reglas.h"
#include "data/Sanciones.h"

namespace marvek::push {
namespace {

struct Punch {
  int clave;
  DateTime checada;
  const std::string& temperatura;
  const RecordTerminal& rt;
  int origen;
};

// The values every row copies into the working schedule.
void CopiaDelRenglon(const FilaDia& row, THorario& ho) {
  ho.StatusEntrada = row.StatusEntrada;
  ho.StatusSalida = row.StatusSalida;
  ho.StatusEntradaComida = row.StatusEntradaComida;
  ho.StatusSalidaComida = row.StatusSalidaComida;
  ho.HorarioDeComidaAbierto = row.HorarioDeComidaAbierto;
  ho.HorarioDeComidaAbiertoHora = row.HorarioDeComidaAbiertoHora;
  ho.HorarioDeComidaAbiertoMinutos = row.HorarioDeComidaAbiertoMinutos;
  ho.ClaveHorario = row.ClaveHorario;
  ho.ClaveCalendario = row.ClaveCalendario;
  ho.ClavePlan = row.ClavePlan;
  if (row.EsDia()) {
    ho.RegistroEntrada = row.RegistroEntrada;
    ho.RegistroSalida = row.RegistroSalida;
    ho.RegistroEntradaComida = row.RegistroEntradaComida;
    ho.RegistroSalidaComida = row.RegistroSalidaComida;
  }
}

class Registro {
public:
  Registro(SentenciasPreparadas& s, DatosDelLote& lote, const Punch& p) : s_(s), lote_(lote), p_(p) {}

  // True when the punch was stored.
  bool Run() {
    DeteccionAutomatica(s_, lote_, p_.clave, p_.checada);
    // The push server reads the punch's day and the day before; the desktop engine the day after too.
    const DateTime day = p_.checada.DatePart();
    rows_ = LeeDiasDelEmpleado(s_, p_.clave, day.AddDays(-1), day);
    const std::vector<FilaDia>& rows = rows_;
    // Without the calendar days there is nothing to place the punch in.
    if (rows.empty()) return false;
    te_ = rows.front().TiempoExtra;
    re_ = rows.front().Retardos;
    const DateTime now = Now();
    ho_.Entrada = ho_.Salida = ho_.EntradaComida = ho_.SalidaComida = now;
    ho_.RegistroEntrada = ho_.RegistroSalida = ho_.RegistroEntradaComida = ho_.RegistroSalidaComida = now;
    bool placed = false;
    for (const FilaDia& row : rows) {
      CopiaDelRenglon(row, ho_);
      placed = row.TipoDia == kDiaNormal ? DiaNormal(row) : OtroDia(row);
      if (placed) break;
    }
    if (!placed) placed = SinLugar(rows.back());
    InsertHorario(s_, lote_, p_.clave, ho_.ClavePlan, p_.checada, HorariosConDia(day));
    return placed;
  }

private:
  void Actualiza(const FilaDia& row, int slot, int numAsistencia) {
    UpdateAsistencia(s_, lote_, p_.clave, p_.checada, p_.temperatura, row.Festivo() || row.Vacaciones(), slot, te_,
                     p_.rt, numAsistencia, ho_);
  }

  // Creates the day row when the day has none; the number of the row the slot goes to.
  int DiaDeLaRanura(const FilaDia& row, const DateTime& planeada, int slot) {
    const std::optional<int> conocido = DiaConocidoDeLaRanura(rows_, slot, planeada);
    const int n = conocido ? *conocido : DiaConHoraPlaneada(s_, p_.clave, slot, planeada);
    if (!row.EsDia() && n == 0) {
      InsertaDiaConRanura(s_, p_.clave, ho_, slot, p_.checada);
      creados_.emplace_back(ho_.ClaveHorario, ho_.Entrada.DatePart());
    }
    return n;
  }

  // The day row the slot goes to, created when missing, and the punch in it: their writes go together.
  void ColocaEnLaRanura(const FilaDia& row, const DateTime& planeada, int slot) {
    s_.JuntaEscrituras([&] {
      const int n = DiaDeLaRanura(row, planeada, slot);
      Actualiza(row, slot, NumeroDelDia(row, n));
    });
  }

  // The schedules with a day row of the employee on the date: those read and
  // those this registration created (day rows are never removed by it).
  std::vector<int> HorariosConDia(const DateTime& day) const {
    std::vector<int> horarios;
    for (const FilaDia& r : rows_)
      if (r.EsDia() && r.ClaveHorario != 0 && r.Fecha.DatePart() == day) horarios.push_back(r.ClaveHorario);
    for (const auto& [horario, fecha] : creados_)
      if (horario != 0 && fecha == day) horarios.push_back(horario);
    return horarios;
  }

  int NumeroDelDia(const FilaDia& row, int n) const { return n > 0 ? n : row.NumAsistencia; }

  void PlaneaDiaNormal(const FilaDia& row) {
    row.PlaneaTurnoNormal(ho_);
    ho_.TipoInt = kDiaNormal;
    ho_.Tolerancia = row.Tolerancia;
    ho_.EntradaAntes = row.EntradaAntes;
    ho_.EntradaDespues = row.EntradaDespues;
    ho_.SalidaAntes = row.SalidaAntes;
    ho_.SalidaDespues = row.SalidaDespues;
    ho_.EntradaComidaAntes = row.EntradaComidaAntes;
    ho_.EntradaComidaDespues = row.EntradaComidaDespues;
    ho_.SalidaComidaAntes = row.SalidaComidaAntes;
    ho_.SalidaComidaDespues = row.SalidaComidaDespues;
    ho_.MinutosPorTrabajar = row.MinutosPorTrabajar;
    ho_.MinutosParaComida = row.MinutosParaComida;
  }

  bool DiaNormal(const FilaDia& row) {
    PlaneaDiaNormal(row);
    if (ho_.StatusEntrada == kStatusVacio &&
        ValidaChecada(ho_.EntradaAntes, ho_.EntradaDespues, p_.checada, ho_.Entrada)) {
      if (row.SalidaAutomatica == 1 && !SalidaAutomaticaEnElMinutoDeLaEntrada(p_.checada, ho_.Salida)) {
        const int n = DiaDeLaRanura(row, ho_.Entrada, tcEntrada);
        // The automatic exit is a registration of its own, which might store a punch in this punch's minute.
        lote_.OlvidaMinuto();
        const DatosDelLote::SalidaAutomatica anidada(lote_, ho_.Salida);
        RegistraChecada(s_, lote_, p_.clave, ho_.Salida, tcSalida, p_.temperatura, p_.rt, p_.origen);
        Actualiza(row, tcEntrada, NumeroDelDia(row, n));
      } else {
        ColocaEnLaRanura(row, ho_.Entrada, tcEntrada);
      }
      SancionaRetardos(s_, p_.clave, p_.checada, re_);
      return true;
    }
    ComidaAbierta(row);
    struct Slot {
      char status;
      DateTime planeada;
      int antes, despues, tipo;
    };
    const Slot slots[] = {
        {ho_.StatusEntradaComida, ho_.EntradaComida, ho_.EntradaComidaAntes, ho_.EntradaComidaDespues,
         tcEntradaComida},
        {ho_.StatusSalidaComida, ho_.SalidaComida, ho_.SalidaComidaAntes, ho_.SalidaComidaDespues, tcSalidaComida},
        {ho_.StatusSalida, ho_.Salida, ho_.SalidaAntes, ho_.SalidaDespues, tcSalida},
    };
    for (const Slot& slot : slots) {
      if (slot.status != kStatusVacio || !ValidaChecada(slot.antes, slot.despues, p_.checada, slot.planeada))
        continue;
      ColocaEnLaRanura(row, slot.planeada, slot.tipo);
      return true;
    }
    return false;
  }

  // An open lunch starts at the punch once the set time after the entry has passed.
  void ComidaAbierta(const FilaDia& row) {
    // The push server counts the minutes from the entry with their sign (MinutesBetween).
    if (!EmpiezaComidaAbierta(ho_, p_.checada, MinutesBetween(ho_.Entrada, p_.checada))) return;
    ho_.EntradaComida = p_.checada;
    ho_.SalidaComida = p_.checada.AddMinutes(ho_.MinutosParaComida);
    EscribeComidaAbierta(s_, row.NumAsistencia, ho_.EntradaComida, ho_.SalidaComida);
  }

  void Abierto(const FilaDia& row, int tipo, int tipoDia) {
    UpdateAbierto(s_, lote_, p_.clave, row.NumAsistencia, p_.checada, tipo, p_.temperatura, p_.rt, te_,
                  row.TipoFestivo, tipoDia, ho_.RegistroEntrada);
  }

  // What an open, control or rest day row does with the punch; nothing when it leaves it to the next row.
  enum class EnOtroDia { Nada, CierraNocturno, EntradaDelDia, NoValida, NuevoAbierto, Salida };

  EnOtroDia QueHaceOtroDia(const FilaDia& row) const {
    const bool entrada = ho_.StatusEntrada == kStatusRegistrado, salida = ho_.StatusSalida == kStatusRegistrado;
    if (row.HorarioNocturno == 1 && row.TipoDia == kDiaAbierto && entrada && !salida &&
        CierraNocturnoPush(ho_.RegistroEntrada, p_.checada, row.AbiertoNocturnoDespues, row.AbiertoNocturnoAntes))
      return EnOtroDia::CierraNocturno;
    const bool sameDay = row.Fecha.DatePart() == p_.checada.DatePart();
    if (!entrada && !salida && row.EsDia() && sameDay) return EnOtroDia::EntradaDelDia;
    if (entrada && !salida && !CumpleEstanciaMinima(ho_.RegistroEntrada, p_.checada, row.EstanciaMinima))
      return EnOtroDia::NoValida;
    if (!sameDay) return EnOtroDia::Nada;
    if (entrada && salida && HayDiaPosteriorEnSuFecha(rows_, row)) return EnOtroDia::Nada;
    if (entrada == salida) return EnOtroDia::NuevoAbierto;
    return entrada ? EnOtroDia::Salida : EnOtroDia::Nada;
  }

  bool OtroDia(const FilaDia& row) {
    const EnOtroDia accion = QueHaceOtroDia(row);
    // A valid entry of the punch's own normal shift is left to that day; asked only when this row would take it.
    if (accion == EnOtroDia::Nada || ValidaDiaSiguiente(s_, p_.clave, p_.checada)) return false;
    if (accion != EnOtroDia::CierraNocturno) ho_.ClaveHorario = row.ClaveHorario;
    switch (accion) {
      case EnOtroDia::CierraNocturno: Abierto(row, tcSalida, kDiaAbierto); break;
      case EnOtroDia::EntradaDelDia: Abierto(row, tcEntrada, row.TipoDia); break;
      case EnOtroDia::NoValida: NoValida(s_, lote_, p_.clave, p_.checada, p_.temperatura, p_.rt); break;
      case EnOtroDia::NuevoAbierto:
        InsertAbierto(s_, lote_, p_.clave, p_.checada, p_.temperatura, p_.rt, row.TipoDia, ho_);
        break;
      case EnOtroDia::Salida: Abierto(row, tcSalida, row.TipoDia); break;
      case EnOtroDia::Nada: break;
    }
    return true;
  }

  // Whether the punch was stored all the same.
  bool SinLugar(const FilaDia& last) {
    if (last.TipoDia == kDiaNormal) {
      Actualiza(last, tcNoValida, last.NumAsistencia);
    } else if (last.TipoDia != kSinHorario) {
      InsertAbierto(s_, lote_, p_.clave, p_.checada, p_.temperatura, p_.rt, last.TipoDia, ho_);
    } else {
      return false;
    }
    return true;
  }

  SentenciasPreparadas& s_;
  DatosDelLote& lote_;
  const Punch& p_;
  std::vector<FilaDia> rows_;
  std::vector<std::pair<int, DateTime>> creados_;  // schedule and date of each day row created
  TiempoExtra te_;
  Retardos re_;
  THorario ho_;
};

}  // namespace

bool ValidaDiaSiguiente(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada) {
  // The push server asks about the shift of the punch's own date; the desktop engine about the next date's.
  return EsEntradaDelTurnoNormal(s, claveEmpleado, checada, checada);
}

bool RegistraChecada(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
                     int /*tipoChecada*/, const std::string& temperatura, const RecordTerminal& rt, int origen) {
  const Punch punch{claveEmpleado, checada, temperatura, rt, origen};
  return Registro(s, lote, punch).Run();
}

}  // namespace marvek::push

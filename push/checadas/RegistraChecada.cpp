// Registering one punch: the first day row that can take it decides whether
// it is the entry, a lunch punch or the exit of a normal day, or the entry or
// exit of an open, control or rest day.
#include <soci/soci.h>

#include "Clock.h"
#include "ReglasAbierto.h"
#include "Text.h"
#include "checadas/Calculo.h"
#include "checadas/Reglas.h"
#include "data/DiaAsistencia.h"
#include "data/RegistroDia.h"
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
void CopiaDelRenglon(const RegAsistencia& row, Horario& ho) {
  ho.statusEntrada = Trim(row.statusEntrada);
  ho.statusSalida = Trim(row.statusSalida);
  ho.statusEntradaComida = Trim(row.statusEntradaComida);
  ho.statusSalidaComida = Trim(row.statusSalidaComida);
  ho.horarioDeComidaAbierto = row.horarioDeComidaAbierto;
  ho.horarioDeComidaAbiertoHora = row.horarioDeComidaAbiertoHora;
  ho.horarioDeComidaAbiertoMinutos = row.horarioDeComidaAbiertoMinutos;
  ho.claveHorario = row.claveHorario;
  ho.claveCalendario = row.claveCalendario;
  ho.clavePlan = row.clavePlan;
  if (row.numAsistencia > 0) {
    ho.registroEntrada = row.registroEntrada;
    ho.registroSalida = row.registroSalida;
    ho.registroEntradaComida = row.registroEntradaComida;
    ho.registroSalidaComida = row.registroSalidaComida;
  }
}

void PlaneaDiaNormal(const RegAsistencia& row, Horario& ho) {
  if (row.numAsistencia > 0) {
    ho.entrada = row.entrada;
    ho.entradaComida = row.entradaComida;
    ho.salidaComida = row.salidaComida;
    ho.salida = row.entrada.AddMinutes(row.minutosPorTrabajar);
  } else {
    PlaneaTurno(row.fecha, row.planEntrada, row.planSalida, row.planEntradaComida, row.planSalidaComida, ho);
  }
  ho.tipo = kDiaNormal;
  ho.tolerancia = row.tolerancia;
  ho.ventanas = row.ventanas;
  ho.minutosPorTrabajar = row.minutosPorTrabajar;
  ho.minutosParaComida = row.minutosParaComida;
}

class Registro {
public:
  Registro(SentenciasPreparadas& s, DatosDelLote& lote, const Punch& p) : s_(s), lote_(lote), p_(p) {}

  void Run() {
    DeteccionAutomatica(s_, lote_, p_.clave, p_.checada);
    const DateTime day = p_.checada.DatePart();
    const std::vector<RegAsistencia> rows =
        GetRegAsistencia(s_, p_.clave, day.AddDays(-1), day.AddSeconds(23 * 3600 + 59 * 60 + 59));
    // Without the calendar days there is nothing to place the punch in.
    if (rows.empty()) return;
    te_ = rows.front().tiempoExtra;
    re_ = rows.front().retardos;
    const DateTime now = Now();
    ho_.entrada = ho_.salida = ho_.entradaComida = ho_.salidaComida = now;
    ho_.registroEntrada = ho_.registroSalida = ho_.registroEntradaComida = ho_.registroSalidaComida = now;
    bool placed = false;
    for (const RegAsistencia& row : rows) {
      CopiaDelRenglon(row, ho_);
      placed = row.tipoDia == kDiaNormal ? DiaNormal(row) : OtroDia(row);
      if (placed) break;
    }
    if (!placed) SinLugar(rows.back());
    InsertHorario(s_, lote_, p_.clave, ho_.clavePlan, p_.checada);
  }

private:
  void Actualiza(const RegAsistencia& row, int slot, int numAsistencia) {
    UpdateAsistencia(s_, lote_, p_.clave, p_.checada, p_.temperatura, row.tipoFestivo != -1,
                     row.claveIncidencia == kIncidenciaVacaciones, slot, te_, p_.rt, numAsistencia, ho_);
  }

  // Creates the day row when the day has none; the number of the row the slot goes to.
  int DiaDeLaRanura(const RegAsistencia& row, const DateTime& planeada, int slot) {
    const int n = ExisteDia(s_, p_.clave, planeada, slot);
    if (row.numAsistencia == 0 && n == 0) InsertAsistencia(s_, p_.clave, p_.checada, ho_, slot);
    return n;
  }

  int NumeroDelDia(const RegAsistencia& row, int n) const { return n > 0 ? n : row.numAsistencia; }

  bool DiaNormal(const RegAsistencia& row) {
    PlaneaDiaNormal(row, ho_);
    const Ventanas& v = ho_.ventanas;
    if (ho_.statusEntrada == "N" && ValidaChecada(v.entradaAntes, v.entradaDespues, p_.checada, ho_.entrada)) {
      const int n = DiaDeLaRanura(row, ho_.entrada, tcEntrada);
      if (row.salidaAutomatica == 1 && !SalidaAutomaticaEnElMinutoDeLaEntrada(p_.checada, ho_.salida)) {
        // The automatic exit is a registration of its own, which might store a punch in this punch's minute.
        lote_.OlvidaMinuto();
        const DatosDelLote::SalidaAutomatica anidada(lote_, ho_.salida);
        RegistraChecada(s_, lote_, p_.clave, ho_.salida, tcSalida, p_.temperatura, p_.rt, p_.origen);
      }
      Actualiza(row, tcEntrada, NumeroDelDia(row, n));
      SancionaRetardos(s_, p_.clave, p_.checada, re_);
      return true;
    }
    ComidaAbierta(row);
    struct Slot {
      const std::string& status;
      DateTime planeada;
      int antes, despues, tipo;
    };
    const Slot slots[] = {
        {ho_.statusEntradaComida, ho_.entradaComida, v.entradaComidaAntes, v.entradaComidaDespues, tcEntradaComida},
        {ho_.statusSalidaComida, ho_.salidaComida, v.salidaComidaAntes, v.salidaComidaDespues, tcSalidaComida},
        {ho_.statusSalida, ho_.salida, v.salidaAntes, v.salidaDespues, tcSalida},
    };
    for (const Slot& slot : slots) {
      if (slot.status != "N" || !ValidaChecada(slot.antes, slot.despues, p_.checada, slot.planeada)) continue;
      const int n = DiaDeLaRanura(row, slot.planeada, slot.tipo);
      Actualiza(row, slot.tipo, NumeroDelDia(row, n));
      return true;
    }
    return false;
  }

  // An open lunch starts at the punch once the set time after the entry has passed.
  void ComidaAbierta(const RegAsistencia& row) {
    if (ho_.horarioDeComidaAbierto != 1 || ho_.statusEntrada != "S" || ho_.statusSalida != "N" ||
        ho_.statusEntradaComida != "N")
      return;
    const int desde = ho_.horarioDeComidaAbiertoHora * 60 + ho_.horarioDeComidaAbiertoMinutos;
    const DateTime limite = ho_.salida.AddMinutes(-(ho_.minutosParaComida + ho_.ventanas.entradaComidaAntes));
    if (MinutesBetween(ho_.entrada, p_.checada) <= desde || !(p_.checada < limite)) return;
    ho_.entradaComida = p_.checada;
    ho_.salidaComida = p_.checada.AddMinutes(ho_.minutosParaComida);
    UpdateHorarioDeComidaAbierto(s_, row.numAsistencia, ho_.entradaComida, ho_.salidaComida);
  }

  bool SalidaNocturna(const RegAsistencia& row) const {
    if (row.horarioNocturno != 1 || row.tipoDia != kDiaAbierto || ho_.statusEntrada != "S" ||
        ho_.statusSalida != "N")
      return false;
    const DateTime& entrada = ho_.registroEntrada;
    const DateTime& punch = p_.checada;
    return punch.DayOfYear() > entrada.DayOfYear() ||
           (punch.Year() > entrada.Year() && entrada.Hour() >= row.abiertoNocturnoDespues &&
            punch.Hour() <= row.abiertoNocturnoAntes);
  }

  void Abierto(const RegAsistencia& row, int tipo, int tipoDia) {
    UpdateAbierto(s_, lote_, p_.clave, row.numAsistencia, p_.checada, tipo, p_.temperatura, p_.rt, te_,
                  row.tipoFestivo, tipoDia, ho_.registroEntrada);
  }

  bool OtroDia(const RegAsistencia& row) {
    if (ValidaDiaSiguiente(s_, p_.clave, p_.checada)) return false;
    if (SalidaNocturna(row)) {
      Abierto(row, tcSalida, kDiaAbierto);
      return true;
    }
    ho_.claveHorario = row.claveHorario;
    const bool sameDay = row.fecha.DatePart() == p_.checada.DatePart();
    const bool entrada = ho_.statusEntrada == "S", salida = ho_.statusSalida == "S";
    if (!entrada && !salida && row.numAsistencia > 0 && sameDay) {
      Abierto(row, tcEntrada, row.tipoDia);
      return true;
    }
    if (entrada && !salida && !CumpleEstanciaMinima(ho_.registroEntrada, p_.checada, row.estanciaMinima)) {
      NoValida(s_, lote_, p_.clave, p_.checada, p_.temperatura, p_.rt);
      return true;
    }
    if (!sameDay) return false;
    if (entrada == salida) {
      InsertAbierto(s_, lote_, p_.clave, p_.checada, tcEntrada, p_.temperatura, p_.rt, row.tipoDia, ho_);
    } else if (entrada) {
      Abierto(row, tcSalida, row.tipoDia);
    } else {
      return false;
    }
    return true;
  }

  void SinLugar(const RegAsistencia& last) {
    if (last.tipoDia == kDiaNormal) {
      Actualiza(last, tcNoValida, last.numAsistencia);
    } else if (last.tipoDia != kSinHorario) {
      InsertAbierto(s_, lote_, p_.clave, p_.checada, tcEntrada, p_.temperatura, p_.rt, last.tipoDia, ho_);
    }
  }

  SentenciasPreparadas& s_;
  DatosDelLote& lote_;
  const Punch& p_;
  TiempoExtra te_;
  Retardos re_;
  Horario ho_;
};

}  // namespace

bool ValidaDiaSiguiente(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada) {
  const std::vector<DiaSiguiente> rows = GetDiaSiguiente(s, claveEmpleado, checada);
  if (rows.empty()) return false;
  const DiaSiguiente& first = rows.front();
  if (first.tipoDia != kDiaNormal) return false;
  const DateTime entrada = first.numAsistencia > 0 ? first.entrada : EnElDia(checada, first.planEntrada);
  return ValidaChecada(first.entradaAntes, first.entradaDespues, checada, entrada);
}

void RegistraChecada(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
                     int /*tipoChecada*/, const std::string& temperatura, const RecordTerminal& rt, int origen) {
  const Punch punch{claveEmpleado, checada, temperatura, rt, origen};
  Registro(s, lote, punch).Run();
}

}  // namespace marvek::push

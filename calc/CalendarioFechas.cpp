#include "CalendarioFechas.h"

#include "Clock.h"
#include "SentenciasPreparadas.h"
#include "THorario.h"

namespace marvek {
namespace {

const std::string kPrimerDia = "SELECT MIN(Fecha) FROM Fechas";
const std::string kUltimoDia = "SELECT MAX(Fecha) FROM Fechas";
// The usual case, answered by the dates' key: MAX reads the whole table.
const std::string kAlgunDiaDesde = "SELECT FIRST 1 Fecha FROM Fechas WHERE Fecha >= :Fecha";
const std::string kAlgunDiaHasta = "SELECT FIRST 1 Fecha FROM Fechas WHERE Fecha <= :Fecha";
// Two batches may carry the calendar on at once: the second finds the day there.
const std::string kAgregaDia = "UPDATE OR INSERT INTO Fechas (Fecha) VALUES (:Fecha) MATCHING (Fecha)";

// The day one statement without parameters reads; none when the table is empty (read as the empty-slot date).
std::optional<DateTime> LeeDia(SentenciasPreparadas& s, const std::string& texto) {
  Sentencia& leer = s.Prepara(texto, {}, {Dato::Fecha});
  if (!leer.Abre() || leer.ColFecha(0) <= FechaVacia()) return std::nullopt;
  return leer.ColFecha(0).DatePart();
}

// A stored day that one statement of one date finds, if any.
std::optional<DateTime> AlgunDia(SentenciasPreparadas& s, const std::string& texto, const DateTime& fecha) {
  Sentencia& leer = s.Prepara(texto, {Dato::Fecha}, {Dato::Fecha});
  if (!leer.Fecha(0, fecha).Abre()) return std::nullopt;
  return leer.ColFecha(0).DatePart();
}

// The days the punch's reads need: the day before it to the day after it.
DateTime PrimerDiaNecesario(const DateTime& checada) { return checada.DatePart().AddDays(-1); }
DateTime UltimoDiaNecesario(const DateTime& checada) { return checada.DatePart().AddDays(1); }

void Agrega(SentenciasPreparadas& s, DateTime desde, const DateTime& hasta) {
  Sentencia& agrega = s.Prepara(kAgregaDia, {Dato::Fecha});
  for (; desde <= hasta; desde = desde.AddDays(1)) agrega.Fecha(0, desde).Ejecuta();
}

}  // namespace

DateTime PrimerDiaDelCalendario() { return DateTime::FromParts(2010, 1, 1); }

DateTime UltimoDiaDelCalendario() {
  const DateTime finDelCalendario = DateTime::FromParts(2041, 1, 1);
  const DateTime finDelAnoSiguiente = DateTime::FromParts(Today().Year() + 1, 12, 31);
  return finDelCalendario < finDelAnoSiguiente ? finDelAnoSiguiente : finDelCalendario;
}

bool FueraDelCalendario(const DateTime& checada) {
  const DateTime dia = checada.DatePart();
  return dia < PrimerDiaDelCalendario() || UltimoDiaDelCalendario() < dia;
}

bool CalendarioFechas::Alcanza(SentenciasPreparadas& s, const DateTime& checada) {
  const DateTime desde = PrimerDiaNecesario(checada), hasta = UltimoDiaNecesario(checada);
  // Any day that far stands for the first or the last one.
  if (!primero_ || desde < *primero_) primero_ = AlgunDia(s, kAlgunDiaHasta, desde);
  if (!primero_) return false;
  if (!ultimo_ || *ultimo_ < hasta) ultimo_ = AlgunDia(s, kAlgunDiaDesde, hasta);
  return ultimo_.has_value();
}

void CalendarioFechas::Cubre(SentenciasPreparadas& s, const DateTime& checada) {
  if (FueraDelCalendario(checada) || Alcanza(s, checada)) return;
  const DateTime desde = PrimerDiaNecesario(checada), hasta = UltimoDiaNecesario(checada);
  const std::optional<DateTime> primero = LeeDia(s, kPrimerDia), ultimo = LeeDia(s, kUltimoDia);
  // Forwards the calendar is carried on over the year of the last day needed, so that a year's punches add
  // days once; an empty table starts where the sign-in's calendar does, or earlier when the punch needs it.
  const DateTime finDelAno = DateTime::FromParts(hasta.Year(), 12, 31);
  if (!primero || !ultimo) {
    Agrega(s, desde < PrimerDiaDelCalendario() ? desde : PrimerDiaDelCalendario(), finDelAno);
  } else {
    if (desde < *primero) Agrega(s, desde, primero->AddDays(-1));
    if (*ultimo < hasta) Agrega(s, ultimo->AddDays(1), finDelAno);
  }
  primero_.reset();
  ultimo_.reset();
}

}  // namespace marvek

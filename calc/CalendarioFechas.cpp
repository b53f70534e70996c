#include "CalendarioFechas.h"

#include "Clock.h"
#include "SentenciasPreparadas.h"
#include "THorario.h"

namespace marvek {
namespace {

// Where the login's rebuild of the table begins.
constexpr int kPrimerAnio = 2010;

const std::string kUltimoDia = "SELECT MAX(Fecha) FROM Fechas";
// The usual case, answered by the dates' key: MAX reads the whole table.
const std::string kAlgunDiaDesde = "SELECT FIRST 1 Fecha FROM Fechas WHERE Fecha >= :Fecha";
// Two batches may carry the calendar on at once: the second finds the day there.
const std::string kAgregaDia = "UPDATE OR INSERT INTO Fechas (Fecha) VALUES (:Fecha) MATCHING (Fecha)";

std::optional<DateTime> UltimoDia(SentenciasPreparadas& s) {
  Sentencia& leer = s.Prepara(kUltimoDia, {}, {Dato::Fecha});
  // An empty table reads as null, which the statement gives as the empty-slot date.
  if (!leer.Abre() || leer.ColFecha(0) <= FechaVacia()) return std::nullopt;
  return leer.ColFecha(0).DatePart();
}

// A stored day on or after fecha, if any.
std::optional<DateTime> AlgunDiaDesde(SentenciasPreparadas& s, const DateTime& fecha) {
  Sentencia& leer = s.Prepara(kAlgunDiaDesde, {Dato::Fecha}, {Dato::Fecha});
  if (!leer.Fecha(0, fecha).Abre()) return std::nullopt;
  return leer.ColFecha(0).DatePart();
}

// The last day the punch's reads need: the day after it, the horizon at most.
DateTime DiaNecesario(const DateTime& checada) {
  const DateTime despues = checada.DatePart().AddDays(1);
  const DateTime horizonte = HorizonteDelCalendario();
  return despues < horizonte ? despues : horizonte;
}

}  // namespace

DateTime HorizonteDelCalendario() { return DateTime::FromParts(Today().Year() + 1, 12, 31); }

bool MasAllaDelHorizonte(const DateTime& checada) { return HorizonteDelCalendario() < checada.DatePart(); }

bool CalendarioFechas::Alcanza(SentenciasPreparadas& s, const DateTime& checada) {
  const DateTime necesario = DiaNecesario(checada);
  if (ultimo_ && *ultimo_ >= necesario) return true;
  // Any day that far stands for the last one.
  ultimo_ = AlgunDiaDesde(s, necesario);
  return ultimo_.has_value();
}

void CalendarioFechas::Cubre(SentenciasPreparadas& s, const DateTime& checada) {
  if (MasAllaDelHorizonte(checada) || Alcanza(s, checada)) return;
  const DateTime necesario = DiaNecesario(checada);
  ultimo_ = UltimoDia(s);
  if (ultimo_ && *ultimo_ >= necesario) return;
  // The year after today ends on the horizon, so no year carried on passes it.
  const DateTime hasta = DateTime::FromParts(necesario.Year(), 12, 31);
  DateTime dia = ultimo_ ? ultimo_->AddDays(1) : DateTime::FromParts(kPrimerAnio, 1, 1);
  Sentencia& agrega = s.Prepara(kAgregaDia, {Dato::Fecha});
  for (; dia <= hasta; dia = dia.AddDays(1)) agrega.Fecha(0, dia).Ejecuta();
  ultimo_.reset();
}

}  // namespace marvek

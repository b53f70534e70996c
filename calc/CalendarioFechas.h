// The dates table Fechas is the backbone of the day reads: a punch dated
// outside it finds no day to go in and would be lost. The calendar is carried
// on, without gaps, backwards or forwards as far as the punch needs before
// the punch is placed, but only within the span a punch may have: a punch
// dated beyond it, which any terminal may send, would otherwise stretch the
// table over centuries.
#pragma once

#include <optional>

#include "DateTime.h"

namespace marvek {

// The first day a punch may have: where the sign-in's calendar begins.
DateTime PrimerDiaDelCalendario();
// The last day a punch may have: where the sign-in's calendar ends, or the end of the year after today when
// that is later.
DateTime UltimoDiaDelCalendario();
// The punch lies outside that span: it can never be stored, as an impossible date can't; every road logs it
// and refuses it.
bool FueraDelCalendario(const DateTime& checada);
// The reason a road logs for such a punch.
inline constexpr const char* kFueraDelCalendario = "fecha de checada fuera del calendario";

class SentenciasPreparadas;

class CalendarioFechas {
public:
  // Makes Fechas hold the day before the punch to the day after it, in the caller's transaction, so that
  // the punch and the dates it needs commit (or roll back) together. A punch outside the span carries
  // nothing on.
  void Cubre(SentenciasPreparadas& s, const DateTime& checada);
  // Whether Fechas already reaches from the day before the punch to the day after it: only a read, which
  // locks nothing.
  bool Alcanza(SentenciasPreparadas& s, const DateTime& checada);

private:
  // Days stored in Fechas: one on or before the first day the punch needs, one on or after the last; a
  // day added here counts only once it is read back.
  std::optional<DateTime> primero_;
  std::optional<DateTime> ultimo_;
};

}  // namespace marvek

// The dates table Fechas is the backbone of the day reads: a punch dated past
// its last day finds no day to go in and would be lost. The calendar is
// carried on, without gaps, over the punch's year before the punch is placed,
// but never past its horizon: a punch dated beyond it, which any terminal may
// send, would otherwise stretch the table over centuries.
#pragma once

#include <optional>

#include "DateTime.h"

namespace marvek {

// The last day the calendar may reach: the end of the year after today.
DateTime HorizonteDelCalendario();
// The punch lies past the horizon: it can never be stored, as an impossible date can't; every road
// logs it and skips it.
bool MasAllaDelHorizonte(const DateTime& checada);
// The reason a road logs for such a punch.
inline constexpr const char* kFueraDelCalendario = "fecha de checada más allá del calendario";

class SentenciasPreparadas;

class CalendarioFechas {
public:
  // Makes Fechas reach the day after the punch (the horizon at most), in the
  // caller's transaction, so that the punch and the dates it needs commit (or
  // roll back) together. A punch past the horizon carries nothing on.
  void Cubre(SentenciasPreparadas& s, const DateTime& checada);
  // Whether Fechas already reaches the day after the punch (the horizon at most): only a read, which
  // locks nothing.
  bool Alcanza(SentenciasPreparadas& s, const DateTime& checada);

private:
  // A day stored in Fechas, the last one when none reached the punch; a day added here counts only once
  // it is read back.
  std::optional<DateTime> ultimo_;
};

}  // namespace marvek

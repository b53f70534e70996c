// The dates table Fechas is the backbone of the day reads: a punch dated past
// its last day finds no day to go in and would be lost. The calendar is
// carried on, without gaps, over the punch's year before the punch is placed.
#pragma once

#include <optional>

#include "DateTime.h"

namespace marvek {

class SentenciasPreparadas;

class CalendarioFechas {
public:
  // Makes Fechas reach the day after the punch, in the caller's transaction,
  // so that the punch and the dates it needs commit (or roll back) together.
  void Cubre(SentenciasPreparadas& s, const DateTime& checada);
  // Whether Fechas already reaches the day after the punch: only a read, which locks nothing.
  bool Alcanza(SentenciasPreparadas& s, const DateTime& checada);

private:
  // A day stored in Fechas, the last one when none reached the punch; a day added here counts only once
  // it is read back.
  std::optional<DateTime> ultimo_;
};

}  // namespace marvek

// Fetching a connected, locked terminal's attendance log after
// ReadGeneralLogData: every record handed out, counted and shown, those in
// range with a user number of at least 1 kept. Colour-screen terminals give
// the user as text with seconds and work code; the others as a number,
// to the minute. Shared by the downloads and the memory clean-up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PunchDownload.h"
#include "TCZKEM.h"

namespace marvek::zkteco {

struct FetchedPunches {
  std::vector<PunchRow> punches;
  int leidos = 0;
  int ilegibles = 0;   // records the terminal layer could not decode, or dated outside the calendar
  int sinUsuario = 0;  // in range, but without a user number of at least 1: never stored
};

struct FetchProgress {
  std::function<void(const std::string&)> status;
  std::function<void()> processMessages;
};

// Which readable dates are kept: attendance punches only within the calendar's span, the others counted
// unreadable and logged; canteen punches touch no calendar and keep any.
enum class FechasAdmitidas { DelCalendario, Todas };

// stored is the terminal's record count, for the progress text.
FetchedPunches FetchPunches(zkem::TCZKEM& sdk, bool tft, int stored, const std::string& ip,
                            const DownloadRange& range, const FetchProgress& progress, FechasAdmitidas fechas);

}  // namespace marvek::zkteco

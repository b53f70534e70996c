/*
 * Drains the log held by the SDK one record at a time until the read call returns false. Each
 * record is counted in leidos first and then filtered by real date, calendar, range and user
 * number, in that order, so leidos also covers records that are dropped afterwards.
 */
#include "PunchFetch.h"

#include "Bitacora.h"
#include "CalendarioFechas.h"
#include "ZkRecords.h"

namespace marvek::zkteco {

FetchedPunches FetchPunches(zkem::TCZKEM& sdk, bool tft, int stored, const std::string& ip,
                            const DownloadRange& range, const FetchProgress& progress, FechasAdmitidas fechas) {
  FetchedPunches fetched;
  fetched.ilegibles = sdk.SkippedLogRecords();
  int& leidos = fetched.leidos;
  for (;;) {
    PunchRow punch;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (tft) {
      std::string enroll;
      if (!sdk.SSR_GetGeneralLogData(1, enroll, punch.verifyMode, punch.inOutMode, y, mo, d, h, mi, s, punch.workCode))
        break;
      // Text that is no whole number becomes id 0, so in range it counts in sinUsuario.
      punch.id = zkem::WholeNumber(enroll).value_or(0);
    } else {
      int tMachine = 0, eMachine = 0;
      // Neither seconds nor work code come from this call and both stay 0: a punch read as 08:00
      // falls outside a range from 08:00:30.
      if (!sdk.GetGeneralLogData(1, tMachine, punch.id, eMachine, punch.verifyMode, punch.inOutMode, y, mo, d, h, mi))
        break;
    }
    ++leidos;
    if (progress.status)
      progress.status("Leyendo de " + ip + " registro " + std::to_string(leidos) + " de " + std::to_string(stored));
    // With 25 records, a colour-screen terminal pumps messages at 10 and 20, the others 25 times.
    if (progress.processMessages && (!tft || leidos % 10 == 0)) progress.processMessages();
    const auto time = DateTime::TryFromParts(y, mo, d, h, mi, s);
    if (!time) continue;  // the layer hands on no impossible date; nothing to register
    if (fechas == FechasAdmitidas::DelCalendario && FueraDelCalendario(*time)) {
      // Never storable, as an undecodable record: counted with those, and logged with its place in the log.
      ++fetched.ilegibles;
      EscribeBitacora(BitacoraEvento({"Lectura de Registros", ip,
                                      "Registro " + std::to_string(leidos) + " omitido: " + std::to_string(punch.id) +
                                          " " + time->Format("yyyy-MM-dd HH:mm:ss") + " | " + kFueraDelCalendario}));
      continue;
    }
    punch.fecha = *time;
    const bool inRange = range.leerTodos || (range.from <= punch.fecha && punch.fecha <= range.to);
    if (!inRange) continue;
    if (punch.id > 0)
      fetched.punches.push_back(punch);
    else
      ++fetched.sinUsuario;
  }
  return fetched;
}

}  // namespace marvek::zkteco

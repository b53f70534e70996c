// The clock, time-zone and group routines of TfrmSincronizar, with the
// station's key and the connection they share.
#include <soci/soci.h>

#include "Clock.h"
#include "Sincronizar.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

// The machine number passed to the SDK calls in these routines.
constexpr int kMachine = 1;
// Highest group number EscribeGrupos writes to a TFT terminal; the next constant is the limit for
// the others.
constexpr int kLastTftGroup = 99;
constexpr int kLastBlackAndWhiteGroup = 5;

int LastError(zkem::TCZKEM& sdk) {
  int code = 0;
  sdk.GetLastError(code);
  return code;
}

// Product code, serial and the version texts: what the zone and group routines read.
zkem::IdentifySteps VersionsOnly() {
  zkem::IdentifySteps steps;
  steps.cardFunction = steps.algorithm = steps.faces = steps.firmwareNumber = steps.colourScreen = false;
  return steps;
}

}  // namespace

// No value means the key could not be obtained, which differs from a key of 0. Connect then gives
// up without contacting the terminal.
std::optional<int> TfrmSincronizar::TraePassword(int estacion) {
  try {
    return zkem::CommKeyOf(RequiredKeyText(host_.state.Session(), estacion));
  } catch (const std::exception& e) {
    // Tried without its key the terminal would only refuse, or take a key it should not need.
    AddLine(std::string("Error al leer el Password de la terminal|") + e.what(), false);
    return std::nullopt;
  }
}

// The result is inverted compared with a success flag: a value is the failure code to return, no
// value means CZKEM is open. On failure CZKEM is left empty, so the caller has nothing to release.
std::optional<int> TfrmSincronizar::Connect(int estacion, const std::string& ip, int port, bool reportFailure) {
  const std::optional<int> key = TraePassword(estacion);
  if (!key) return kSincError;
  CZKEM = std::make_unique<zkem::TerminalConnection>(host_.NewSdk());
  if (CZKEM->Open(ip, port, *key)) return std::nullopt;
  // Both answers are taken before reset destroys the connection that holds them.
  const int code = CZKEM->ErrorCode();
  const bool refused = CZKEM->KeyRefused();
  CZKEM.reset();
  // Callers that pass false leave the failure to the result line RunStep writes.
  if (reportFailure) AddLine(zkem::WriterFailureText(code, ip));
  return refused ? kSincProtegida : kSincError;
}

// Does nothing when CZKEM is already empty, so an error handler may call it after the normal path
// has released the connection.
void TfrmSincronizar::Release() {
  if (CZKEM) CZKEM->End(true);
  CZKEM.reset();
}

// Gives no detail of a failure: a refused time and an exception both end as kSincError, and the
// result line is all the operator sees.
int TfrmSincronizar::EscribeFechaHora(int estacion, const std::string& ip, int port) {
  if (const auto failed = Connect(estacion, ip, port, false)) return *failed;
  try {
    zkem::IdentifySteps steps = VersionsOnly();
    steps.versions = false;
    CZKEM->Identify(steps);
    // Each terminal gets the time of its own turn.
    const DateTime now = Now();
    CZKEM->Lock();
    const bool set = CZKEM->Sdk().SetDeviceTime2(kMachine, now.Year(), now.Month(), now.Day(), now.Hour(),
                                                 now.Minute(), now.Second());
    Release();
    return set ? kSincActualizada : kSincError;
  } catch (const std::exception&) {
    Release();
    return kSincError;
  }
}

// Gives write's own code, or kSincSinControl without calling write when the terminal has no access
// control. An exception from write is logged under the failure text, and the connection is
// released before returning.
int TfrmSincronizar::WriteAccessControl(int estacion, const std::string& ip, int port, const std::string& failure,
                                        const std::function<int(zkem::TCZKEM&)>& write) {
  if (const auto failed = Connect(estacion, ip, port, true)) return *failed;
  try {
    CZKEM->Lock();
    CZKEM->Identify(VersionsOnly());
    const int code = CZKEM->HasAccessControl() ? write(CZKEM->Sdk()) : kSincSinControl;
    Release();
    return code;
  } catch (const std::exception& e) {
    AddLine(failure + "|Error: " + e.what());
    Release();
    return kSincError;
  }
}

// Runs while the terminal is connected and once per terminal, so a change to the table during a
// run reaches the terminals still to come. An empty table counts as a failure, and nothing is
// written to the terminal.
std::optional<Rows> TfrmSincronizar::ReadCatalogue(const std::string& sql, const std::string& readFailure,
                                                   const std::string& emptyText) {
  try {
    Rows rows = Select(host_.state.Session(), sql);
    if (!rows.values.empty()) return rows;
    AddLine(emptyText);
  } catch (const std::exception& e) {
    AddLine(readFailure + "|" + e.what());
  }
  return std::nullopt;
}

// Call it directly after the refused SDK call, because the error code it reports is the SDK's last
// one. The flag makes RunStep report an error although the routine goes on.
void TfrmSincronizar::ItemRefused(const std::string& what, int estacion, const std::string& ip, zkem::TCZKEM& sdk) {
  AddLine(what + "|" + std::to_string(estacion) + "|" + ip + " Code: " + std::to_string(LastError(sdk)), false);
  itemRefused_ = true;
}

int TfrmSincronizar::EscribeZH(int estacion, const std::string& ip, int port) {
  return WriteAccessControl(estacion, ip, port, "Propagar Zonas Horarias", [&](zkem::TCZKEM& sdk) {
    const auto zones = ReadCatalogue("select ClaveZH, ZH from ZonasHorarias order by ClaveZH",
                                     "Error al leer la tabla de Zonas Horarias", "No hay Zonas Horarias Registradas");
    if (!zones) return kSincError;
    // A refused zone is reported and the rest are still sent.
    for (const auto& zone : zones->values)
      if (!sdk.SetTZInfo(kMachine, static_cast<int>(ui::ValueToInt(zone[0])), ui::ValueText(zone[1])))
        ItemRefused("Error al aplicar la ZH", estacion, ip, sdk);
    return kSincActualizada;
  });
}

// The kind of terminal decides both the SDK call and the range of group numbers.
int TfrmSincronizar::EscribeGrupos(int estacion, const std::string& ip, int port) {
  return WriteAccessControl(estacion, ip, port, "Propagar Grupos", [&](zkem::TCZKEM& sdk) {
    const bool tft = sdk.IsTFTMachine(kMachine);
    const auto groups =
        ReadCatalogue("select ClaveGrupo, ClaveZH1, ClaveZH2, ClaveZH3 from Grupos order by ClaveGrupo",
                      "Error al leer la tabla de Grupos", "No hay Grupos de Marvek Registrados");
    if (!groups) return kSincError;
    for (const auto& group : groups->values) {
      const int number = static_cast<int>(ui::ValueToInt(group[0]));
      const int z1 = static_cast<int>(ui::ValueToInt(group[1])), z2 = static_cast<int>(ui::ValueToInt(group[2])),
                z3 = static_cast<int>(ui::ValueToInt(group[3]));
      // Stays true for a group outside the terminal's range, so that group is skipped without
      // being reported. Group 12 is written to a TFT terminal but skipped on any other, where the
      // last one is 5.
      bool written = true;
      if (tft && number >= 1 && number <= kLastTftGroup)
        written = sdk.SSR_SetGroupTZ(kMachine, number, z1, z2, z3, 0, 0);
      else if (!tft && number >= 1 && number <= kLastBlackAndWhiteGroup)
        written = sdk.SetGroupTZStr(kMachine, number, zkem::JoinZones(z1, z2, z3));
      if (!written) ItemRefused("Error al aplicar Grupos", estacion, ip, sdk);
    }
    return kSincActualizada;
  });
}

}  // namespace marvek::zkteco

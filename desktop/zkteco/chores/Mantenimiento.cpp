/*
 * Deletes the punches, the operation log or both from each ticked terminal, but only after
 * checking that the database holds them. Within one connection EscribeTerminal first verifies
 * every requested log, then asks about records that can't be stored, and only then clears. An
 * empty result from a verification means "do not clear", whether records are missing or the check
 * itself failed. The two logs are judged separately, so one may be cleared while the other is kept
 * and the terminal reported as an error.
 */
#include "Mantenimiento.h"

#include <soci/soci.h>

#include "Logs.h"
#include "MinutosDia.h"
#include "PunchFetch.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Mantenimiento";
constexpr const char* kTitle = "Marvek Server";
constexpr int kConceptoMantenimiento = 49;

// The count of verified punches is added only on success and when it is not negative; 0 is shown,
// since it tells that an empty punch log was checked.
std::string CleanUpText(const CleanUp& result) {
  std::string text = ChoreStatusText(result.code);
  if (result.code == kChoreOk && result.verificadas >= 0)
    text += ". Checadas verificadas: " + std::to_string(result.verificadas);
  return text;
}

}  // namespace

TfrmMantenimiento::TfrmMantenimiento(ZkHost host) : ui::Form("TfrmMantenimiento"), batch(*this, host, kModule) {
  SetCaption("Mantenimiento");
  SetWidth(900);
  SetHeight(560);
  ui::Panel* options = Add<ui::Panel>("pnlOpciones", ui::Layout::Row);
  cbSuprimirChecadas = options->Add<ui::CheckBox>("cbSuprimirChecadas", "Suprimir Registros");
  cbSuprimirLogs = options->Add<ui::CheckBox>("cbSuprimirLogs", "Suprimir Logs");
  btnActualizarTerminales = options->Add<ui::Button>("btnActualizarTerminales", "");
  btnActualizarTerminales->SetHint("Suprimir");
  btnActualizarTerminales->OnClick = [this] { btnActualizarTerminalesClick(); };
  batch.InitDatos("Error al abrir la tabla de Terminales");
}

// The last text is chosen when registros is false, so it relies on the caller having made sure
// that at least one box is ticked.
std::string TfrmMantenimiento::Question() const {
  const bool registros = cbSuprimirChecadas->Checked(), logs = cbSuprimirLogs->Checked();
  std::string text = registros && logs ? "Los registros de asistencia y registros de configuración de las terminales "
                                         "seleccionadas serán suprimidos"
                     : registros ? "Los registros de asistencia de las terminales seleccionadas serán suprimidos"
                                 : "Los registros de configuración de las terminales seleccionadas serán suprimidos";
  // The operator sees which terminals lose their records before saying yes.
  std::string names;
  for (const BatchTerminal& t : batch.Ticked()) {
    names += names.empty() ? "Terminales: " : ", ";
    names += std::to_string(t.estacion) + " " +
             Trim(ui::ValueText(batch.gcTerminales->Cell(t.row, TerminalBatch::kDescripcion))) + " (" + t.ip + ")";
  }
  if (!names.empty()) text += "\n\r" + names;
  return text + "\n\r¿Desea continuar?";
}

// The question's default answer is No, so a stray Enter deletes nothing. A second question may
// follow for each terminal, from AcceptLoss.
void TfrmMantenimiento::btnActualizarTerminalesClick() {
  if (!cbSuprimirChecadas->Checked() && !cbSuprimirLogs->Checked())
    return ui::MessageInformation("Seleccione una opción: Suprimir Registros o Suprimir Logs", kTitle);
  if (ui::AskYesNo(Question(), kTitle, ui::Answer::No) != ui::Answer::Yes) return;
  const BatchOutcome outcome = batch.Run("Suprimiendo registros...", *btnActualizarTerminales,
                                         [this](const BatchTerminal& t) { return CleanUpText(EscribeTerminal(t)); });
  if (outcome == BatchOutcome::Done) batch.State().RegBitacora(kConceptoMantenimiento, "");
}

// Loads the whole punch log and looks up each punch. A database exception is not caught here; it
// reaches EscribeTerminal before any clearing.
std::optional<Verified> TfrmMantenimiento::VerifyStored(zkem::TCZKEM& sdk, const BatchTerminal& t) {
  const bool tft = sdk.IsTFTMachine(1);
  int stored = 0;
  sdk.GetDeviceStatus(1, 6, stored);
  if (!sdk.ReadGeneralLogData(1)) {
    int error = 0;
    sdk.GetLastError(error);
    if (error == 0) return Verified{};  // an empty log: nothing to lose
    batch.Status("No se pudieron leer las checadas de la terminal " + std::to_string(t.estacion) +
                 " para verificarlas. Código de Error: " + std::to_string(error));
    return std::nullopt;
  }
  DownloadRange all;
  // The whole log must be compared because clearing takes the whole log; a date range would let
  // older punches go unchecked.
  all.leerTodos = true;
  const FetchedPunches fetched = FetchPunches(sdk, tft, stored, t.ip, all, {}, FechasAdmitidas::DelCalendario);
  // The statement below is prepared once and bound to these variables, so the loop has to assign
  // them before each execute, and they must outlive the statement.
  int missing = 0, count = 0, id = 0;
  std::tm desde{}, hasta{};
  // Punches are stored once per employee and minute: a second punch of a stored minute is not missing.
  soci::statement lookup =
      (batch.Db().prepare << "select count(*) from Checadas where ID = :ID and Fecha between :Desde and :Hasta",
       soci::into(count), soci::use(id), soci::use(desde), soci::use(hasta));
  for (const PunchRow& punch : fetched.punches) {
    id = punch.id;
    // A punch at 08:15:42 is looked for from 08:15:00 to 08:15:59, so one stored with other
    // seconds of that minute counts as present.
    const DateTime minuto = InicioDelMinuto(punch.fecha);
    desde = minuto.ToTm();
    hasta = minuto.AddSeconds(59).ToTm();
    lookup.execute(true);
    if (count == 0) ++missing;
  }
  // A single missing punch keeps the terminal's whole punch log, since it can't be cleared in
  // part.
  if (missing > 0) {
    batch.Status("La terminal " + std::to_string(t.estacion) + " tiene " + std::to_string(missing) +
                 " checadas que no están en la base de datos; descárguelas antes de suprimir");
    return std::nullopt;
  }
  // Punches without a user and unreadable ones are not part of the look-up; they are passed on as
  // unstorable for AcceptLoss to ask about.
  return Verified{static_cast<int>(fetched.punches.size()), fetched.sinUsuario + fetched.ilegibles};
}

// Walks the log with the same NextLogRecord and ExisteLog as the log window, so "stored" means the
// same in both.
std::optional<Verified> TfrmMantenimiento::VerifyLogsStored(zkem::TCZKEM& sdk, const BatchTerminal& t,
                                                           const std::string& serial) {
  if (!sdk.ReadSuperLogData(1)) {
    int error = 0;
    sdk.GetLastError(error);
    if (error == 0) return Verified{};
    batch.Status("No se pudieron leer los registros de configuración de la terminal " + std::to_string(t.estacion) +
                 " para verificarlos. Código de Error: " + std::to_string(error));
    return std::nullopt;
  }
  Verified verified;
  verified.unstorable = sdk.SkippedLogRecords();
  int missing = 0;
  LogRecord r;
  // Station and serial are part of the comparison, so they must be set before the loop; model and
  // address are not compared and stay empty.
  r.estacion = t.estacion;
  r.serial = serial;
  bool fechaValida = false;
  while (NextLogRecord(sdk, r, fechaValida)) {
    if (!fechaValida) {
      ++verified.unstorable;  // the log window never stores it either
      continue;
    }
    const std::optional<bool> exists = ExisteLog(batch.Db(), r, kModule);
    // One failed look-up ends the check, because the record may be missing; ExisteLog has already
    // logged the error.
    if (!exists) return std::nullopt;
    if (*exists)
      ++verified.stored;
    else
      ++missing;
  }
  if (missing > 0) {
    batch.Status("La terminal " + std::to_string(t.estacion) + " tiene " + std::to_string(missing) +
                 " registros de configuración que no están en la base de datos; léalos antes de suprimir");
    return std::nullopt;
  }
  return verified;
}

// Asks only when something would be lost; with both counts at 0 it returns true without a
// question. With 2 punches and 1 log record both are named in one question, and No applies to the
// whole terminal.
bool TfrmMantenimiento::AcceptLoss(const BatchTerminal& t, int punches, int logs) {
  if (punches <= 0 && logs <= 0) return true;
  std::string what;
  if (punches > 0) what = std::to_string(punches) + " checadas sin usuario o ilegibles";
  if (logs > 0)
    what += (what.empty() ? "" : " y ") + std::to_string(logs) + " registros de configuración ilegibles o con fecha inválida";
  const std::string text = "La terminal " + std::to_string(t.estacion) + " (" + t.ip + ") tiene " + what +
                           " que no pueden guardarse en la base de datos y se perderán al suprimir.\n\r¿Desea continuar?";
  if (ui::AskYesNo(text, kTitle, ui::Answer::No) == ui::Answer::Yes) return true;
  batch.Status("No se suprimió nada en la terminal " + std::to_string(t.estacion));
  return false;
}

// Both verifications finish before the first clearing, and an exception from either of them skips
// the clearing altogether.
CleanUp TfrmMantenimiento::EscribeTerminal(const BatchTerminal& t) {
  CleanUp result;
  zkem::TerminalConnection connection(batch.NewSdk());
  if (const auto failed = batch.Open(connection, t, kChoreProtegida)) {
    result.code = *failed;
    return result;
  }
  zkem::TCZKEM& sdk = connection.Sdk();
  try {
    std::string modelo, serial;
    sdk.GetProductCode(1, modelo);
    sdk.GetSerialNumber(1, serial);
    connection.Lock();
    const bool checadas = cbSuprimirChecadas->Checked(), logs = cbSuprimirLogs->Checked();
    // Empty both when the box is not ticked and when the verification failed; the line that sets
    // ok tells the two apart.
    const std::optional<Verified> punches = checadas ? VerifyStored(sdk, t) : std::nullopt;
    const std::optional<Verified> opLog = logs ? VerifyLogsStored(sdk, t, serial) : std::nullopt;
    // With both boxes ticked and only the punches failing, ok is false, yet the operation log can
    // still be cleared below and the code becomes kChoreError.
    bool ok = (!checadas || punches) && (!logs || opLog);
    // What no window can store is lost for good: only with the operator's say-so.
    if (!AcceptLoss(t, punches ? punches->unstorable : 0, opLog ? opLog->unstorable : 0)) {
      connection.End(true);
      result.code = kChoreError;
      return result;
    }
    // An empty punch log was also verified, so it is cleared too. The verified count is set only
    // after the terminal confirms the clearing.
    if (punches) {
      if (sdk.ClearGLog(1))
        result.verificadas = punches->stored;
      else
        ok = false;
    }
    if (opLog && !sdk.ClearSLog(1)) ok = false;
    connection.End(true);
    result.code = ok ? kChoreOk : kChoreError;
  } catch (const std::exception& e) {
    batch.LogFailure(e.what());
    connection.End(true);
    result.code = kChoreError;
  }
  return result;
}

}  // namespace marvek::zkteco

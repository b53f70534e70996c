/*
 * Sets one typed communication key on each ticked terminal and then records it in the registry as
 * that terminal's key. The button handler checks the key and asks for confirmation, then the batch
 * calls EscribeTerminal once per terminal. The terminal is always written before the registry, so
 * a terminal that refuses the key keeps its registered one. Each terminal ends with a code that
 * becomes its status text, and one failure does not undo the terminals already changed.
 */
#include "ClavesTerminales.h"

#include "Bitacora.h"
#include "TerminalKey.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Claves a Terminales";
constexpr const char* kTitle = "Marvek Server";
constexpr int kConceptoClaves = 50;

// Only kClaveSinGuardar belongs to this window; the other codes share the texts of the chores.
std::string KeyStatusText(int code) {
  return code == kClaveSinGuardar ? "Error al guardar la clave en la DB" : ChoreStatusText(code);
}

}  // namespace

TfrmClavesTerminales::TfrmClavesTerminales(ZkHost host)
    : ui::Form("TfrmClavesTerminales"), batch(*this, host, kModule) {
  SetCaption("Establece claves para las terminales");
  SetWidth(900);
  SetHeight(560);
  ui::Panel* keyBar = Add<ui::Panel>("pnlClave", ui::Layout::Row);
  keyBar->Add<ui::Label>("lblPassword", "Clave:");
  edPassword = keyBar->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  cbMostrarPassword = keyBar->Add<ui::CheckBox>("cbMostrarPassword", "Mostrar");
  btnActualizarTerminales = keyBar->Add<ui::Button>("btnActualizarTerminales", "");
  btnActualizarTerminales->SetHint("Aplicar clave");
  cbMostrarPassword->OnChange = [this] { edPassword->SetPassword(!cbMostrarPassword->Checked()); };
  btnActualizarTerminales->OnClick = [this] { btnActualizarTerminalesClick(); };
  batch.InitDatos("Error al abrir la tabla de Terminales");
}

// The checks run before anything connects, from cheapest to the question, whose default answer is
// No. The audit event is registered only when the batch reports Done.
void TfrmClavesTerminales::btnActualizarTerminalesClick() {
  if (Trim(edPassword->Text()).empty()) return ui::MessageInformation("No hay un password", kTitle);
  // A key that is not a number would reach the terminal as 0: no key at all.
  if (!TypedKey(edPassword->Text())) return ui::MessageError("La clave debe ser un número", kTitle);
  if (ui::AskYesNo("Las terminales quedarán protegidas por password", kTitle, ui::Answer::No) != ui::Answer::Yes)
    return;
  const BatchOutcome outcome = batch.Run("Aplicando claves...", *btnActualizarTerminales,
                                         [this](const BatchTerminal& t) { return KeyStatusText(EscribeTerminal(t)); });
  if (outcome == BatchOutcome::Done) batch.State().RegBitacora(kConceptoClaves, "");
}

// A database error is logged and turned into false instead of being thrown, because by then the
// terminal has the new key and the caller must report exactly that.
bool TfrmClavesTerminales::UpdatePassword(int estacion, const std::string& key) {
  try {
    WriteStoredKey(batch.Db(), estacion, key);
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError("Terminales", "Error al actualizar el password", e.what()));
    return false;
  }
}

// Returns kChoreOk only when both the terminal and the registry took the key. A refusal or an
// exception on the terminal side returns before UpdatePassword is reached.
int TfrmClavesTerminales::EscribeTerminal(const BatchTerminal& t) {
  zkem::TerminalConnection connection(batch.NewSdk());
  if (const auto failed = batch.Open(connection, t, kChoreProtegida)) return *failed;
  zkem::TCZKEM& sdk = connection.Sdk();
  const std::string typed = edPassword->Text();
  try {
    std::string modelo, serial;
    sdk.GetProductCode(1, modelo);
    sdk.GetSerialNumber(1, serial);
    connection.Lock();
    // The typed text is converted for the terminal here, while the registry is given the same text
    // as typed.
    if (!sdk.SetDeviceCommPwd(1, zkem::CommKeyOf(typed))) {
      batch.Status("Error al actualizar el código o clave de marvek");
      connection.End(false);
      return kChoreError;
    }
    connection.End(true);
  } catch (const std::exception& e) {
    batch.LogFailure(e.what());
    connection.End(false);
    return kChoreError;
  }
  if (UpdatePassword(t.estacion, typed)) return kChoreOk;
  // The terminal already carries the new key: say so, or it is lost to the registry.
  batch.Status("La terminal " + std::to_string(t.estacion) +
               " ya tiene la nueva clave, pero no se pudo guardar en la DB; regístrela en Terminales");
  return kClaveSinGuardar;
}

}  // namespace marvek::zkteco

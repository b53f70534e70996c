// The enrolment window's user on the terminal: written with its templates,
// face and access profile, read back into the database, deleted whole or a
// finger or the face at a time; and the face template page.
#include <soci/soci.h>

#include "Bitacora.h"
#include "Enroll.h"
#include "ModuleWindow.h"
#include "TerminalUserTransfer.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Enroll";
// Caps the face text that DecodeTemplateRostro shows when the text lacks the five-part form; the
// database write of the face is passed the same figure.
constexpr std::size_t kFaceShown = 1000;

// The stamp goes straight in front of the text with nothing between them, so callers begin their
// text with the "|" separator.
void LogLine(const std::string& text) { EscribeBitacora(BitacoraStamp() + text); }

}  // namespace

// Reading goes straight to LeeRostroTerminal, which reports a missing connection itself, while
// writing and deleting pass through click handlers that check the connection or ask first. The
// "Mostrar" button loads the stored face again, so it shows the database's text and not the
// terminal's.
void TfrmEnroll::BuildRostro(ui::TabSheet& page) {
  ui::Panel* buttons = page.Add<ui::Panel>("pnlRostro", ui::Layout::Row);
  btnLeerRostro = buttons->Add<ui::Button>("btnLeerRostro", "Leer de la Terminal");
  btnLeerRostro->SetHint("Lee el Template de Rostro de la Terminal y lo registra en la DB");
  btnEscribirRostro = buttons->Add<ui::Button>("btnEscribirRostro", "Escribir en la Terminal");
  btnEscribirRostro->SetHint("Escribe el Template de Rostro de la DB en la Terminal");
  btnSuprimirRostroTerminal = buttons->Add<ui::Button>("btnSuprimirRostroTerminal", "Suprimir de la Terminal");
  btnSuprimirRostroTerminal->SetHint("Suprime el Template de Rostro de la Terminal ");
  btnSuprimirRostroDB = buttons->Add<ui::Button>("btnSuprimirRostroDB", "Suprimir de la DB");
  btnSuprimirRostroDB->SetHint("Suprime el Template de Rostro de la DB");
  btnMostrarTemplate = buttons->Add<ui::Button>("btnMostrarTemplate", "Mostrar Template Completo");
  mmInfoTemplateRostro = page.Add<ui::Memo>("mmInfoTemplateRostro");
  mmInfoTemplateRostro->SetReadOnly(true);
  mmTemplateRostro = page.Add<ui::Memo>("mmTemplateRostro");
  // Read-only matters here: EscribeRostroTerminal sends the text of this box to the terminal, so a
  // stray keystroke would otherwise become part of the template.
  mmTemplateRostro->SetReadOnly(true);
  mmTemplateRostro->SetStretch(true);

  btnLeerRostro->OnClick = [this] { LeeRostroTerminal(UserNumber()); };
  btnEscribirRostro->OnClick = [this] { btnEscribirRostroClick(); };
  btnSuprimirRostroTerminal->OnClick = [this] { btnSuprimirRostroTerminalClick(); };
  btnSuprimirRostroDB->OnClick = [this] { btnSuprimirRostroDBClick(); };
  btnMostrarTemplate->OnClick = [this] { TraeTemplateRostro(UserNumber()); };
}

// One lock spans all four writes, which is why the steps are called with false: a step that locked
// for itself would also unlock before the next one ran. The closing message hangs on the user data
// and the face; a finger that fails is written to the log by EscribeHuellasTerminal.
void TfrmEnroll::btnEscribirTerminalClick() {
  if (!RequireConnection()) return;
  ui::WaitCursor wait;
  Lock();
  const bool data = EscribeDatosTerminal(false);
  EscribeHuellasTerminal(false);
  const bool face = EscribeRostroTerminal(false);
  EscribeZonasHorariasTerminal();
  Unlock();
  if (data && face) ShowMessageLine("Se actualizarón los datos en la terminal del usuario selecconado");
}

// Sends what the edit boxes hold now, saved or not, and not the database row. User number 0 stands
// for no user and is refused, as is a call without a connection. Pass false for `lock` when the
// caller already holds the lock.
bool TfrmEnroll::EscribeDatosTerminal(bool lock) {
  const int id = UserNumber();
  if (id == 0 || !isConnectedTerminal) return false;
  TerminalUserInfo user{edNombre->Text(), edPassword->Text(), cbRol->ItemIndex(), edRFID->Text()};
  if (lock) Lock();
  zkem::TCZKEM& sdk = connection_->Sdk();
  const bool ok = WriteUserInfo(sdk, Terminal(), id, user);
  if (ok) {
    ShowMessageLine("Se actualizó la terminal");
  } else {
    // The code is fetched right after the failed write and before Unlock, so that no other call
    // made here comes between the failure and its code.
    int code = 0;
    sdk.GetLastError(code);
    ShowMessageLine("Error al actualizar la terminal. Código de Error: " + std::to_string(code));
    LogLine("|MarvekEnroll|Error al actualizar la terminal. Código de Error: " + std::to_string(code));
  }
  if (lock) Unlock();
  return ok;
}

// Loads the user's fingers from the database into Templates first, so the terminal receives the
// stored set and not whatever the window held before.
void TfrmEnroll::EscribeHuellasTerminal(bool lock) {
  const int id = UserNumber();
  if (id == 0 || !isConnectedTerminal) return;
  TraeHuellas(id);
  if (lock) Lock();
  // Taken once before the writing starts; the failure callback then uses this copy for its log
  // lines instead of asking for it again in the middle of the writes.
  const std::string firmware = FirmwareText();
  WriteFingers(connection_->Sdk(), Terminal(), id, Templates, [&](int) {
    if (isTFTMachine)
      LogLine("|MarvekEnroll|Error al actualizar el template, TFT: Si, Firmware: " + firmware +
              (ZKAlgoritmo == 10 ? ", Algoritmo: 10" : ", Algoritmo: 9"));
    else if (ZKAlgoritmo == 10)
      LogLine("|MarvekEnroll|Error al actualizar el template, B&W: Alg.: 10, Firmware: " + firmware);
    else
      LogLine("|MarvekEnroll|Error al actualizar el template, TFT: No, Firmware: " + firmware + ", Algoritmo: 9");
  });
  if (lock) Unlock();
}

// True also means there was nothing to write: no user, no connection, a terminal without face
// support or a blank template. That lets btnEscribirTerminalClick report success for a user
// without a face. False is left for a write that the terminal refused.
bool TfrmEnroll::EscribeRostroTerminal(bool lock) {
  const int id = UserNumber();
  if (id == 0 || !isConnectedTerminal || !isIFace) return true;
  // The template travels through the page: TraeTemplateRostro loads the stored text,
  // DecodeTemplateRostro splits it, and the template box then holds the part to send without its
  // info lines.
  TraeTemplateRostro(id);
  const std::string templ = mmTemplateRostro->Text();
  if (Trim(templ).empty()) return true;
  if (lock) Lock();
  const bool ok = WriteFace(connection_->Sdk(), id, templ);
  if (!ok) {
    // The log gets the length of the whole trimmed template but only its first 100 characters,
    // which keeps the entry short and still tells templates apart.
    const std::string trimmed = Trim(templ);
    ShowMessageLine("Error al escribir el template de Rostro");
    LogLine("|MarvekEnroll|Error al escribir el template de Rostro, ID: " + std::to_string(id) +
            " largo: " + std::to_string(trimmed.size()) + " Tmp: " + FirstCharacters(trimmed, 100));
  }
  if (lock) Unlock();
  return ok;
}

// Takes the zones and the group from the labels of the profile pages, with 1 as the fallback
// handed to KeyLabel. The check box state goes along with both the group and the three zones. No
// lock is taken here, so the caller must hold it, as btnEscribirTerminalClick does.
void TfrmEnroll::EscribeZonasHorariasTerminal() {
  const int id = UserNumber();
  if (id == 0 || !isConnectedTerminal) return;
  const std::array<int, 3> zones{KeyLabel(*lblClaveZH[0], 1), KeyLabel(*lblClaveZH[1], 1), KeyLabel(*lblClaveZH[2], 1)};
  WriteAccessProfile(connection_->Sdk(), id, cbMarvekPorGrupo->Checked(), KeyLabel(*lblClaveGrupo, 1), zones);
}

void TfrmEnroll::btnEscribirRostroClick() {
  if (!RequireConnection()) return;
  if (EscribeRostroTerminal(true)) ShowMessageLine("Terminal actualizada con Template de Rostro");
}

// Replaces the user's database data with the terminal's. The row is updated first, in a
// transaction; only when that succeeds do the edit boxes change and the fingers and face follow.
// If it fails, the window keeps its earlier values.
void TfrmEnroll::btnLeerTerminalClick() {
  if (!RequireConnection()) return;
  const int id = UserNumber();
  if (id == 0) return;
  pnlMensaje->SetCaption("");
  if (!Ask("Los datos de la Base de Datos serán sustituidos por los de la Terminal\r\n¿Desea continuar?", "Enroll"))
    return;
  // Lets pending messages run, such as the repaint after the question closes, before the terminal
  // is disabled and read.
  ui::ProcessMessages();
  zkem::TCZKEM& sdk = connection_->Sdk();
  sdk.EnableDevice(1, false);
  const auto read = ReadUserInfo(sdk, Terminal(), id);
  if (read) {
    // Name, password, privilege and group come from the terminal; the department and the card
    // number are the ones this window already has.
    TerminalUserData data{id, read->name, read->password, read->privilege, ClaveDepartamento, edRFID->Text(),
                          ReadUserGroup(sdk, id)};
    soci::session& db = host_.state.Session();
    if (EnTransaccion(db, kModule, "Error al actualizar los datos del usuario", [&] { UpdateTerminalUser(db, data); })) {
      edNombre->SetText(read->name);
      edPassword->SetText(read->password);
      cbRol->SetItemIndex(read->privilege);
      LeeHuellasTerminal(id);
      // The face comes after the fingers because LeeRostroTerminal enables the terminal again when
      // it ends; in the reverse order the fingers would be read from a terminal already back in
      // use.
      if (!isTFTMachine) LeeRostroTerminal(id);
    } else {
      ShowMessageLine("Error al actualizar los datos");
    }
  } else {
    sdk.CancelOperation();
    sdk.EnableDevice(1, true);
    sdk.StartIdentify();
    ShowMessageLine("Error al recuperar los datos de la terminal");
  }
  // Both outcomes of the read pass through here, so a failed read or a failed update also ends
  // with the terminal enabled and identifying again.
  sdk.RefreshData(1);
  sdk.EnableDevice(1, true);
  sdk.StartIdentify();
}

// Replaces only the set of the algorithm that StoredAlgorithm gives for this terminal, in memory
// and then in the database; the other algorithm's templates stay as loaded.
void TfrmEnroll::LeeHuellasTerminal(int id) {
  if (!isConnectedTerminal || !CanReadFingers(Terminal())) return;
  const int algorithm = StoredAlgorithm(Terminal());
  // As the bulk read: a finger the terminal does not hold is cleared, a failed read keeps the stored set.
  const auto held = ReadFingerSet(connection_->Sdk(), Terminal(), id);
  if (!held) {
    LogLine(std::string("|") + kModule + "|Error al recuperar las huellas de la terminal|ID: " + std::to_string(id));
    ShowMessageLine("Error al recuperar los datos de la terminal");
    return;
  }
  (algorithm == 10 ? Templates.template10 : Templates.template9) = *held;
  bool stored = true;
  // UpdateHuella must stand to the left of &&. With `stored` first, one failure would cut the
  // evaluation short and the fingers after it would not be saved. As written, a failure at finger
  // 3 leaves `stored` false while finger 4 and those after it are still written.
  for (int f = 0; f < kFingerCount; ++f) stored = UpdateHuella(id, f, algorithm) && stored;
  if (!stored) ShowMessageLine("Error al guardar el template en la DB");
}

// The terminal is disabled only while the face is read and saved. A failed or blank read leaves
// templateFace empty but touches neither the database nor the text boxes.
void TfrmEnroll::LeeRostroTerminal(int id) {
  if (!isConnectedTerminal) {
    ui::MessageInformation("Falta conectarse a una terminal", "Marvek");
    return;
  }
  if (!isIFace) return;
  Templates.templateFace.clear();
  zkem::TCZKEM& sdk = connection_->Sdk();
  sdk.EnableDevice(1, false);
  const auto face = ReadFace(sdk, id);
  if (face && !Trim(*face).empty()) {
    // Converted to its stored form first, because the display and the database write below both
    // work from templateFace.
    Templates.templateFace = StoredTextOf(Terminal(), *face);
    DecodeTemplateRostro();
    UpdateRostro(id);
  }
  sdk.EnableDevice(1, true);
}

bool TfrmEnroll::UpdateRostro(int id) {
  soci::session& db = host_.state.Session();
  return EnTransaccion(db, kModule, "Error al actualizar el template de rostro del usuario",
                       [&] { WriteFace(db, id, Templates.templateFace, kFaceShown); });
}

// A failed query and a user without a stored face both return early; only a stored text replaces
// templateFace and the two boxes.
void TfrmEnroll::TraeTemplateRostro(int id) {
  std::optional<std::string> face;
  if (!Lectura(host_.state, "MarvekEnroll", "Error al leer el template de rostro",
               [&] { face = ReadFace(host_.state.Session(), id); }))
    return;
  if (!face) return;
  Templates.templateFace = *face;
  DecodeTemplateRostro();
}

// Splits the face text at line feeds. With five or more pieces the first four are info lines and
// the fifth is the template: "A\nB\nC\nD\nT" puts A to D in the info box and T in the template
// box. Pieces after the fifth are not shown. A text with fewer pieces gets the compatibility note
// and its first kFaceShown characters.
void TfrmEnroll::DecodeTemplateRostro() {
  // Both boxes are emptied before the blank test, so an empty face clears what an earlier user or
  // read left on the page.
  mmInfoTemplateRostro->SetText("");
  mmTemplateRostro->SetText("");
  const std::string& face = Templates.templateFace;
  if (Trim(face).empty()) return;
  const std::vector<std::string> pieces = Split(face, '\n');
  if (pieces.size() >= 5) {
    std::string info = "Info:\r\n";
    for (int i = 0; i < 4; ++i) info += Trim(pieces[i]) + "\r\n";
    mmInfoTemplateRostro->SetText(info + "\r\n");
    mmTemplateRostro->SetText(Trim(pieces[4]));
    return;
  }
  mmInfoTemplateRostro->SetText("Este Templeate es compatible solo con terminales ADMS");
  mmTemplateRostro->SetText(FirstCharacters(Trim(face), kFaceShown));
}

bool TfrmEnroll::SuprimeRostro(int id) {
  soci::session& db = host_.state.Session();
  return EnTransaccion(db, kModule, "Error al suprimir el template de rostro del usuario",
                       [&] { ClearFace(db, id); });
}

// The memory copy and the boxes are cleared only after the transaction succeeds, so the page goes
// on showing a face that is still stored.
void TfrmEnroll::btnSuprimirRostroDBClick() {
  if (!Ask("¿Desea suprimir el Template de Rostro de la Base de Datos?")) return;
  const int id = UserNumber();
  if (id == 0 || !SuprimeRostro(id)) return;
  Templates.templateFace.clear();
  mmInfoTemplateRostro->SetText("");
  mmTemplateRostro->SetText("");
  ShowMessageLine("Se actualizaron los datos en la DB");
}

// Acts on the terminal alone; no database row is changed, so the user can be written back with
// btnEscribirTerminalClick.
void TfrmEnroll::btnSuprimirTerminalClick() {
  if (!RequireConnection()) return;
  const int id = UserNumber();
  if (!Ask("¿Desea suprimir al usuario " + std::to_string(id) + " de la Terminal?") || id == 0) return;
  Lock();
  const bool ok = DeleteUser(connection_->Sdk(), Terminal(), id);
  Unlock();
  if (ok) {
    ShowMessageLine("Se suprimió al usuario " + std::to_string(id) + " de la terminal");
    return;
  }
  ShowMessageLine("Error al suprimir al usuario de la terminal");
  LogLine("|MarvekEnroll|Error al usuario de la terminal, ID: " + std::to_string(id) + " IP: " + IP +
          " Modelo: " + Modelo);
}

// The index in cbDedo doubles as the finger number: the same value picks the name in the question
// and the finger to delete. The stored template in the database is not touched.
void TfrmEnroll::btnSuprimirHuellaTerminalClick() {
  if (!isConnectedTerminal) return;
  const int finger = cbDedo->ItemIndex();
  if (!Ask("¿Desea suprimir el Template de Huella del " + std::string(FingerNames()[finger]) + " de la Terminal?"))
    return;
  const int id = UserNumber();
  if (id == 0) return;
  Lock();
  const bool ok = DeleteFinger(connection_->Sdk(), Terminal(), id, finger);
  Unlock();
  if (ok) return;
  ShowMessageLine(isTFTMachine ? "Error al suprimir el template de Hella" : "Error al suprimir el template de Huella");
  LogLine("|MarvekEnroll|Error al suprimir el template de Huella, ID: " + std::to_string(id));
}

// Deletes from the terminal only, after a confirmation. Success is silent; a failure shows a
// message and is logged with the user number.
void TfrmEnroll::btnSuprimirRostroTerminalClick() {
  if (!isConnectedTerminal) return;
  if (!Ask("¿Desea suprimir el Template de Rostro de la Terminal?")) return;
  const int id = UserNumber();
  if (id == 0) return;
  Lock();
  const bool ok = DeleteFace(connection_->Sdk(), id);
  Unlock();
  if (ok) return;
  ShowMessageLine("Error al suprimir el template de Rostro");
  LogLine("|MarvekEnroll|Error al suprimir el template de Rostro, ID: " + std::to_string(id));
}

}  // namespace marvek::zkteco

// The enrolment window's fingerprint page: a capture started on the
// terminal, its samples and its end reported by the terminal's events, the
// template fetched and stored; the cards the terminal reads; the finger
// marks and the stored templates' details.
#include <soci/soci.h>

#include <tuple>

#include "Bitacora.h"
#include "Enroll.h"
#include "ModuleWindow.h"
#include "TerminalUserTransfer.h"
#include "Text.h"
#include "Tools.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Enroll";

}  // namespace

// Control creation comes before the wiring at the end, because the handlers use the member
// pointers filled here.
void TfrmEnroll::BuildHuellas(ui::TabSheet& page) {
  ui::Panel* top = page.Add<ui::Panel>("pnlHuellas", ui::Layout::Row);
  top->Add<ui::Label>("lblDedo", "Dedo:");
  // The list follows FingerNames order, so an item's index in cbDedo is the finger number used for
  // the templates, the marks and the terminal.
  std::vector<std::string> names(FingerNames().begin(), FingerNames().end());
  cbDedo = top->Add<ui::ComboBox>("cbDedo", names);
  cbDedo->SetItemIndex(1);
  top->Add<ui::Label>("lblCalidad", "Calidad Mínima:");
  edCalidad = top->Add<ui::NumberEdit>("edCalidad", 60);
  edCalidad->SetRange(30, 100);
  edCalidad->SetWidth(60);
  btnIniciaEnroll = top->Add<ui::Button>("btnIniciaEnroll", "Iniciar enroll");
  btnCancelar = top->Add<ui::Button>("btnCancelar", "Cancelar");
  Shape = BuildHand(page, [this](int f) { ShapeClick(f); });
  ui::Panel* actions = page.Add<ui::Panel>("pnlAccionesHuella", ui::Layout::Row);
  btnSuprimirHuellaDB = actions->Add<ui::Button>("btnSuprimirHuellaDB", "Suprimir de la DB");
  btnSuprimirHuellaDB->SetHint("Suprime el Template de huella seleccionada de la DB");
  btnSuprimirHuellaTerminal = actions->Add<ui::Button>("btnSuprimirHuellaTerminal", "Suprimir de la Terminal");
  btnSuprimirHuellaTerminal->SetHint("Suprime el Template de Huella seleccionada de la Terminal ");
  // The tie relies on the order of the returned pair: info box first, template box second.
  std::tie(mmDatosDispositivo, mmTemplate) = BuildDetailBoxes(page);

  btnIniciaEnroll->OnClick = [this] { btnIniciaEnrollClick(); };
  btnCancelar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimirHuellaDB->OnClick = [this] { btnSuprimirHuellaDBClick(); };
  btnSuprimirHuellaTerminal->OnClick = [this] { btnSuprimirHuellaTerminalClick(); };
  cbDedo->OnChange = [this] { cbDedoChange(); };
}

// Starts a capture and returns at once; the samples and the result come later through
// CZKEMFingerFeature and CZKEMEnrollFinger. Does nothing without a user number or a connection.
void TfrmEnroll::btnIniciaEnrollClick() {
  const int id = UserNumber();
  if (id == 0 || !isConnectedTerminal) return;
  if (isTFTMachine && FirmwareVersion < zkem::kExtendedTemplatesFirmware &&
      !Ask("¡ Es probable que su terminal no soporte esta característica !\r\nSe suguiere que inicie el enrol desde "
             "la terminal\r\n¿Desea continuar de todas formas?",
             "Enroll"))
    return;
  const int finger = cbDedo->ItemIndex();
  // Only the text of the terminal's own algorithm matters for the overwrite question: on an
  // algorithm 10 terminal, a finger stored only for algorithm 9 is captured without asking.
  const std::string& stored = ZKAlgoritmo == 10 ? Templates.template10[finger] : Templates.template9[finger];
  if ((ZKAlgoritmo == 9 || ZKAlgoritmo == 10) && !Trim(stored).empty() &&
      !Ask("Ya hay un registro para este dedo\r\nEl template se perderá\r\n¿Desea recapturar la huella?", "Enroll"))
    return;
  // CZKEMFingerFeature counts from these values, so they must be reset before the terminal can
  // report the first sample of the new capture.
  GoodMuestra1 = GoodMuestra2 = GoodMuestra3 = false;
  NumMuestra = 0;
  zkem::TCZKEM& sdk = connection_->Sdk();
  // Any operation still pending is cancelled and the finger's old template removed from the
  // terminal before the new capture starts. The refresh is needed only when something was deleted.
  sdk.CancelOperation();
  if (DeleteFinger(sdk, Terminal(), id, finger)) sdk.RefreshData(1);
  // The extended call takes the user number as text plus a flag, the plain one takes it as an
  // integer.
  const bool started =
      isTFTMachine ? sdk.StartEnrollEx(std::to_string(id), finger, 0) : sdk.StartEnroll(id, finger);
  if (started) {
    // Marked first: the message line lets the terminal's events in, and they may end the capture.
    MarcaEnrolando();
    ShowMessageLine("Coloque su dedeo en el sensor de la terminal");
    return;
  }
  int code = 0;
  sdk.GetLastError(code);
  ShowMessageLine("Función no soportada por la terminal (Código = " + std::to_string(code) + ")");
}

// Handles the score of one sample. A score of 0 is not counted, so it does not use up one of the
// three samples.
void TfrmEnroll::CZKEMFingerFeature(int score) {
  if (score == 0) return;
  ++NumMuestra;
  // The minimum itself passes: with edCalidad at 60, a score of 60 is good and 59 is not.
  const bool good = score >= edCalidad->IntValue();
  static const char* kGood[] = {"% Primera muestra de tres correcta...", "% Segunda muestra de tres correcta...",
                                "% Fin. Tercera y última muestra correcta."};
  static const char* kBad[] = {"% Primera muestra de tres incorrecta...", "% Segunda muestra de tres incorrecta...",
                               "% Fin. Tercera y última muestra incorrecta."};
  // Further samples are dropped here, which also keeps NumMuestra - 1 within the three entries of
  // the message and flag arrays.
  if (NumMuestra > 3) return;
  // The score is put straight before the text, so 72 on a good first sample reads "72% Primera
  // muestra de tres correcta...".
  ShowMessageLine(std::to_string(score) + (good ? kGood : kBad)[NumMuestra - 1]);
  bool* flags[] = {&GoodMuestra1, &GoodMuestra2, &GoodMuestra3};
  *flags[NumMuestra - 1] = good;
  if (NumMuestra < 3) return;
  // After the third sample, good or bad, the terminal is refreshed, enabled and set back to
  // identifying users. One bad sample out of three is enough for the closing error message.
  zkem::TCZKEM& sdk = connection_->Sdk();
  sdk.RefreshData(1);
  sdk.EnableDevice(1, true);
  sdk.StartIdentify();
  if (!GoodMuestra1 || !GoodMuestra2 || !GoodMuestra3) ShowMessageLine("Fin. Hubo errores vuelva a intentarlo");
}

// Ends a capture. Zero means success: the template is fetched from the terminal, kept in Templates
// and stored in the database. Any other result only puts the terminal back to identifying and
// reports the finger.
void TfrmEnroll::CZKEMEnrollFinger(int actionResult) {
  zkem::TCZKEM& sdk = connection_->Sdk();
  const int finger = cbDedo->ItemIndex();
  if (actionResult != 0) {
    sdk.RefreshData(1);
    sdk.EnableDevice(1, true);
    sdk.StartIdentify();
    ShowMessageLine("Error al enrolar el " + std::string(FingerNames()[finger]));
    return;
  }
  const int id = UserNumber();
  const auto fetched = ReadFingerTemplate(sdk, Terminal(), id, finger);
  if (fetched) {
    // Any algorithm number other than 10 is stored as 9. The fetched text goes into Templates
    // before UpdateHuella runs, because that method takes the text to store from there.
    const int algorithm = ZKAlgoritmo == 10 ? 10 : 9;
    (algorithm == 10 ? Templates.template10 : Templates.template9)[finger] = *fetched;
    if (!UpdateHuella(id, finger, algorithm)) ShowMessageLine("Error al guardar el template en la DB");
  } else {
    sdk.CancelOperation();
    sdk.EnableDevice(1, true);
    sdk.StartIdentify();
    ShowMessageLine("Error al recuperar la huella de la terminal");
  }
  // On these terminals the templates are read again from the database, so the boxes and marks show
  // what was really stored, even after a failed fetch or save.
  if (isTFTMachine) {
    ShapeColor(FingerFreeColour());
    TraeHuellas(id);
    DecodeTemplateData();
    MarcaConTemplate();
  } else if (!fetched) {
    ShapeColor(FingerFreeColour());
    MarcaConTemplate();
  }
}

void TfrmEnroll::CZKEMHIDNum(int cardNumber) {
  // The event delivers the card number as a signed int; the cast restores large numbers, so -1
  // becomes 4294967295. That is the largest possible value and has ten digits, so a width of 10
  // fits every card: 12345 becomes 0000012345.
  const std::string card = RellenaIzquierda(std::to_string(static_cast<std::uint32_t>(cardNumber)), 10, '0');
  ShowMessageLine("El dispositivo leyó el RFID " + card);
  // Without this box ticked a card read is only shown, never assigned.
  if (!cbLecturaRF->Checked()) return;
  const int id = UserNumber();
  if (!Ask("¿Desea asignar el RFID " + card + " al usuario " + std::to_string(id) + "?", "Marvek Server",
             ui::MessageKind::Question))
    return;
  edRFID->SetText(card);
  // The database comes first: if the card cannot be stored there, the terminal is not written
  // either.
  if (!UpdateDatosRFID(id, card)) return;
  ui::ProcessMessages();
  EscribeDatosTerminal(true);
}

bool TfrmEnroll::UpdateDatosRFID(int id, const std::string& rfid) {
  soci::session& db = host_.state.Session();
  return EnTransaccion(db, kModule, "Error al actualizar el RFID del usuario", [&] { WriteCard(db, id, rfid); });
}

bool TfrmEnroll::TraeHuellas(int id) {
  // Cleared before the read, so a failed read cannot leave the previous user's templates on show.
  Templates = {};
  return Lectura(host_.state, "Enrol", "Error al leer los templates de la DB",
                 [&] { Templates = ReadStoredFingers(host_.state.Session(), id); });
}

// Stores the text held in Templates for this finger and algorithm, so the caller must have put the
// new template there first. StoredTextOf combines it with the terminal's identity.
bool TfrmEnroll::UpdateHuella(int id, int dedo, int algoritmo) {
  const std::string& loaded = algoritmo == 10 ? Templates.template10[dedo] : Templates.template9[dedo];
  const std::string value = StoredTextOf(Terminal(), loaded);
  soci::session& db = host_.state.Session();
  return EnTransaccion(db, kModule, "Error al actualizar el template del usuario",
                       [&] { WriteFingerTemplate(db, id, dedo, algoritmo, value); });
}

void TfrmEnroll::DecodeTemplateData() {
  const int finger = cbDedo->ItemIndex();
  FingerDetails details;
  // With no finger selected both boxes are emptied. Passing false for partial means a text of
  // fewer than five lines shows nothing.
  if (finger >= 0) details = DetailsOf(Templates.template9[finger], Templates.template10[finger], false);
  mmDatosDispositivo->SetText(details.info);
  mmTemplate->SetText(details.templ);
}

bool TfrmEnroll::SuprimeHuella(int id, int dedo) {
  soci::session& db = host_.state.Session();
  return EnTransaccion(db, kModule, "Error al suprimir el template de huella del usuario",
                       [&] { ClearFinger(db, id, dedo); });
}

void TfrmEnroll::btnSuprimirHuellaDBClick() {
  const int finger = cbDedo->ItemIndex();
  if (!Ask("¿Desea suprimir el Template de Huella del " + std::string(FingerNames()[finger]) + " de la DB?",
             "Marvek Server"))
    return;
  const int id = UserNumber();
  if (id != 0) SuprimeHuella(id, finger);
}

void TfrmEnroll::ShapeColor(ui::Colour colour) { PaintMarks(Shape, colour); }

void TfrmEnroll::MarcaConTemplate() { MarkStored(Shape, Templates); }

// Expects a finger to be selected in cbDedo, since the index goes straight into the array of
// marks.
void TfrmEnroll::MarcaEnrolando() { Shape[cbDedo->ItemIndex()]->SetBackColour(FingerEnrollingColour()); }

void TfrmEnroll::ShapeClick(int finger) {
  ShapeColor(FingerFreeColour());
  Shape[finger]->SetBackColour(FingerStoredColour());
  cbDedo->SetItemIndex(finger);
  // With a user loaded, the marks go back to showing which fingers hold a template. Without one,
  // the clicked mark stays gray as the sign of the selection.
  if (UserNumber() > 0) {
    ShapeColor(FingerFreeColour());
    MarcaConTemplate();
  }
}

void TfrmEnroll::cbDedoChange() {
  const int finger = cbDedo->ItemIndex();
  // An empty selection gives a negative index, which must not reach the array of marks.
  if (finger < 0) return;
  ShapeColor(FingerFreeColour());
  Shape[finger]->SetBackColour(FingerStoredColour());
}

}  // namespace marvek::zkteco

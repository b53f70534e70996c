// The USB enrolment window's frame: its controls, loading the user, the
// reader's connection, a capture's samples and images, and the choice of the
// finger with its marks and stored texts.
#include "EnrollUSB.h"

#include <filesystem>
#include <tuple>
#include <fstream>
#include <iterator>

#include "AppPath.h"
#include "ModuleWindow.h"
#include "TerminalKey.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Enroll";
constexpr const char* kTitle = "EnrollUSB";
// The finger chosen when the window opens, as an index into FingerNames; dedoEnrolando_ starts at
// the same value.
constexpr int kIndiceDerecho = 1;

// Meant for results other than kEngineReady, which ConnectLector sorts out first; a code without a
// case of its own gets the general connection message.
std::string EngineFailureText(int result) {
  switch (result) {
    case zkfp::kDriverNotLoaded: return "El driver no pudo se cargado";
    case zkfp::kNoSensor: return "El sensor no ha sido conectado";
    case zkfp::kWrongDevice: return "El identificador del dispositivo es equivocaco";
    default: return "La conexión con el sensor fallo";
  }
}

// The index counts down the samples still to come: with an EnrollCount of 3, the first sample
// arrives as 3 and the last as 1.
std::string SampleText(int enrollIndex) {
  switch (enrollIndex) {
    case 3: return "Primera muestra adquirida...";
    case 2: return "Segunda muestra adquirida...";
    case 1: return "Tercera y última muestra adquirida...";
    default: return "Error en el evento de enrolamiento";
  }
}

// Quality 0 is a good sample and does not reach this function; ZKFPEngXFeatureInfo returns before
// calling it.
std::string BadSampleText(int quality) {
  switch (quality) {
    case 1: return "Calidad insuficiente, intente nuevamente";
    case 2: return "No se pudo obtener información, intente nuevamente";
    default: return "Error en la muestra, intente nuevamente";
  }
}

std::string OrUnknown(const std::string& text) { return Trim(text).empty() ? "?" : text; }

// Gives empty bytes when the file cannot be opened. The inner block closes the stream before the
// removal, since Windows normally refuses to delete a file that is still open. The error_code
// overload keeps a failed removal from throwing.
PhotoBytes ReadAndRemove(const std::string& path) {
  PhotoBytes bytes;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return bytes;
}

}  // namespace

// The profile base takes its copy of `host` before host_ moves from it, because bases are
// initialised ahead of members. FormCreate comes last, as it writes to labels and pages that the
// Build methods must have made.
TfrmEnrollUSB::TfrmEnrollUSB(ZkHost host, std::unique_ptr<zkfp::TZKFPEngX> reader)
    : ui::Form("TfrmEnrollUSB"),
      EnrollPerfilFotos(host, {.opcion = "EnrollUSB", .conservaSinRegistro = true}),
      host_(std::move(host)),
      reader_(std::move(reader)) {
  SetCaption("Enroll USB");
  SetWidth(900);
  SetHeight(640);
  ui::Panel* body = Add<ui::Panel>("pnlCuerpo", ui::Layout::Row);
  body->SetStretch(true);
  BuildLeftPanel(*body);
  pcEnroll = body->Add<ui::PageControl>("pcEnroll");
  pcEnroll->SetStretch(true);
  BuildHuellas(*pcEnroll->AddPage("tsHuellas", "Huellas"));
  BuildPerfilPersonal(*pcEnroll->AddPage("tsPerfilPersonal", "Perfil de Marvek Personal"));
  BuildPerfilGrupo(*pcEnroll->AddPage("tsPerfilGrupo", "Perfil de Marvek por Grupo"));
  BuildFoto(*pcEnroll->AddPage("tsFoto", "Foto"), *this);
  pnlMensaje = Add<ui::Label>("pnlMensaje");
  AttachEvents();
  OnShow = [this] { FormShow(); };
  OnClose = [this](ui::CloseAction&) { FormClose(); };
  FormCreate();
}

// Ends the engine while reader_ still exists. After a normal close this is the second FormClose,
// and isConnectedUSB, already false, keeps EndEngine from running again.
TfrmEnrollUSB::~TfrmEnrollUSB() { FormClose(); }

void TfrmEnrollUSB::BuildLeftPanel(ui::Control& parent) {
  ui::Panel* left = parent.Add<ui::Panel>("pnlIzquierdo");
  left->SetWidth(180);
  imgFotoDatos = left->Add<ui::Image>("imgFotoDatos");
  imgFotoDatos->SetWidth(160);
  imgFotoDatos->SetHeight(200);
  lblID = left->Add<ui::Label>("lblID");
  lblNombre = left->Add<ui::Label>("lblNombre");
}

void TfrmEnrollUSB::BuildHuellas(ui::TabSheet& page) {
  ui::Panel* top = page.Add<ui::Panel>("pnlHuellas", ui::Layout::Row);
  top->Add<ui::Label>("lblDedo", "Dedo:");
  cbDedo = top->Add<ui::ComboBox>("cbDedo", std::vector<std::string>(FingerNames().begin(), FingerNames().end()));
  cbDedo->SetItemIndex(kIndiceDerecho);
  btnIniciaEnroll = top->Add<ui::Button>("btnIniciaEnroll", "Iniciar enroll");
  btnCancelarEnroll = top->Add<ui::Button>("btnCancelarEnroll", "Cancelar");
  top->Add<ui::Panel>("pnlHuellasSpace")->SetStretch(true);
  btnConectar = top->Add<ui::Button>("btnConectar", "Conectar");
  btnConectar->SetHint("Conectar al Lector USB");
  btnDesconectar = top->Add<ui::Button>("btnDesconectar", "Desconectar");
  btnDesconectar->SetHint("Desconectar del Lector USB");
  ui::Panel* reader = page.Add<ui::Panel>("pnlLector", ui::Layout::Row);
  reader->Add<ui::Label>("lblSerialCaption", "Serial:");
  lblSerial = reader->Add<ui::Label>("lblSerial");
  lblSerial->SetWidth(160);
  reader->Add<ui::Label>("lblModeloCaption", "Modelo:");
  lblModelo = reader->Add<ui::Label>("lblModelo");
  lblModelo->SetStretch(true);
  Shape = BuildHand(page, [this](int f) { ShapeClick(f); });
  ui::Panel* pictures = page.Add<ui::Panel>("pnlMuestras", ui::Layout::Row);
  for (int i = 0; i < 3; ++i) {
    imgHuellaMuestra[i] = pictures->Add<ui::Image>("imgHuella" + std::to_string(i + 1));
    imgHuellaMuestra[i]->SetWidth(90);
    imgHuellaMuestra[i]->SetHeight(110);
    // Samples are numbered from 1 for imgHuellaClick, which takes the 1 off again to index the
    // array.
    imgHuellaMuestra[i]->OnClick = [this, i] { imgHuellaClick(i + 1); };
  }
  imgBigHuella = pictures->Add<ui::Image>("imgBigHuella");
  imgBigHuella->SetWidth(180);
  imgBigHuella->SetHeight(220);
  ui::Panel* actions = page.Add<ui::Panel>("pnlAccionesHuella", ui::Layout::Row);
  btnSuprimirHuellaDB = actions->Add<ui::Button>("btnSuprimirHuellaDB", "Suprimir de la DB");
  btnSuprimirHuellaDB->SetHint("Suprime el Template de huella seleccionada de la DB");
  std::tie(mmDatosDispositivo, mmTemplate) = BuildDetailBoxes(page);

  btnConectar->OnClick = [this] { btnConectarClick(); };
  btnDesconectar->OnClick = [this] { btnDesconectarClick(); };
  btnIniciaEnroll->OnClick = [this] { btnIniciaEnrollClick(); };
  btnCancelarEnroll->OnClick = [this] { btnCancelarEnrollClick(); };
  btnSuprimirHuellaDB->OnClick = [this] { btnSuprimirHuellaDBClick(); };
  cbDedo->OnChange = [this] { cbDedoClick(); };
  // Capture stays disabled until btnConectarClick has a started engine.
  SetCaptureButtons(false);
}

// EnrollCount must stay at 3 to agree with the three sample pictures, the texts of SampleText and
// the 3 - n mapping in ZKFPEngXImageReceived. The callbacks hold `this`; the window owns the
// reader.
void TfrmEnrollUSB::AttachEvents() {
  reader_->EnrollCount = 3;
  reader_->SensorIndex = 0;
  reader_->Threshold = 10;
  reader_->OneToOneThreshold = 10;
  reader_->ForceSecondMatch = false;
  reader_->AutoIdentify = false;
  reader_->IsImageChange = false;
  reader_->OnFeatureInfo = [this](int quality) { ZKFPEngXFeatureInfo(quality); };
  reader_->OnImageReceived = [this](bool valid) { ZKFPEngXImageReceived(valid); };
  reader_->OnEnroll = [this](bool made, const std::string&) { ZKFPEngXEnroll(made); };
}

void TfrmEnrollUSB::FormCreate() {
  lblID->SetCaption("");
  lblSerial->SetCaption("");
  lblModelo->SetCaption("");
  ClearZH();
  NumZH = 1;
  host_.state.ConnectDB();
  FEmpleados.clear();
  pcEnroll->SetActivePageIndex(0);
}

// ShowEnrollUSB has put the user number into lblID by now. Without a number, -1 is looked up, and
// TraeID loads photos and fingers only for numbers above 0.
void TfrmEnrollUSB::FormShow() { TraeID(UserNumber(-1)); }

// Can run more than once: the engine is ended only if it is connected, and the rest merely resets
// state.
void TfrmEnrollUSB::FormClose() {
  if (isConnectedUSB) reader_->EndEngine();
  isConnectedUSB = false;
  isEnrollingUSB = false;
  FEmpleados.clear();
}

// The caption of lblID is where the window keeps its user number, so changing that label changes
// the user that everything else works on. Blank or non-numeric text gives the fallback.
int TfrmEnrollUSB::UserNumber(int fallback) const {
  return zkem::WholeNumber(Trim(lblID->Caption())).value_or(fallback);
}

// Pending messages are handled so that the text appears at once, even in the middle of a longer
// step. Other handlers may therefore run inside this call, so a caller should have its state in
// order before it.
void TfrmEnrollUSB::ShowMessageLine(const std::string& text) {
  pnlMensaje->SetCaption(text);
  ui::ProcessMessages();
}

void TfrmEnrollUSB::SetCaptureButtons(bool enabled) {
  btnIniciaEnroll->SetEnabled(enabled);
  btnCancelarEnroll->SetEnabled(enabled);
}

// Returns false for a failed query as well as for a missing row, and the window stays as it was in
// both cases. The label is set before RefreshFingers, which takes the user number from it.
bool TfrmEnrollUSB::TraeID(int id) {
  std::optional<TerminalUserRow> row;
  if (!Lectura(host_.state, kModule, "Error al leer la tabla", [&] { row = ReadTerminalUser(host_.state.Session(), id); }))
    return false;
  if (!row) return false;
  lblID->SetCaption(std::to_string(id));
  TraePerfilUsuario(*row);
  if (id > 0) {
    TraeFoto(id);
    RefreshFingers();
  }
  return true;
}

// Brings the hand and the text boxes back to what the database holds. The marks are wiped first
// because MarkStored comes last and paints over the free colour; TraeHuellas must precede both the
// details and the marks, which read Templates.
void TfrmEnrollUSB::RefreshFingers() {
  const int id = UserNumber();
  if (id <= 0) return;
  PaintMarks(Shape, FingerFreeColour());
  TraeHuellas(id);
  DecodeTemplateData();
  MarkStored(Shape, Templates);
}

// The flag drops first, so a failed start leaves the window disconnected. The reader's details are
// asked for only after the engine is ready. A blank serial is kept as "?" in Serial, while the
// label shows the reader's own text.
bool TfrmEnrollUSB::ConnectLector() {
  isConnectedUSB = false;
  const int result = reader_->InitEngine();
  if (result != zkfp::kEngineReady) {
    ShowMessageLine(EngineFailureText(result));
    return false;
  }
  Serial = OrUnknown(reader_->SensorSN());
  isConnectedUSB = true;
  Modelo = OrUnknown(reader_->ProduceName());
  ProductVersion = "USB";
  EngineVersion = OrUnknown(reader_->FPEngineVersion());
  lblSerial->SetCaption(reader_->SensorSN());
  lblModelo->SetCaption(reader_->ProduceName());
  ShowMessageLine("Conectado al dispositivo USB");
  LeeTemplates();
  return true;
}

void TfrmEnrollUSB::btnConectarClick() {
  if (isConnectedUSB) {
    ui::MessageInformation("Ya se ha conectado al dispositivo", kTitle);
    // The engine starts afresh: the running one and its capture end first.
    reader_->EndEngine();
    isEnrollingUSB = false;
  }
  // A restart that fails also disables the capture buttons, since they follow the result of the
  // new connection.
  SetCaptureButtons(ConnectLector());
}

void TfrmEnrollUSB::btnDesconectarClick() {
  if (!isConnectedUSB) return;
  lblSerial->SetCaption("");
  lblModelo->SetCaption("");
  ShowMessageLine("Desconectado del dispositivo");
  SetCaptureButtons(false);
  // Both flags fall before EndEngine, so an image event raised while the engine shuts down is
  // ignored by ZKFPEngXImageReceived.
  isConnectedUSB = false;
  isEnrollingUSB = false;
  reader_->EndEngine();
}

void TfrmEnrollUSB::btnIniciaEnrollClick() {
  // A capture needs a started engine: without one the reader would never answer.
  if (!isConnectedUSB) {
    ui::MessageInformation("No se ha conectado al dispositivo", kTitle);
    return;
  }
  const int finger = cbDedo->ItemIndex();
  if (finger < 0) return;
  // A template of either algorithm counts as an existing record. The default answer is No, so
  // pressing Enter by reflex keeps the stored finger.
  if ((!Trim(Templates.template9[finger]).empty() || !Trim(Templates.template10[finger]).empty()) &&
      ui::AskYesNo("Ya hay un registro para este dedo\r\nEl template se perderá\r\n¿Desea recapturar la huella?", kTitle,
                   ui::Answer::No, ui::MessageKind::Information) != ui::Answer::Yes)
    return;
  reader_->BeginEnroll();
  ClearSamples();
  isEnrollingUSB = true;
  // Fixes the finger at the start of the capture, so that it no longer depends on what the combo
  // box shows later.
  dedoEnrolando_ = finger;
  MarcaEnrolando();
  ShowMessageLine("Coloque el dedo sobre el sensor...");
}

void TfrmEnrollUSB::ClearSamples() {
  for (ui::Image* picture : imgHuellaMuestra) picture->Clear();
  imgBigHuella->Clear();
}

// Quality 0 announces the sample during a capture and otherwise only clears the message line. Any
// other value shows its reason and cancels the whole capture: a bad second sample also discards
// the first, and the user has to start again.
void TfrmEnrollUSB::ZKFPEngXFeatureInfo(int quality) {
  ShowMessageLine("");
  if (reader_->IsRegister() && quality == 0) ShowMessageLine(SampleText(reader_->EnrollIndex()));
  if (quality == 0) return;
  ShowMessageLine(BadSampleText(quality));
  ClearEnroll();
}

// One file for each index: with the countdown, the first sample goes to tmp3.jpg and the last to
// tmp1.jpg.
std::string TfrmEnrollUSB::SampleFile(int n) const {
  return EnsureAppFolder("FileTmp") + "tmp" + std::to_string(n) + ".jpg";
}

void TfrmEnrollUSB::ZKFPEngXImageReceived(bool imageValid) {
  if (!imageValid || !isEnrollingUSB) return;
  const int n = reader_->EnrollIndex();
  const std::string file = SampleFile(n);
  std::error_code ignored;
  // An older file of the same name is removed first, so that what is read below comes from this
  // save.
  std::filesystem::remove(file, ignored);
  if (!reader_->SaveJPG(file)) return;
  // The picture keeps the image; the file was only the reader's way of handing it over.
  PhotoBytes image = ReadAndRemove(file);
  // Turns the countdown into left-to-right order: index 3 fills picture 0 and index 1 fills
  // picture 2. An index outside 1 to 3 changes only the large picture. This copy must come before
  // the move below, which gives the bytes away.
  if (n >= 1 && n <= 3) imgHuellaMuestra[3 - n]->SetData(image);
  imgBigHuella->SetData(std::move(image));
}

// The flag falls before CancelEnroll, so late images are dropped. RefreshFingers then loads the
// stored templates again, replacing anything a capture left in Templates and removing the
// enrolling colour.
void TfrmEnrollUSB::ClearEnroll() {
  isEnrollingUSB = false;
  reader_->CancelEnroll();
  if (UserNumber() > 0) RefreshFingers();
}

void TfrmEnrollUSB::btnCancelarEnrollClick() { ClearEnroll(); }

void TfrmEnrollUSB::ShapeClick(int finger) {
  // The capture belongs to the finger it began with: another choice ends it.
  if (reader_->IsRegister()) ClearEnroll();
  PaintMarks(Shape, FingerFreeColour());
  Shape[finger]->SetBackColour(FingerStoredColour());
  // Set before RefreshFingers, because DecodeTemplateData takes the finger from the combo box. The
  // marking above also works without a user; only the stored data below needs a number.
  cbDedo->SetItemIndex(finger);
  const int id = UserNumber();
  if (id <= 0) return;
  RefreshFingers();
  TraeFotoHuella(id, finger);
}

void TfrmEnrollUSB::cbDedoClick() {
  if (reader_->IsRegister()) ClearEnroll();
  const int finger = cbDedo->ItemIndex();
  // A negative index means nothing is chosen and must not reach Shape.
  if (finger < 0) return;
  PaintMarks(Shape, FingerFreeColour());
  Shape[finger]->SetBackColour(FingerStoredColour());
}

void TfrmEnrollUSB::imgHuellaClick(int sample) { imgBigHuella->SetData(imgHuellaMuestra[sample - 1]->Data()); }

// Needs a chosen finger, since the index is used unchecked; btnIniciaEnrollClick has ruled out a
// negative one before it calls this.
void TfrmEnrollUSB::MarcaEnrolando() { Shape[cbDedo->ItemIndex()]->SetBackColour(FingerEnrollingColour()); }

// With no finger chosen, the default FingerDetails overwrites both boxes, so no other finger's
// text stays on view.
void TfrmEnrollUSB::DecodeTemplateData() {
  const int finger = cbDedo->ItemIndex();
  FingerDetails details;
  if (finger >= 0) details = DetailsOf(Templates.template9[finger], Templates.template10[finger], true);
  mmDatosDispositivo->SetText(details.info);
  mmTemplate->SetText(details.templ);
}

// The labels are filled after construction, because FormCreate blanks lblID, and before ShowModal,
// because FormShow loads the user by that label. Each call makes its own window and reader; both
// are destroyed when the modal window closes and the function returns.
void ShowEnrollUSB(ZkHost host, int id, const std::string& nombre, int claveDepartamento) {
  auto w = std::make_unique<TfrmEnrollUSB>(std::move(host), zkfp::NewZKFPEngX());
  w->SetCaption("Enrolando a " + nombre);
  w->Nombre = nombre;
  w->lblID->SetCaption(std::to_string(id));
  w->lblNombre->SetCaption(nombre);
  w->ClaveDepartamento = claveDepartamento;
  w->ShowModal();
}

}  // namespace marvek::zkteco

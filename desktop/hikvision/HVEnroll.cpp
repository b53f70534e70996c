#include "HVEnroll.h"

#include <soci/soci.h>

#include <filesystem>
#include <optional>

#include "Bitacora.h"
#include "HVFiles.h"
#include "HVTextos.h"
#include "HVUsuarios.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::hikvision {
namespace {

using employees::DbRow;
using employees::SqlCommand;

constexpr const char* kWarning = "Marvek ¡Advertencia!";
constexpr const char* kModule = "Enroll";
constexpr int kIndiceDerecho = 6;
constexpr std::uintmax_t kMaximoRostro = 199999;
const ui::Colour kGris{128, 128, 128};
const ui::Colour kAzulCielo{135, 206, 235};

const std::vector<ui::FileFilter> kJpeg = {{"All (*.jpg;*.jpeg)", {"*.jpg", "*.jpeg"}},
                                           {"JPEG Image File (*.jpg)", {"*.jpg"}},
                                           {"JPEG Image File (*.jpeg)", {"*.jpeg"}}};

bool Confirm(const std::string& text) {
  return ui::AskYesNo(text, kWarning, ui::Answer::No, ui::MessageKind::Warning) == ui::Answer::Yes;
}

DateTime Moment(const ui::DateEdit& d, const ui::TimeEdit& t, int ms) {
  const ui::Date& date = d.Date();
  const ui::Time& time = t.Time();
  return DateTime::FromParts(date.year, date.month, date.day, time.hour, time.minute, time.second, ms);
}

void SetMoment(ui::DateEdit& d, ui::TimeEdit& t, const DateTime& value) {
  d.SetDate(ToUiDate(value));
  t.SetTime(ToUiTime(value));
}

DateTime FromValue(const ui::Value& v, const DateTime& fallback) {
  const auto* m = std::get_if<ui::Moment>(&v);
  return m ? DateTime::FromParts(m->date.year, m->date.month, m->date.day, m->time.hour, m->time.minute,
                                 m->time.second)
           : fallback;
}

std::vector<std::uint8_t> BytesOf(const std::string& path) { return LeeBytes(path); }

// A file the operator chose, by the path it stands at: the readers of job
// files do not follow links, and the operator's choice may be one.
std::optional<std::string> ChosenFile(const std::optional<std::string>& chosen) {
  if (!chosen) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(*chosen, ec);
  return ec ? *chosen : real.string();
}

}  // namespace

TfrmHVEnroll::TfrmHVEnroll(MainState& state) : ui::Form("TfrmHVEnroll"), state_(state) {
  SetCaption("Hikvision. Enrolando");
  SetWidth(980);
  SetHeight(680);
  header = std::make_unique<TerminalHeader>(*this, "Usuario:");
  pcEnroll = Add<ui::PageControl>("pcEnroll");
  pcEnroll->SetStretch(true);
  BuildDatos();
  BuildHuellas();
  BuildRostro();
  BuildFoto();
  pnlStatus = Add<ui::Label>("pnlStatus");
  edSegundos = Add<ui::NumberEdit>("edSegundos", kEsperaEnroll);
  edSegundos->SetVisible(false);

  header->btnSeleccionaEstaciones->OnClick = [this] {
    employees::OpenPicker(std::make_unique<TfrmHVSeleccionarEstaciones>(state_), "HVEnroll", *this,
                          header->btnSeleccionaEstaciones);
    ShowRostroPage();
  };
  OnActivate = [this] { Carga(); };

  // Opening
  pnlStatus->SetCaption("");
  header->Clear();
  pcEnroll->SetActivePageIndex(0);
  Nuevo();
  if (const int estacion = LeeDefaultDeviceEnroll(); estacion > 0 && state_.ConnectDB()) {
    TraeEstacion(estacion);
    ShowRostroPage();
  }
}

void TfrmHVEnroll::BuildDatos() {
  tsDatos = pcEnroll->AddPage("tsDatos", "Datos Terminal");
  auto row = [&](const char* name) { return tsDatos->Add<ui::Panel>(name, ui::Layout::Row); };
  ui::Panel* r = row("pnlID");
  r->Add<ui::Label>("lblIDCaption", "ID");
  lblID = r->Add<ui::Label>("lblID");
  r->Add<ui::Label>("lblNombre", "Nombre:");
  edNombre = r->Add<ui::Edit>("edNombre");
  edNombre->SetReadOnly(true);
  r = row("pnlCard");
  r->Add<ui::Label>("lblCard", "Tarjeta:");
  edCard = r->Add<ui::Edit>("edCard");
  edCard->SetMaxLength(50);
  r->Add<ui::Label>("lblPassword", "Contaseña:");
  edPassword = r->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  edPassword->SetMaxLength(40);
  imgVePassword = r->Add<ui::Image>("imgVePassword");
  imgVePassword->SetWidth(24);
  r = row("pnlVerify");
  r->Add<ui::Label>("lblVerifyMode", "Tipo Verificacion:");
  cbVerifyMode = r->Add<ui::ComboBox>("cbVerifyMode", VerifyModeTexts());
  r->Add<ui::Label>("lblLocalUIRight", "Rol");
  cbLocalUIRight = r->Add<ui::ComboBox>("cbLocalUIRight", std::vector<std::string>{"Normal", "Administrador"});
  r = row("pnlFechas");
  r->Add<ui::Label>("lblFechaINI", " Rango del ");
  dtFechaINI = r->Add<ui::DateEdit>("dtFechaINI");
  tmFechaINI = r->Add<ui::TimeEdit>("tmFechaINI");
  r->Add<ui::Label>("lblFechaFIN", "al ");
  dtFechaFIN = r->Add<ui::DateEdit>("dtFechaFIN");
  tmFechaFIN = r->Add<ui::TimeEdit>("tmFechaFIN");
  r = row("pnlMascara");
  r->Add<ui::Label>("lblMascara", "Máscara: ");
  edMascara = r->Add<ui::Edit>("edMascara", "00000000");
  edMascara->SetMaxLength(20);
  btnRango = r->Add<ui::Button>("btnRango", "Calcular");
  lblIDMask = r->Add<ui::Label>("lblIDMask");
  r = row("pnlBotones");
  btnGuardar = r->Add<ui::Button>("btnGuardar", "Guardar");
  btnGuardar->SetHint("Guardar");
  btnEscribeDatosTerminal = r->Add<ui::Button>("btnEscribeDatosTerminal", "Escribir en la terminal");
  btnEscribeDatosTerminal->SetHint(
      "Esta opción registra en la terminal la información de la DB, datos e información biométrica");
  btnLeeDatosTerminal = r->Add<ui::Button>("btnLeeDatosTerminal", "Leer de la terminal");
  btnLeeDatosTerminal->SetHint(
      "Esta opción lee los datos y la información biométrica de la terminal y la registra en la DB");
  btnBorraDatosTerminal = r->Add<ui::Button>("btnBorraDatosTerminal", "Suprimir de la terminal");
  btnBorraDatosTerminal->SetHint(
      "Esta opción suprime de la terminal la información de la DB, datos e información biométrica");
  imgFoto = tsDatos->Add<ui::Image>("imgFoto");

  imgVePassword->OnMouseDown = [this] { edPassword->SetPassword(false); };
  imgVePassword->OnMouseUp = [this] { edPassword->SetPassword(true); };
  edMascara->OnChange = [this] {
    if (edMascara->Text().find_first_not_of("0123456789") != std::string::npos) edMascara->SetText("00000000");
  };
  btnRango->OnClick = [this] { btnRangoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnEscribeDatosTerminal->OnClick = [this] { btnEscribeDatosTerminalClick(); };
  btnLeeDatosTerminal->OnClick = [this] { btnLeeDatosTerminalClick(); };
  btnBorraDatosTerminal->OnClick = [this] { btnBorraDatosTerminalClick(); };
}

void TfrmHVEnroll::BuildHuellas() {
  tsHuellas = pcEnroll->AddPage("tsHuellas", "Huellas");
  ui::Panel* hands = tsHuellas->Add<ui::Panel>("pnlManos", ui::Layout::Row);
  for (int dedo = 0; dedo < kDedos; ++dedo) {
    shpDedos[dedo] = hands->Add<ui::Button>("shpDedo" + std::to_string(dedo + 1), std::to_string(dedo + 1));
    shpDedos[dedo]->SetHint(NombresDedos()[dedo]);
    shpDedos[dedo]->OnClick = [this, dedo] {
      cbDedo->SetItemIndex(dedo);
      Colorea();
    };
  }
  ui::Panel* r = tsHuellas->Add<ui::Panel>("pnlDedo", ui::Layout::Row);
  r->Add<ui::Label>("lblDedo", "Dedo:");
  cbDedo = r->Add<ui::ComboBox>("cbDedo", NombresDedos());
  cbDedo->SetItemIndex(kIndiceDerecho);
  btnIniciaEnroll = r->Add<ui::Button>("btnIniciaEnroll", "Iniciar enroll");
  btnCancelarFP = r->Add<ui::Button>("btnCancelarFP", "Cancelar");
  btnCancelarFP->SetVisible(false);
  btnSuprimirHuellaTerminal = r->Add<ui::Button>("btnSuprimirHuellaTerminal", "Suprimir de la Terminal");
  btnSuprimirHuellaTerminal->SetHint("Suprime el Template de Huella seleccionada de la Terminal ");
  btnSuprimirHuellaDB = r->Add<ui::Button>("btnSuprimirHuellaDB", "Suprimir de la DB");
  btnSuprimirHuellaDB->SetHint("Suprime la Huella seleccionada de la DB");

  cbDedo->OnChange = [this] { Colorea(); };
  btnIniciaEnroll->OnClick = [this] { btnIniciaEnrollClick(); };
  btnCancelarFP->OnClick = [this] { bCancelar = true; };
  btnSuprimirHuellaTerminal->OnClick = [this] { btnSuprimirHuellaTerminalClick(); };
  btnSuprimirHuellaDB->OnClick = [this] { btnSuprimirHuellaDBClick(); };
}

void TfrmHVEnroll::BuildRostro() {
  tsRostro = pcEnroll->AddPage("tsRostro", "Rostro");
  imgFace = tsRostro->Add<ui::Image>("imgFace");
  imgFace->SetStretch(true);
  ui::Panel* r = tsRostro->Add<ui::Panel>("pnlRostro", ui::Layout::Row);
  btnIniciaEnrollFace = r->Add<ui::Button>("btnIniciaEnrollFace", "Iniciar enroll");
  btnSupromirRostroDB = r->Add<ui::Button>("btnSupromirRostroDB", "Suprimir de la DB");
  btnSupromirRostroDB->SetHint("Suprime el Rostro de la Base de Datos");
  btnGetFileFace = r->Add<ui::Button>("btnGetFileFace", "Seleccionar un Archivo");
  btnCancelar = r->Add<ui::Button>("btnCancelar", "Cancelar");
  btnCancelar->SetVisible(false);
  btnSuprimeRostroTerminal = r->Add<ui::Button>("btnSuprimeRostroTerminal", "Suprimir de la Terminal");
  btnSuprimeRostroTerminal->SetHint("Suprime el Template de Rostro de la Terminal ");

  btnIniciaEnrollFace->OnClick = [this] { btnIniciaEnrollFaceClick(); };
  btnSupromirRostroDB->OnClick = [this] { btnSupromirRostroDBClick(); };
  btnGetFileFace->OnClick = [this] { btnGetFileFaceClick(); };
  btnCancelar->OnClick = [this] { bCancelar = true; };
  btnSuprimeRostroTerminal->OnClick = [this] { btnSuprimeRostroTerminalClick(); };
}

void TfrmHVEnroll::BuildFoto() {
  tsFoto = pcEnroll->AddPage("tsFoto", "Foto");
  ui::Panel* thumbs = tsFoto->Add<ui::Panel>("pnlFotos", ui::Layout::Row);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    imgFotos[i] = thumbs->Add<ui::Image>("imgFoto" + n);
    imgFotos[i]->SetWidth(120);
    imgFotos[i]->OnClick = [this, i] { FotoClick(i + 1); };
    btnFotos[i] = thumbs->Add<ui::Button>("btnFoto" + n, "...");
    btnFotos[i]->OnClick = [this, i] { FotoFileClick(i + 1); };
  }
  pnlTopFoto = tsFoto->Add<ui::Label>("pnlTopFoto", "Foto Activa: 1");
  imgFotoActiva = tsFoto->Add<ui::Image>("imgFotoActiva");
  imgFotoActiva->SetStretch(true);
  pmFoto = Add<ui::Menu>("pmFoto");
  mnuBorrarFoto = pmFoto->AddItem("mnuBorrarFoto", "Borrar Foto");
  imgFotoActiva->SetContextMenu(pmFoto);
  mnuBorrarFoto->OnClick = [this] { mnuBorrarFotoClick(); };
}

void TfrmHVEnroll::Status(const std::string& text) {
  pnlStatus->SetCaption(text);
  ui::ProcessMessages();
}

int TfrmHVEnroll::Clave() const { return ValorEntero(lblID->Caption()); }

std::string TfrmHVEnroll::NumeroUsuario() const {
  const std::string mask = Trim(lblIDMask->Caption()), id = Trim(lblID->Caption());
  return !mask.empty() && mask != id ? mask : id;
}

void TfrmHVEnroll::ShowRostroPage() { tsRostro->SetVisible(header->HacesRostro() || !header->Chosen()); }

void TfrmHVEnroll::Colorea() {
  for (int dedo = 0; dedo < kDedos; ++dedo) {
    shpDedos[dedo]->SetBackColour(Template[dedo] ? kGris : kAzulCielo);
    // The selected finger is told apart by its caption, as its outline on the picture.
    shpDedos[dedo]->SetCaption(dedo == DedoSeleccionado() ? "[" + std::to_string(dedo + 1) + "]"
                                                          : std::to_string(dedo + 1));
  }
}

void TfrmHVEnroll::Nuevo() {
  edNombre->SetText("");
  edCard->SetText("");
  edPassword->SetText("");
  SetMoment(*dtFechaINI, *tmFechaINI, InicioPorOmision());
  SetMoment(*dtFechaFIN, *tmFechaFIN, FinPorOmision());
  cbVerifyMode->SetItemIndex(2);  // "Rostro"
  cbLocalUIRight->SetItemIndex(0);
  Template.fill(false);
  Colorea();
}

void TfrmHVEnroll::Carga() {
  if (!state_.ConnectDB()) return;
  TraeEmpleado(ClaveEmpleado);
  TraeUsuario(ClaveEmpleado);
  TraeFoto(ClaveEmpleado);
  TraeFace(ClaveEmpleado);
}

bool TfrmHVEnroll::TraeUsuario(int id) {
  SqlCommand q("Select ID, IDMask, Nombre, Card, Password, VerifyMode, LocalUIRight, FechaINI, FechaFIN");
  for (int dedo = 0; dedo < kDedos; ++dedo)
    q << ", case when Huella" << std::to_string(dedo) << " is null then 0 else 1 end";
  q << " From HVUsuariosTerminal Where ID=:ID ";
  q.Bind("ID", id);
  std::vector<DbRow> rows;
  Lectura(state_, kEnrollHV, "Error al leer el usuario de la terminal", [&] { rows = q.Rows(state_.Session()); });
  if (rows.empty()) return false;
  const DbRow& r = rows.front();
  Nuevo();
  lblID->SetCaption(ui::ValueText(r[0]));
  lblIDMask->SetCaption(ui::ValueText(r[1]));
  edNombre->SetText(ui::ValueText(r[2]));
  edCard->SetText(ui::ValueText(r[3]));
  edPassword->SetText(ui::ValueText(r[4]));
  const int verify = static_cast<int>(ui::ValueToInt(r[5]));
  cbVerifyMode->SetItemIndex(verify >= 0 && verify < 12 ? verify : -1);
  cbLocalUIRight->SetItemIndex(ui::ValueToInt(r[6]) == 1 ? 1 : 0);
  SetMoment(*dtFechaINI, *tmFechaINI, FromValue(r[7], InicioPorOmision()));
  SetMoment(*dtFechaFIN, *tmFechaFIN, FromValue(r[8], FinPorOmision()));
  for (int dedo = 0; dedo < kDedos; ++dedo) Template[dedo] = ui::ValueToInt(r[9 + dedo]) != 0;
  Colorea();
  return true;
}

void TfrmHVEnroll::TraeEmpleado(int clave) {
  if (TraeUsuario(clave)) return;
  SqlCommand q("Select ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno From Empleados "
               "Where ClaveEmpleado=:ClaveEmpleado ");
  q.Bind("ClaveEmpleado", clave);
  std::vector<DbRow> rows;
  Lectura(state_, kModule, "Error al leer la tabla Empleados", [&] { rows = q.Rows(state_.Session()); });
  Nuevo();
  if (rows.empty()) {
    lblID->SetCaption("");
    ui::ShowMessage("La clave de Empleado " + std::to_string(clave) + " no ha sido registrada");
    return;
  }
  const DbRow& r = rows.front();
  lblID->SetCaption(std::to_string(clave));
  edNombre->SetText(ui::ValueText(r[1]) + " " + ui::ValueText(r[2]) + " " + ui::ValueText(r[3]));
  edCard->SetText(std::to_string(clave));
}

void TfrmHVEnroll::TraeFace(int id) {
  // The face goes from the row straight to the image: no copy of it is left in a file.
  imgFace->Clear();
  bool rowExists = false;
  Lectura(state_, kEnrollHV, "Error al leer el template de Rostro del usuario en la db", [&] {
    SqlCommand q("Select Count(*) From HVUsuariosTerminal Where ID = :ID");
    rowExists = q.Bind("ID", id).Scalar(state_.Session()) > 0;
  });
  if (const auto face = LeeBlob(state_, "Rostro", id)) imgFace->SetData(*face);
  TmpRostro = rowExists && !imgFace->Empty();
  imgFace->SetVisible(TmpRostro);
}

void TfrmHVEnroll::TraeFoto(int id) {
  for (ui::Image* img : {imgFoto, imgFotoActiva, imgFotos[0], imgFotos[1], imgFotos[2]}) img->Clear();
  int activa = 0;
  Lectura(state_, kModule, "Formato de foto no soportado. Use JPG|ID: " + std::to_string(id), [&] {
    soci::session& db = state_.Session();
    soci::indicator activeInd = soci::i_null;
    db << "Select FotoActiva From UsuariosTerminal Where ID = :ID", soci::use(id, "ID"),
        soci::into(activa, activeInd);
    if (!db.got_data()) return;
    for (int n = 1; n <= 3; ++n)
      if (auto bytes = LeeBlobEn(db, "UsuariosTerminal", "Foto" + std::to_string(n), id))
        imgFotos[n - 1]->SetData(std::move(*bytes));
  });
  if (activa >= 1 && activa <= 3) {
    imgFoto->SetData(imgFotos[activa - 1]->Data());
    imgFotoActiva->SetData(imgFotos[activa - 1]->Data());
    pnlTopFoto->SetCaption("Foto Activa: " + std::to_string(activa));
  } else {
    pnlTopFoto->SetCaption("Foto Activa: 1");
  }
}

bool TfrmHVEnroll::TraeEstacion(int estacion) { return header->TraeEstacion(state_, estacion); }

void TfrmHVEnroll::btnRangoClick() { lblIDMask->SetCaption(NumeroConMascara(edMascara->Text(), Clave())); }

void TfrmHVEnroll::btnGuardarClick() {
  UsuarioHV u;
  u.id = Clave();
  u.nombre = edNombre->Text();
  u.password = edPassword->Text();
  u.verifyMode = cbVerifyMode->ItemIndex();
  u.localUIRight = cbLocalUIRight->ItemIndex();
  u.fechaIni = Moment(*dtFechaINI, *tmFechaINI, 1);
  u.fechaFin = Moment(*dtFechaFIN, *tmFechaFIN, 999);
  pnlStatus->SetCaption(UpdateUsuarioCard(state_, u, edCard->Text()) ? "¡Se actualizaron los datos!"
                                                                      : "¡Error al actualizar los datos!");
}

bool TfrmHVEnroll::Precondiciones(Need need) {
  if (!header->Chosen()) return InfoBox("Seleccione una Terminal"), false;
  if (need == Need::Huella && header->lblHuella->Caption() == "No") return InfoBox("La Terminal no Soporta Huella"), false;
  if (need == Need::Rostro && header->lblRostro->Caption() == "No") return InfoBox("La Terminal no Soporta Rostro"), false;
  if (Trim(header->lblIP->Caption()).empty()) return InfoBox("Seleccione una Terminal con IP válida"), false;
  if (Clave() <= 0) return InfoBox("Seleccione o de de alta un empleado"), false;
  if (Trim(edNombre->Text()).empty()) return InfoBox("Falta el nombre del empleado"), false;
  return true;
}

bool TfrmHVEnroll::TerminalJob(const std::string& command, const std::vector<std::string>& args,
                               const JobTexts& texts, const std::function<bool(HVJob&)>& requests,
                               const std::function<void(HVJob&)>& answer, const bool* cancel) {
  bCancelar = false;
  const TerminalHV& t = *header->Terminal();
  if (Trim(t.ip).empty() || Trim(t.userName).empty() || Trim(t.password).empty()) return false;
  HVJob job;
  if (!job.Held() || !job.AddDevice(DeviceOf(t)) || (requests && !requests(job))) return false;
  const JobEnd end = job.Run(command, args, texts, static_cast<int>(edSegundos->IntValue()),
                             [this](const std::string& s) { Status(s); }, cancel);
  if (end != JobEnd::Answered) return false;
  Status(job.Answer());
  if (answer) answer(job);
  return true;
}

bool TfrmHVEnroll::HVSetUser() {
  if (!header->HacesRostro() && ToLowerAscii(cbVerifyMode->Text()).find("rostro") != std::string::npos) {
    ui::ShowMessage("La terminal no soporta Rostro, cambie Tipo Verificación");
    return false;
  }
  const std::string numero = NumeroUsuario();
  UserLine line{numero,
                edNombre->Text(),
                Moment(*dtFechaINI, *tmFechaINI, 1),
                Moment(*dtFechaFIN, *tmFechaFIN, 999),
                edPassword->Text(),
                cbLocalUIRight->ItemIndex() == 1,
                cbVerifyMode->ItemIndex(),
                edCard->Text()};
  // The templates and the face travel under the same number as the user line.
  return TerminalJob("setUsers", {}, TextosActualizaTerminal(header->lblIP->Caption()), [&](HVJob& job) {
    return job.AddUser(line) && EscribeBiometricos(state_, job, Clave(), numero);
  }, {}, &bCancelar);
}

bool TfrmHVEnroll::HVGetUser() {
  const TerminalHV& t = *header->Terminal();
  if (Trim(t.ip).empty()) return ErrorBox("Falta la IP de la Terminal"), false;
  if (Trim(t.userName).empty()) return ErrorBox("Se requiere el Nombre del Administrador de la Terminal"), false;
  if (Trim(t.password).empty()) return ErrorBox("Se requiere el Password de la Terminal"), false;
  const bool answered = TerminalJob(
      "getUsers", {}, TextosLectura(t.ip), [&](HVJob& job) { return job.AddRango(NumeroUsuario()); },
      [&](HVJob& job) {
        if (job.Exists("users.dat")) HVReadUsers(state_, job.PathOf("users.dat"));
        HVUpdateAllFP(state_, job);
        HVUpdateAllFaces(state_, job);
        HVUpdateAllCards(state_, job);
      });
  TraeUsuario(Clave());
  TraeFace(Clave());
  return answered;
}

bool TfrmHVEnroll::HVDeleteUser() {
  return TerminalJob("delUsers", {}, TextosActualizaTerminal(header->lblIP->Caption()),
                     [&](HVJob& job) { return job.AddUserNumber(NumeroUsuario()); });
}

bool TfrmHVEnroll::HVDeleteFace() {
  return TerminalJob("delFace", {}, TextosActualizaTerminal(header->lblIP->Caption()),
                     [&](HVJob& job) { return job.AddUserNumber(Trim(lblID->Caption())); });
}

bool TfrmHVEnroll::HVDeleteFP(int dedo) {
  return TerminalJob("delFP", {Trim(lblID->Caption()), std::to_string(dedo)},
                     TextosActualizaTerminal(header->lblIP->Caption()), {});
}

bool TfrmHVEnroll::HVFPCapture(int clave, int dedo) {
  const std::string file = FpFileName(std::to_string(clave), dedo);
  bool stored = false;
  JobTexts texts = TextosActualizaTerminal(header->lblIP->Caption());
  texts.progress = "Enrolando huella en la terminal " + header->lblIP->Caption() + " . Seg. ";
  texts.timeout = "Error al enrolar la huella, consulte la bitacora";
  TerminalJob("fpCapture", {std::to_string(clave), std::to_string(dedo)}, texts, {}, [&](HVJob& job) {
    if (job.Exists(file)) stored = HVUpdateFP(state_, clave, job.PathOf(file), dedo - 1);
  }, &bCancelar);
  return stored;
}

bool TfrmHVEnroll::HVFaceCapture(int clave) {
  const std::string file = FaceFileName(std::to_string(clave));
  bool stored = false;
  JobTexts texts = TextosActualizaTerminal(header->lblIP->Caption());
  texts.progress = "Enrolando rostro en la terminal " + header->lblIP->Caption() + " . Seg. ";
  texts.timeout = "Error al enrolar el Rostro, consulte la bitacora";
  TerminalJob("faceCapture", {std::to_string(clave)}, texts, {}, [&](HVJob& job) {
    if (!job.Exists(file)) return;
    stored = HVUpdateFace(state_, clave, job.PathOf(file));
    if (stored) imgFace->SetData(BytesOf(job.PathOf(file)));
  }, &bCancelar);
  return stored;
}

void TfrmHVEnroll::btnEscribeDatosTerminalClick() {
  if (!Precondiciones(Need::Nothing)) return;
  if (!Confirm("Se actualizaran los datos de la terminal. ¿Continuar? ")) return;
  HVSetUser();
}

void TfrmHVEnroll::btnLeeDatosTerminalClick() {
  if (!Precondiciones(Need::Nothing)) return;
  if (!Confirm("Se actualizaran los datos de la DB con los de la Terminal. ¿Continuar? ")) return;
  HVGetUser();
}

void TfrmHVEnroll::btnBorraDatosTerminalClick() {
  if (!Precondiciones(Need::Nothing)) return;
  if (!Confirm("Esta opción borrará al Usuario de la Terminal\n¿Continuar?")) return;
  HVDeleteUser();
}

void TfrmHVEnroll::btnIniciaEnrollClick() {
  if (!Precondiciones(Need::Huella)) return;
  const int dedo = DedoSeleccionado();
  if (dedo < 0) return;
  if (Template[dedo] && ui::AskYesNo("Ya hay una huella registra para este dedo, ¿ desea sustituirla ?", kTituloMarvek,
                                     ui::Answer::No) != ui::Answer::Yes)
    return;
  btnCancelarFP->SetVisible(true);
  if (HVFPCapture(Clave(), dedo + 1)) {
    Template[dedo] = true;
    Colorea();
    HVSetUser();
  }
  btnCancelarFP->SetVisible(false);
}

void TfrmHVEnroll::btnIniciaEnrollFaceClick() {
  if (!Precondiciones(Need::Rostro)) return;
  btnCancelar->SetVisible(true);
  try {
    if (HVFaceCapture(Clave())) {
      TmpRostro = true;
      imgFace->SetVisible(true);
      btnEscribeDatosTerminalClick();
    }
  } catch (...) {
    btnCancelar->SetVisible(false);
    throw;
  }
  btnCancelar->SetVisible(false);
}

void TfrmHVEnroll::btnGetFileFaceClick() {
  const auto file = ChosenFile(ui::OpenFileDialog("", kJpeg));
  if (!file) return;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(*file, ec);
  if (ec) return;
  if (size > kMaximoRostro) return ErrorBox("La foto debe medir menos de 200Kb", "Marvek ¡Error!");
  if (TmpRostro && !Confirm("La foto enrolada con anterioridad será sustituida\n¿Continuar?")) return;
  if (!HVUpdateFace(state_, Clave(), *file)) return;
  TmpRostro = true;
  imgFace->SetData(BytesOf(*file));
  imgFace->SetVisible(true);
}

void TfrmHVEnroll::btnSuprimirHuellaDBClick() {
  const int dedo = DedoSeleccionado();
  if (dedo < 0) return;
  const std::string nombre = NombresDedos()[dedo];
  if (!Confirm("Esta opción borrará de la Base de Datos\nla Huella correspondiente al dedo \n" + nombre +
               "\n¿Continuar?"))
    return;
  if (DeleteFP(state_, Clave(), dedo)) {
    Template[dedo] = false;
    Colorea();
    pnlStatus->SetCaption("Se suprimió la huella del dedo " + nombre + " de la DB.");
  } else {
    pnlStatus->SetCaption("Error al suprimir de la DB la huella");
  }
}

void TfrmHVEnroll::btnSuprimirHuellaTerminalClick() {
  if (!Precondiciones(Need::Nothing)) return;
  const int dedo = DedoSeleccionado();
  if (dedo < 0) return;
  if (!Confirm("Esta opción borrará la Huella " + NombresDedos()[dedo] + " de la Terminal\n¿Continuar?")) return;
  HVDeleteFP(dedo + 1);
}

void TfrmHVEnroll::btnSupromirRostroDBClick() {
  if (!Confirm("Esta opción borrará de la Base de Datos\nel Rostro del Empleado\n¿Continuar?")) return;
  if (DeleteFace(state_, Clave())) {
    TmpRostro = false;
    imgFace->Clear();
    imgFace->SetVisible(false);
    pnlStatus->SetCaption("Se suprimió el Rostro de la DB.");
  } else {
    pnlStatus->SetCaption("Error al suprimir de la DB el Rostro");
  }
}

void TfrmHVEnroll::btnSuprimeRostroTerminalClick() {
  if (!Precondiciones(Need::Nothing)) return;
  if (!Confirm("Esta opción borrará el Rostro del Usuario de la Terminal\n¿Continuar?")) return;
  HVDeleteFace();
}

namespace {

bool UpdateFoto(MainState& state, int id, const std::string& file, int activa) {
  const std::string column = "Foto" + std::to_string(activa);
  soci::session& db = state.Session();
  if (file.empty())
    return EnTransaccion(db, "MarvekEnroll", "Error al actualizar la foto del usuario", [&] {
      db << "Update UsuariosTerminal Set FotoActiva = " + std::to_string(activa) + ", " + column +
                " = null Where ID = :ID",
          soci::use(id, "ID");
    });
  std::error_code ec;
  if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::regular) return false;
  const std::vector<std::uint8_t> bytes = LeeBytes(file);
  return EnTransaccion(db, "MarvekEnroll", "Error al actualizar la foto del usuario", [&] {
    soci::blob blob(db);
    if (!bytes.empty()) blob.write(0, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    db << "Update UsuariosTerminal Set FotoActiva = " + std::to_string(activa) + ", " + column +
              " = :Foto Where ID = :ID",
        soci::use(blob, "Foto"), soci::use(id, "ID");
  });
}

bool UpdateFotoActiva(MainState& state, int id, int activa) {
  soci::session& db = state.Session();
  return EnTransaccion(db, "Enroll", "Error al actualizar la foto activa del usuario", [&] {
    db << "Update UsuariosTerminal Set FotoActiva = :FotoActiva Where ID = :ID", soci::use(activa, "FotoActiva"),
        soci::use(id, "ID");
  });
}

}  // namespace

void TfrmHVEnroll::FotoFileClick(int n) {
  const auto file = ChosenFile(ui::OpenFileDialog("", kJpeg));
  if (!file || Clave() <= 0) return;
  imgFotos[n - 1]->SetData(BytesOf(*file));
  imgFoto->SetData(imgFotos[n - 1]->Data());
  imgFotoActiva->SetData(imgFotos[n - 1]->Data());
  pnlTopFoto->SetCaption("Foto Activa: " + std::to_string(n));
  UpdateFoto(state_, Clave(), *file, n);
}

void TfrmHVEnroll::FotoClick(int n) {
  if (Clave() <= 0) return;
  imgFoto->SetData(imgFotos[n - 1]->Data());
  imgFotoActiva->SetData(imgFotos[n - 1]->Data());
  pnlTopFoto->SetCaption("Foto Activa: " + std::to_string(n));
  UpdateFotoActiva(state_, Clave(), n);
}

void TfrmHVEnroll::mnuBorrarFotoClick() {
  if (Clave() <= 0) return;
  const std::string header = pnlTopFoto->Caption();
  for (int n = 1; n <= 3; ++n) {
    if (header.find(std::to_string(n)) == std::string::npos) continue;
    imgFoto->Clear();
    imgFotoActiva->Clear();
    imgFotos[n - 1]->Clear();
    UpdateFoto(state_, Clave(), "", n);
  }
}

}  // namespace marvek::hikvision

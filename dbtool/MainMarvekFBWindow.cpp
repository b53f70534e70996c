#include "MainMarvekFBWindow.h"

#include "ProgramImages.h"
#include "Settings.h"
#include "Text.h"

namespace marvek {
namespace {

constexpr int kMaxFileName = 255;
constexpr int kLabelWidth = 100;

}  // namespace

TfrmMainMarvekFB::TfrmMainMarvekFB() : ui::Form("TfrmMainMarvekFB"), logic_(*this) {
  SetCaption(dbtool::TfrmMainMarvekFB::kTitle);
  SetWidth(520);
  SetHeight(330);
  mnuArchivoMenu = Add<ui::Menu>("mnuArchivoMenu");
  mnuSalir = mnuArchivoMenu->AddItem("mnuSalir", "Salir");
  mnuSalir->SetImageIndex(imagen::kSalir);
  ui::Panel* menuBar = Add<ui::Panel>("pnlMenu", ui::Layout::Row);
  mnuArchivo = menuBar->Add<ui::Button>("mnuArchivo", "Archivo");
  mnuArchivo->SetDropDown(mnuArchivoMenu);
  pgcPrincipal = Add<ui::PageControl>("pgcPrincipal");
  pgcPrincipal->SetStretch(true);
  BuildDatabaseTab();
  BuildIncidenceTab();
  StatusBar1 = Add<ui::StatusBar>("StatusBar1", 1);

  mnuSalir->OnClick = [this] { mnuSalirClick(); };
  btnBuscarBaseDeDatos->OnClick = [this] { btnBuscarBaseDeDatosClick(); };
  imgVerPassword->OnMouseDown = [this] { imgVerPasswordMouseDown(); };
  imgVerPassword->OnMouseUp = [this] { imgVerPasswordMouseUp(); };
  btnCrearBaseDeDatos->OnClick = [this] { btnCrearBaseDeDatosClick(); };
  btnProbarConexion->OnClick = [this] { btnProbarConexionClick(); };
  // The window is the program: closing it ends the event loop.
  OnClose = [](ui::CloseAction&) {
    if (ui::Backend* backend = ui::CurrentBackendOrNull()) backend->Quit();
  };
  FormCreate();
}

ui::Panel* TfrmMainMarvekFB::FieldRow(ui::Control& parent, const char* name, const char* caption) {
  ui::Panel* row = parent.Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
  row->Add<ui::Label>(std::string("lbl") + name, caption)->SetWidth(kLabelWidth);
  return row;
}

void TfrmMainMarvekFB::BuildDatabaseTab() {
  tsBaseDeDatos = pgcPrincipal->AddPage("tsBaseDeDatos", "Base de Datos");
  edtServidor = FieldRow(*tsBaseDeDatos, "Servidor", "Servidor:")->Add<ui::Edit>("edtServidor");
  ui::Panel* file = FieldRow(*tsBaseDeDatos, "BaseDeDatos", "Base de Datos:");
  edtBaseDeDatos = file->Add<ui::Edit>("edtBaseDeDatos");
  edtBaseDeDatos->SetMaxLength(kMaxFileName);
  edtBaseDeDatos->SetStretch(true);
  btnBuscarBaseDeDatos = file->Add<ui::Button>("btnBuscarBaseDeDatos");
  btnBuscarBaseDeDatos->SetHint("Base de Datos");
  btnBuscarBaseDeDatos->SetImageIndex(imagen::kAbrirArchivo);
  edtUsuario = FieldRow(*tsBaseDeDatos, "Usuario", "Usuario:")->Add<ui::Edit>("edtUsuario");
  ui::Panel* password = FieldRow(*tsBaseDeDatos, "Password", "Password:");
  edtPassword = password->Add<ui::Edit>("edtPassword");
  edtPassword->SetPassword(true);
  imgVerPassword = password->Add<ui::Image>("imgVerPassword");
  imgVerPassword->SetHint("Ver Password");
  imgVerPassword->SetImageIndex(imagen::kVerPassword);
  imgVerPassword->SetWidth(24);
  edtPuerto = FieldRow(*tsBaseDeDatos, "Puerto", "Puerto:")->Add<ui::NumberEdit>("edtPuerto");
  edtPuerto->SetDecimals(0);
  edtPuerto->SetRange(0, 65535);
  ui::Panel* buttons = tsBaseDeDatos->Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnCrearBaseDeDatos = buttons->Add<ui::Button>("btnCrearBaseDeDatos", "Crear Base de Datos");
  btnProbarConexion = buttons->Add<ui::Button>("btnProbarConexion", "Probar conexión");
  btnCrearBaseDeDatos->SetImageIndex(imagen::kCrearBaseDeDatos);
  btnProbarConexion->SetImageIndex(imagen::kProbarConexion);
}

void TfrmMainMarvekFB::BuildIncidenceTab() {
  tsIncidencias = pgcPrincipal->AddPage("tsIncidencias", "Incidencias");
  // In the order of schema::IncidenceVariant.
  rgIncidencias = tsIncidencias->Add<ui::RadioGroup>(
      "rgIncidencias", "Incidencias compatibles con:",
      std::vector<std::string>{"NOI", "CONTPAQi® Nóminas", "Marvek ®"});
}

void TfrmMainMarvekFB::FormCreate() {
  logic_.FormCreate();
  ui::ApplySkin(logic_.Skin());
  ShowFields();
  SetCaption(logic_.Caption());
  pgcPrincipal->SetActivePageIndex(0);
}

void TfrmMainMarvekFB::ShowFields() {
  const auto& f = logic_.Campos();
  edtServidor->SetText(f.servidor);
  edtBaseDeDatos->SetText(f.baseDeDatos);
  edtUsuario->SetText(f.usuario);
  edtPassword->SetText(f.password);
  edtPuerto->SetValue(static_cast<double>(ToIntDef(Trim(f.puerto), 0)));
  rgIncidencias->SetItemIndex(static_cast<int>(f.incidencias));
}

void TfrmMainMarvekFB::ReadFields() {
  auto& f = logic_.Campos();
  f.servidor = edtServidor->Text();
  f.baseDeDatos = edtBaseDeDatos->Text();
  f.usuario = edtUsuario->Text();
  f.password = edtPassword->Text();
  // An empty port field is a value of 0; both leave the text empty.
  const long long port = edtPuerto->IntValue();
  f.puerto = port == 0 ? std::string() : std::to_string(port);
  const int variant = rgIncidencias->ItemIndex();
  f.incidencias = variant < 0 ? schema::IncidenceVariant::Marvek : static_cast<schema::IncidenceVariant>(variant);
}

void TfrmMainMarvekFB::btnCrearBaseDeDatosClick() {
  ReadFields();
  logic_.btnCrearBaseDeDatosClick();
}

void TfrmMainMarvekFB::btnProbarConexionClick() {
  ReadFields();
  logic_.btnProbarConexionClick();
}

void TfrmMainMarvekFB::btnBuscarBaseDeDatosClick() {
  const auto chosen = ui::OpenFileDialog(
      "Base de Datos", {{"Firebird DataBase (*.fdb)", {"*.fdb"}}, {"All files (*.*)", {"*"}}});
  if (chosen) edtBaseDeDatos->SetText(chosen->substr(0, kMaxFileName));
}

void TfrmMainMarvekFB::imgVerPasswordMouseDown() { edtPassword->SetPassword(false); }

void TfrmMainMarvekFB::imgVerPasswordMouseUp() { edtPassword->SetPassword(true); }

void TfrmMainMarvekFB::mnuSalirClick() { Close(); }

void TfrmMainMarvekFB::Status(const std::string& text) { StatusBar1->SetPanelText(0, text); }

void TfrmMainMarvekFB::Message(Box kind, const std::string& title, const std::string& text) {
  if (kind == Box::Information)
    ui::MessageInformation(text, title);
  else
    ui::MessageError(text, title);
}

void TfrmMainMarvekFB::ProcessMessages() { ui::ProcessMessages(); }

}  // namespace marvek

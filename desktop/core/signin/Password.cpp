#include "Password.h"

#include "ProgramImages.h"
#include "Text.h"

namespace marvek {

TfrmPassword::TfrmPassword(MainState& state, SignInHost& host) : ui::Form("TfrmPassword"), logic_(state, host) {
  SetCaption("Marvek");
  SetHeight(300);
  SetPlacement(ui::Placement::CentreMainForm);  // the screen at start, the main window for the second login
  SetLayout(ui::Layout::Row);
  ui::Panel* pnlLogin = Add<ui::Panel>("pnlLogin");
  btnMarvekDBFB = pnlLogin->Add<ui::Button>("btnMarvekDBFB", "MarvekDBFB");
  btnMarvekDBFB->SetHint("Generar una base de datos nueva");
  btnMarvekDBFB->SetImageIndex(imagen::kBaseDeDatos);
  pnlLogin->Add<ui::Label>("lblUserName", "Usuario:");
  edUserName = pnlLogin->Add<ui::Edit>("edUserName", "sysdba");
  pnlLogin->Add<ui::Label>("lblPassword", "Password:");
  ui::Panel* pnlPassword = pnlLogin->Add<ui::Panel>("pnlPassword", ui::Layout::Row);
  edPassword = pnlPassword->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  edPassword->SetStretch(true);
  imgVePassword = pnlPassword->Add<ui::Button>("imgVePassword");
  imgVePassword->SetHint("Ver Password");
  imgVePassword->SetImageIndex(imagen::kVerPassword);
  pnlLogin->Add<ui::Label>("lblServer", "Server:");
  edServer = pnlLogin->Add<ui::Edit>("edServer", "localhost");
  pnlLogin->Add<ui::Label>("lblDataBase", "Base de Datos:");
  ui::Panel* pnlDataBase = pnlLogin->Add<ui::Panel>("pnlDataBase", ui::Layout::Row);
  edDataBase = pnlDataBase->Add<ui::Edit>("edDataBase");
  edDataBase->SetStretch(true);
  btnDataBase = pnlDataBase->Add<ui::Button>("btnDataBase");
  btnDataBase->SetHint("Base de Datos");
  btnDataBase->SetImageIndex(imagen::kAbrirArchivo);
  cbGuardarPassword = pnlLogin->Add<ui::CheckBox>("cbGuardarPassword", "Guardar Password:");
  ui::Panel* pnlButtons = pnlLogin->Add<ui::Panel>("pnlButtons", ui::Layout::Row);
  btnSeleccionarEmpresa = pnlButtons->Add<ui::Button>("btnSeleccionarEmpresa", "Seleccionar Empresa");
  btnProbarConexion = pnlButtons->Add<ui::Button>("btnProbarConexion", "Probar conexión");
  btnProbarConexion->SetImageIndex(imagen::kProbarConexion);
  btnAceptar = pnlButtons->Add<ui::Button>("btnAceptar", "Aceptar");
  btnAceptar->SetImageIndex(imagen::kAceptar);
  btnAceptar->SetDefault(true);

  pnlEmpresas = Add<ui::Panel>("pnlEmpresas");
  pnlEmpresas->SetStretch(true);
  gcEmpresas = pnlEmpresas->Add<ui::Grid>("gcEmpresas");
  gcEmpresas->SetStretch(true);
  // The stored password is a secret: the grid never shows it, not even enciphered.
  for (const char* caption : {"ID ", "DB ", "Servidor", "Usuario", "Empresa "})
    gcEmpresas->AddColumn({.name = caption, .caption = caption});
  ui::Panel* pnlEmpresasButtons = pnlEmpresas->Add<ui::Panel>("pnlEmpresasButtons", ui::Layout::Row);
  btnAnadir = pnlEmpresasButtons->Add<ui::Button>("btnAnadir", "Añadir");
  btnGuardar = pnlEmpresasButtons->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = pnlEmpresasButtons->Add<ui::Button>("btnSuprimir", "Suprimir");
  btnAnadir->SetImageIndex(imagen::kAnadir);
  btnGuardar->SetImageIndex(imagen::kGuardar);
  btnSuprimir->SetImageIndex(imagen::kSuprimir);

  btnAceptar->OnClick = [this] { btnAceptarClick(); };
  edUserName->OnEnterKey = [this] { btnAceptarClick(); };
  edPassword->OnEnterKey = [this] { btnAceptarClick(); };
  imgVePassword->OnMouseDown = [this] { imgVePasswordMouseDown(); };
  imgVePassword->OnMouseUp = [this] { imgVePasswordMouseUp(); };
  btnDataBase->OnClick = [this] { btnDataBaseClick(); };
  btnSeleccionarEmpresa->OnClick = [this] { btnSeleccionarEmpresaClick(); };
  gcEmpresas->OnFocusedRowChanged = [this] { gcEmpresasFocusedRecordChanged(); };
  gcEmpresas->OnDblClick = [this] { gcEmpresasFocusedRecordChanged(); };
  btnAnadir->OnClick = [this] { btnAnadirClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnProbarConexion->OnClick = [this] { btnProbarConexionClick(); };
  btnMarvekDBFB->OnClick = [this] { btnMarvekDBFBClick(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  FormCreate();
}

void TfrmPassword::ToLogic() {
  logic_.edUserName = edUserName->Text();
  logic_.edPassword = edPassword->Text();
  logic_.edServer = edServer->Text();
  logic_.edDataBase = edDataBase->Text();
  logic_.cbGuardarPassword = cbGuardarPassword->Checked();
}

void TfrmPassword::FromLogic() {
  edUserName->SetText(logic_.edUserName);
  edPassword->SetText(logic_.edPassword);
  edServer->SetText(logic_.edServer);
  edDataBase->SetText(logic_.edDataBase);
  cbGuardarPassword->SetChecked(logic_.cbGuardarPassword);
  SetWidth(logic_.Width);
  const bool wide = logic_.Width > PasswordLogic::kNarrowWidth;
  pnlEmpresas->SetVisible(wide);
  btnSeleccionarEmpresa->SetImageIndex(wide ? imagen::kOcultarEmpresas : imagen::kMostrarEmpresas);
}

// The keyboard starts in the first field still to fill, else on "Aceptar".
void TfrmPassword::FocusFirstEmptyField() {
  for (ui::Edit* field : {edUserName, edPassword, edServer, edDataBase})
    if (Trim(field->Text()).empty()) {
      SetActiveControl(field);
      return;
    }
  SetActiveControl(btnAceptar);
}

void TfrmPassword::FillGrid() {
  filling_ = true;
  gcEmpresas->ClearRows();
  for (const Profile& p : logic_.Profiles())
    gcEmpresas->AddRow({ui::Value(static_cast<long long>(p.ID)), ui::Value(p.DB), ui::Value(p.Server),
                        ui::Value(p.UserName), ui::Value(p.Empresa)});
  gcEmpresas->SetFocusedRow(logic_.FocusedRow());
  filling_ = false;
}

void TfrmPassword::FormCreate() {
  logic_.FormCreate();
  FromLogic();
  FillGrid();
  FocusFirstEmptyField();
}

void TfrmPassword::btnAceptarClick() {
  ToLogic();
  const PasswordLogic::Outcome outcome = logic_.btnAceptarClick();
  FromLogic();
  if (outcome == PasswordLogic::Outcome::SignedIn || outcome == PasswordLogic::Outcome::Ended) {
    SetModalResult(outcome == PasswordLogic::Outcome::SignedIn ? ui::ModalResult::Ok : ui::ModalResult::Cancel);
    Close();
  }
}

void TfrmPassword::FormClose(ui::CloseAction&) { logic_.FormClose(); }

void TfrmPassword::imgVePasswordMouseDown() { edPassword->SetPassword(false); }
void TfrmPassword::imgVePasswordMouseUp() { edPassword->SetPassword(true); }

void TfrmPassword::btnDataBaseClick() {
  const auto file = ui::OpenFileDialog("Base de Datos", {{"Firebird DataBase (*.fdb)", {"*.fdb"}}, {"All files (*.*)", {"*"}}});
  if (file) edDataBase->SetText(*file);
}

void TfrmPassword::btnSeleccionarEmpresaClick() {
  WithFields([this] { logic_.btnSeleccionarEmpresaClick(); });
}

void TfrmPassword::gcEmpresasFocusedRecordChanged() {
  if (filling_) return;
  WithFields([this] { logic_.gcEmpresasFocusedRecordChanged(gcEmpresas->FocusedRow()); });
}

void TfrmPassword::btnAnadirClick() {
  WithFields([this] { logic_.btnAnadirClick(); });
  FillGrid();
}

void TfrmPassword::btnGuardarClick() {
  WithFields([this] { logic_.btnGuardarClick(); });
  FillGrid();
}

void TfrmPassword::btnSuprimirClick() {
  WithFields([this] { logic_.btnSuprimirClick(); });
  FillGrid();
}

void TfrmPassword::btnProbarConexionClick() {
  WithFields([this] { logic_.btnProbarConexionClick(); });
}

void TfrmPassword::btnMarvekDBFBClick() { logic_.btnMarvekDBFBClick(); }

}  // namespace marvek

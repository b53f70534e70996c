/*
 * Builds the boxes of a database connection on a page and converts between their contents and
 * ConnectionParams. Crea must run first, since Params and Muestra use the pointers it fills in
 * without checking them. The struct holds plain pointers to controls added to the page, so copies
 * of it refer to the same boxes and are usable only while those exist.
 */
#include "CajasConexion.h"

#include "Text.h"

namespace marvek::payroll {
namespace {

ui::Edit* Caja(ui::Control& parent, const std::string& name, const std::string& caption, int width = 220) {
  ui::Panel* row = parent.Add<ui::Panel>("pnl" + name, ui::Layout::Row);
  row->Add<ui::Label>("lbl" + name, caption)->SetWidth(110);
  ui::Edit* edit = row->Add<ui::Edit>(name);
  edit->SetWidth(width);
  return edit;
}

}  // namespace

CajasConexion CajasConexion::Crea(ui::Control& page) {
  CajasConexion c;
  c.edServer = Caja(page, "edServer", "Servidor:");
  c.edServer->SetText("localhost");
  c.edDataBase = Caja(page, "edDataBase", "Base de Datos:", 400);
  // The parent of the edit is the row panel made by Caja, which puts the button beside the box.
  c.btnDataBase = c.edDataBase->Parent()->Add<ui::Button>("btnDataBase", "...");
  c.edUserName = Caja(page, "edUserName", "Usuario:");
  c.edPassword = Caja(page, "edPassword", "Password:");
  c.edPassword->SetPassword(true);
  ui::Panel* puerto = page.Add<ui::Panel>("pnlPort", ui::Layout::Row);
  puerto->Add<ui::Label>("lblPort", "Port:")->SetWidth(110);
  c.edPort = puerto->Add<ui::NumberEdit>("edPort", ConnectionParams::kDefaultPort);
  c.edPort->SetRange(1, 65535);
  c.edPort->SetWidth(90);
  // The handler keeps a copy of the edit's pointer because c is a local that is gone when the
  // button is clicked. Cancelling the dialog leaves the text as it was.
  ui::Edit* database = c.edDataBase;
  c.btnDataBase->OnClick = [database] {
    if (const auto file = ui::OpenFileDialog("", {{"Firebird DataBase", {"*.fdb"}}, {"All files", {"*.*"}}}))
      database->SetText(*file);
  };
  return c;
}

ConnectionParams CajasConexion::Params() const {
  ConnectionParams p;
  p.server = Trim(edServer->Text());
  p.database = Trim(edDataBase->Text());
  p.user = Trim(edUserName->Text());
  // The password is taken exactly as typed, spaces included, while the other texts are trimmed.
  p.password = edPassword->Text();
  p.port = static_cast<int>(edPort->IntValue());
  return p;
}

void CajasConexion::Muestra(const ConnectionParams& p) {
  edServer->SetText(p.server);
  edDataBase->SetText(p.database);
  edUserName->SetText(p.user);
  edPassword->SetText(p.password);
  edPort->SetValue(p.port);
}

}  // namespace marvek::payroll

/*
 * Builds the controls both station windows have in common and carries out their shared steps:
 * load, empty, check, delete and read from the device. A load writes the number into lblEstacion,
 * and ChosenEstacion then prefers that caption to the typed number. Values gathers the edits with
 * the key still in plain text. The free functions below the class keep no state; they work on what
 * the caller passes and answer through message boxes, the status label or their result.
 */
#include "StationForm.h"

#include "TerminalConnection.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {
constexpr const char* kTitle = "Estaciones";
// Both the starting value of edPort and the value ClearStation puts back.
constexpr int kDefaultPort = 4370;
}

// The name "IP" gives the controls pnlIP and lblIPCaption; the caller adds the edit to the
// returned row.
ui::Panel* StationRow(ui::Control& parent, const char* name, const char* caption) {
  ui::Panel* row = parent.Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
  row->Add<ui::Label>(std::string("lbl") + name + "Caption", caption)->SetWidth(110);
  return row;
}

// The button pointers and pnlStatus stay null until the derived window calls AddButtonsAndStatus.
StationWindow::StationWindow(const char* name, ZkHost host) : ui::Form(name), host_(std::move(host)) {
  ui::Panel* r = StationRow(*this, "Estacion", "Estación:");
  edEstacion = r->Add<ui::NumberEdit>("edEstacion");
  edEstacion->SetDecimals(0);
  // The upper limit is the largest 32-bit int, so a number in range survives the casts to int; 0
  // means no station.
  edEstacion->SetRange(0, 2147483647);
  lblEstacion = r->Add<ui::Label>("lblEstacion");
  btnSeleccionaEstaciones = r->Add<ui::Button>("btnSeleccionaEstaciones", "...");
  edDescripcion = StationRow(*this, "Descripcion", "Descripción")->Add<ui::Edit>("edDescripcion");
  edIP = StationRow(*this, "IP", "IP")->Add<ui::Edit>("edIP");
  edPort = StationRow(*this, "Port", "Puerto:")->Add<ui::NumberEdit>("edPort", kDefaultPort);
  edPort->SetDecimals(0);
  edPort->SetRange(1, 65535);
  edModelo = StationRow(*this, "Modelo", "Modelo")->Add<ui::Edit>("edModelo");
  edSerial = StationRow(*this, "Serial", "Serial")->Add<ui::Edit>("edSerial");
  r = StationRow(*this, "Password", "Password");
  edPassword = r->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  cbMostrarPassword = r->Add<ui::CheckBox>("cbMostrarPassword", "Mostrar");
  // The flag is the opposite of the tick: a ticked box gives SetPassword(false), which shows the
  // key.
  cbMostrarPassword->OnChange = [this] { edPassword->SetPassword(!cbMostrarPassword->Checked()); };
  // TraeEstacion is virtual and runs only when Enter is pressed, after construction, so the
  // derived window's version is called.
  edEstacion->OnEnterKey = [this] { TraeEstacion(static_cast<int>(edEstacion->IntValue())); };
}

void StationWindow::AddButtonsAndStatus() {
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = buttons->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = buttons->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = buttons->Add<ui::Button>("btnSuprimir", "Suprimir");
  btnLeerDatosTerminal = buttons->Add<ui::Button>("btnLeerDatosTerminal", "Leer datos de la Terminal");
  pnlStatus = Add<ui::Label>("pnlStatus");
}

// True only when the row was found and shown. Number 0 and a failed read leave the edits
// untouched, while a missing row empties them.
bool StationWindow::LoadStation(const StationTable& table, int estacion) {
  if (estacion == 0) {
    ui::MessageInformation("Seleccione una Estación", "Marvek");
    return false;
  }
  // Declared outside the try so that only the read is guarded; an exception thrown while the edits
  // are filled goes on to the caller.
  std::optional<std::vector<ui::Value>> loaded;
  try {
    loaded = table.Load(host_.state.Session(), estacion);
  } catch (const std::exception& e) {
    // A failed read is logged; the window stays as it was.
    table.LogReadError(e);
    return false;
  }
  if (!loaded) {
    ClearStation();
    ui::ShowMessage("La Estación " + std::to_string(estacion) + " no ha sido registrada");
    return false;
  }
  // The indexes follow the select list in StationTable::Load, from 0 for Descripcion to 5 for
  // Password; change both together.
  const std::vector<ui::Value>& columns = *loaded;
  edEstacion->SetValue(estacion);
  lblEstacion->SetCaption(std::to_string(estacion));
  edDescripcion->SetText(ui::ValueText(columns[0]));
  edIP->SetText(ui::ValueText(columns[1]));
  edPort->SetValue(static_cast<double>(ui::ValueToInt(columns[2])));
  edModelo->SetText(ui::ValueText(columns[3]));
  edSerial->SetText(ui::ValueText(columns[4]));
  // A key that cannot be deciphered shows as an empty edit, where KeyTextOf throws for the same
  // case.
  edPassword->SetText(PlainKeyText(ui::ValueText(columns[5])).value_or(""));
  return true;
}

void StationWindow::ClearStation() {
  lblEstacion->SetCaption("");
  for (ui::Edit* e : {edDescripcion, edIP, edModelo, edSerial, edPassword}) e->SetText("");
  edPort->SetValue(kDefaultPort);
}

// With 12 loaded and 15 typed but not loaded, this gives 12; with an empty caption it gives 15. A
// caption that is no whole number gives 0, which the checks treat as no station.
int StationWindow::ChosenEstacion() const {
  const std::string loaded = Trim(lblEstacion->Caption());
  return loaded.empty() ? static_cast<int>(edEstacion->IntValue()) : zkem::WholeNumber(loaded).value_or(0);
}

StationValues StationWindow::Values() const {
  // Designated initializers must keep the member order of StationValues, so port comes last.
  return {.descripcion = edDescripcion->Text(),
          .ip = edIP->Text(),
          .modelo = edModelo->Text(),
          .serial = edSerial->Text(),
          .password = edPassword->Text(),
          .port = static_cast<int>(edPort->IntValue())};
}

bool StationSaveChecks(int estacion, const std::string& descripcion, const std::string& ip, const std::string& serial) {
  // All four conditions are worked out when the table is built; the loop only picks the first that
  // is true. Trim makes a text of blanks count as missing.
  const struct {
    bool fails;
    const char* text;
    const char* title;
  } checks[] = {{estacion == 0, "Para registrar una nueva estación oprima el botón Nuevo", kTitle},
                {Trim(descripcion).empty(), "Falta la descripción", kTitle},
                {Trim(ip).empty(), "Falta la IP", "Marvek"},
                {Trim(serial).empty(), "Oprima el botón \"Leer datos de la Terminal\"", kTitle}};
  for (const auto& c : checks)
    if (c.fails) {
      ui::MessageInformation(c.text, c.title);
      return false;
    }
  return true;
}

bool DeleteStation(int estacion, bool exists, const std::function<bool()>& del, ui::Label& status) {
  if (estacion == 0) {
    ui::MessageInformation("Seleccione la estación que desea suprimir", kTitle);
    return false;
  }
  if (!exists) {
    ui::MessageInformation("La estación ya ha sido suprimida o no existe", kTitle);
    return false;
  }
  // Any answer but Yes leaves without a message and without calling del.
  if (ui::AskYesNo("¿Desea suprimir este registro de la DB?", kTitle, ui::Answer::No) != ui::Answer::Yes) return false;
  if (!del()) {
    ui::MessageError("Error al suprimir la estación, consulte la bitácora", kTitle);
    return false;
  }
  status.SetCaption("¡Se suprimió la Terminal de la DB!");
  return true;
}

void ReadModelAndSerial(const ZkHost& host, const std::string& ip, int port, int key, ui::Edit& serial,
                        ui::Edit& modelo, ui::Label& status) {
  zkem::TerminalConnection connection(host.NewSdk());
  if (!connection.Open(ip, port, key)) {
    status.SetCaption(connection.KeyRefused() ? "Terminal protegida por password de seguridad"
                                              : "No se pudo establecer la conexión con la terminal Código de Error = " +
                                                    std::to_string(connection.ErrorCode()));
    return;
  }
  connection.Lock();
  // One string serves both reads; an edit whose read fails keeps what it held.
  std::string text;
  if (connection.Sdk().GetSerialNumber(1, text)) serial.SetText(text);
  if (connection.Sdk().GetProductCode(1, text)) modelo.SetText(text);
  status.SetCaption("Se leyó Modelo y Serial de la Terminal");
  connection.End(false);
}

}  // namespace marvek::zkteco

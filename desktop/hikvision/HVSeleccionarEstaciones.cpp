/*
 * Lets the user pick a terminal and shows the chosen one in a header. A double click reaches
 * Choose, which hands the station number through the contract to the opener's TraeEstacion.
 * TerminalHeader::TraeEstacion reads the terminal of a given number, fills the labels, keeps the
 * record for Terminal() and stores the number in the settings, where LeeDefaultDeviceEnroll finds
 * it later.
 */
#include "HVSeleccionarEstaciones.h"

#include "Bitacora.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "Settings.h"
#include "SqlCommand.h"

namespace marvek::hikvision {
namespace {

using employees::DbRow;
using employees::SqlCommand;

// HacesRostro compares the label with "No", so this text must not change alone.
std::string SiNo(bool on) { return on ? "Si" : "No"; }

}  // namespace

// Pairs each window name that may open the picker with the method that receives the number. The
// list is static: built on the first call and shared by later ones.
const employees::PickerContract<int>::Chain& TfrmHVSeleccionarEstaciones::Chain() {
  static const employees::PickerContract<int>::Chain chain = {
      employees::Calls<int>("HVEnroll", &TraeEstacionHVOpener::TraeEstacion),
      employees::Calls<int>("HVLeerUserInfo", &TraeEstacionHVOpener::TraeEstacion),
  };
  return chain;
}

TfrmHVSeleccionarEstaciones::TfrmHVSeleccionarEstaciones(MainState& state)
    : ui::Form("TfrmHVSeleccionarEstaciones"), state_(state), contract_(Chain()) {
  SetCaption("Seleccionar Estaciones HIKVISION");
  SetWidth(700);
  SetHeight(350);
  gcEstaciones = Add<ui::Grid>("gcEstaciones");
  gcEstaciones->SetStretch(true);
  gcEstaciones->OnDblClick = [this] { Choose(gcEstaciones->FocusedRow()); };
  ui::AddPickHint(*this);
  // Without a connection the window opens with an empty grid, where no row passes the range test
  // in Choose.
  if (!state_.ConnectDB()) return;
  const bool ok = Lectura(state_, "Seleccionar Estaciones", "Error al leer la tabla", [&] {
    // Names and captions follow the Select by position, so Port fills Puerto and UserName fills
    // Usuario. Estacion must stay first because Choose reads column 0.
    static const char* kNames[] = {"Estacion", "Descripcion", "IP", "Puerto", "Modelo", "Serial", "Usuario"};
    static const char* kCaptions[] = {"Estación", "Descripción", "IP", "Puerto", "Modelo", "Serial", "Usuario"};
    for (int i = 0; i < 7; ++i) gcEstaciones->AddColumn({.name = kNames[i], .caption = kCaptions[i]});
    for (const DbRow& r : SqlCommand("Select Estacion, Descripcion, IP, Port, Modelo, Serial, UserName "
                                     "From HVTerminales Order By Estacion")
                              .Rows(state_.Session()))
      gcEstaciones->AddRow(r);
    gcEstaciones->FitColumns();
  });
  if (!ok) EscribeBitacora(BitacoraStamp() + "|Seleccionar Estaciones HIKVISION|Error al abrir la tabla de Estaciones");
}

void TfrmHVSeleccionarEstaciones::Choose(int row) {
  // A double click can come with no row focused, for example on an empty list.
  if (row < 0 || row >= gcEstaciones->RowCount()) return;
  const int estacion = static_cast<int>(ui::ValueToInt(gcEstaciones->Cell(row, 0)));
  // The contract is a member of this window, so the number is handed back before the window
  // closes.
  contract_.HandBack(estacion);
  Close();
}

TerminalHeader::TerminalHeader(ui::Control& parent, const std::string& userNameCaption) {
  ui::Panel* a = parent.Add<ui::Panel>("pnlTerminal", ui::Layout::Row);
  // Adds two labels and returns the second, the one that changes: "lblIP" makes lblIPCaption for
  // the fixed text and lblIP for the value.
  auto pair = [](ui::Panel* p, const char* name, const std::string& caption, const std::string& value = {}) {
    p->Add<ui::Label>(std::string(name) + "Caption", caption);
    return p->Add<ui::Label>(name, value);
  };
  lblEstacion = pair(a, "lblEstacion", "Estación:");
  btnSeleccionaEstaciones = a->Add<ui::Button>("btnSeleccionaEstaciones", "...");
  lblDescripcion = pair(a, "lblDescripcion", "Descripción:");
  lblIP = pair(a, "lblIP", "IP:");
  lblPort = pair(a, "lblPort", "Puerto:", "8000");
  ui::Panel* b = parent.Add<ui::Panel>("pnlTerminal2", ui::Layout::Row);
  lblModelo = pair(b, "lblModelo", "Modelo:");
  lblSerial = pair(b, "lblSerial", "Serial:");
  lblUserName = pair(b, "lblUserName", userNameCaption);
  lblRostro = pair(b, "lblRostro", "Rostro:");
  lblHuella = pair(b, "lblHuella", "Huella:");
  lblTarjeta = pair(b, "lblTarjeta", "Tarjeta:");
}

// Returns the labels to their state after construction, port 8000 included, and drops the record
// so that Chosen() turns false.
void TerminalHeader::Clear() {
  for (ui::Label* l : {lblEstacion, lblDescripcion, lblIP, lblModelo, lblSerial, lblUserName, lblRostro, lblHuella,
                       lblTarjeta})
    l->SetCaption("");
  lblPort->SetCaption("8000");
  terminal_.reset();
}

// A zero station leaves the terminal shown before in place, while an unregistered one clears it.
// The number is remembered only after its terminal was read, so a failed choice does not replace
// the remembered one.
bool TerminalHeader::TraeEstacion(MainState& state, int estacion) {
  if (estacion == 0) {
    InfoBox("Seleccione una Estación");
    return false;
  }
  const auto t = LeeTerminal(state, estacion, "Enroll");
  if (!t) {
    Clear();
    ui::ShowMessage("La Estación " + std::to_string(estacion) + " no ha sido registrada");
    return false;
  }
  terminal_ = t;
  lblEstacion->SetCaption(std::to_string(t->estacion));
  lblDescripcion->SetCaption(t->descripcion);
  lblIP->SetCaption(t->ip);
  lblPort->SetCaption(std::to_string(t->port));
  lblModelo->SetCaption(t->modelo);
  lblSerial->SetCaption(t->serial);
  lblUserName->SetCaption(t->userName);
  lblRostro->SetCaption(SiNo(t->rostro));
  lblHuella->SetCaption(SiNo(t->huella));
  lblTarjeta->SetCaption(SiNo(t->card));
  RegistraDefaultDeviceEnroll(estacion);
  return true;
}

// A missing settings file gives 0, just as a missing key does, and TerminalHeader::TraeEstacion
// answers 0 with its request to choose a station.
int LeeDefaultDeviceEnroll() {
  const Settings settings;
  return settings.Exists() ? settings.GetInt("Enrol", "EstacionHV", 0) : 0;
}

// Section and key must match those read in LeeDefaultDeviceEnroll.
void RegistraDefaultDeviceEnroll(int estacion) { Settings().SetInt("Enrol", "EstacionHV", estacion); }

}  // namespace marvek::hikvision

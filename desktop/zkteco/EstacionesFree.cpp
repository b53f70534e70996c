/*
 * Edits one row of Terminales at a time and connects the window's buttons to the queries behind
 * them. A station arrives through TraeEstacion, from Enter in the number field or from the picker,
 * or is begun blank by Nuevo. The caption of lblEstacion is the state the methods share: it holds
 * the loaded or saved number and is empty for a new row, and ChosenEstacion reads it before a save
 * or a delete. A save looks up whether the row exists, then inserts or updates through the same
 * WriteRow.
 */
#include "EstacionesFree.h"

#include <soci/soci.h>

#include <memory>

#include "Bitacora.h"
#include "PushStamp.h"
#include "TerminalConnection.h"
#include "StationForm.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Estaciones";
constexpr const char* kTitle = "Estaciones";
constexpr int kDefaultPort = 4370;


}  // namespace

TfrmEstacionesFree::TfrmEstacionesFree(ZkHost host) : ui::Form("TfrmEstacionesFree"), host_(std::move(host)) {
  SetCaption("Estaciones");
  SetWidth(460);
  SetHeight(420);
  ui::Panel* r = StationRow(*this, "Estacion", "Estación:");
  edEstacion = r->Add<ui::NumberEdit>("edEstacion");
  edEstacion->SetDecimals(0);
  // The upper bound is the largest 32-bit int, the type the number is cast to when it is loaded,
  // saved or deleted.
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
  cbADMS = StationRow(*this, "ADMS", "")->Add<ui::CheckBox>("cbADMS", "ADMS");
  dtStamp = StationRow(*this, "Stamp", "Última Lectura:")->Add<ui::DateEdit>("dtStamp");
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = buttons->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = buttons->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = buttons->Add<ui::Button>("btnSuprimir", "Suprimir");
  btnLeerDatosTerminal = buttons->Add<ui::Button>("btnLeerDatosTerminal", "Leer datos de la Terminal");
  pnlStatus = Add<ui::Label>("pnlStatus");

  cbMostrarPassword->OnChange = [this] { edPassword->SetPassword(!cbMostrarPassword->Checked()); };
  edEstacion->OnEnterKey = [this] { TraeEstacion(static_cast<int>(edEstacion->IntValue())); };
  btnSeleccionaEstaciones->OnClick = [this] { btnSeleccionaEstacionesClick(); };
  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnLeerDatosTerminal->OnClick = [this] { btnLeerDatosTerminalClick(); };
  // Must come last: it writes to fields that stay null until the rows above have created them.
  Nuevo();
}

// Blanks the window for a new station and proposes a number for it. With lblEstacion empty,
// ChosenEstacion falls back on the number field, so the operator may type over the proposal before
// saving.
void TfrmEstacionesFree::Nuevo() {
  edEstacion->SetValue(MaxEstacion());
  lblEstacion->SetCaption("");
  edDescripcion->SetText("");
  edIP->SetText("");
  edModelo->SetText("");
  edSerial->SetText("");
  edPassword->SetText("");
  edPort->SetValue(kDefaultPort);
  // The moment is split in two because the field holds only a date; WriteRow joins the date and
  // stampTime_ again.
  const DateTime stamp = StampMoment("0");
  dtStamp->SetDate(DateOf(stamp));
  stampTime_ = TimeOf(stamp);
}

// Gives the number after the highest in use, not the highest itself: 8 when the last station is 7,
// and 1 for an empty table. A failed read is logged and gives -1.
int TfrmEstacionesFree::MaxEstacion() {
  try {
    int max = 0;
    soci::indicator ind = soci::i_null;
    host_.state.Session() << "select max(Estacion) from Terminales", soci::into(max, ind);
    // max() over an empty table still returns a row, holding null. The indicator catches that
    // case, since SOCI throws on a null fetched without one.
    return (ind == soci::i_ok ? max : 0) + 1;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla", e.what()));
    return -1;
  }
}

// False stands for a missing row and, once logged, for a failed read alike.
bool TfrmEstacionesFree::ExisteEstacion(int estacion) {
  try {
    int n = 0;
    host_.state.Session() << "select count(*) from Terminales where Estacion = :Estacion", soci::use(estacion),
        soci::into(n);
    return n > 0;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla", e.what()));
    return false;
  }
}

// Binds by name, so one list of values serves both statements although they order their parameters
// differently. A new column has to be added to both statements and to the list here. Errors are
// not caught here, which is why both callers run it inside WriteGuarded.
void TfrmEstacionesFree::WriteRow(const std::string& sql, int estacion) {
  soci::session& db = host_.state.Session();
  // SOCI binds by reference and reads the values when the statement runs, so they are kept in
  // locals that outlive it. The key is trimmed before it takes its stored form.
  const std::string descripcion = edDescripcion->Text(), ip = edIP->Text(), modelo = edModelo->Text(),
                    serial = edSerial->Text(), password = StoredKeyText(Trim(edPassword->Text())),
                    stamp = StampText(MomentOf(dtStamp->Date(), stampTime_));
  const int port = static_cast<int>(edPort->IntValue()), adms = cbADMS->Checked() ? 1 : 0;
  // The same stamp goes into Stamp, OpStamp and PhotoStamp, so a save sets all three to one
  // moment.
  db << sql, soci::use(descripcion, "Descripcion"), soci::use(ip, "IP"), soci::use(port, "Port"),
      soci::use(modelo, "Modelo"), soci::use(serial, "Serial"), soci::use(password, "Password"),
      soci::use(adms, "ADMS"), soci::use(stamp, "Stamp"), soci::use(stamp, "OpStamp"),
      soci::use(stamp, "PhotoStamp"), soci::use(estacion, "Estacion");
}

bool TfrmEstacionesFree::InsertEstacion(int estacion) {
  return WriteGuarded(host_.state.Session(), kModule, "Error al añadir la estación", [&] {
    WriteRow("insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, Password, ADMS, Stamp, "
             "OpStamp, PhotoStamp) values (:Estacion, :Descripcion, :IP, :Port, :Modelo, :Serial, :Password, "
             ":ADMS, :Stamp, :OpStamp, :PhotoStamp)",
             estacion);
  });
}

// The station number only selects the row and is never changed. RegistryCode is emptied on every
// update, while the insert does not name that column.
bool TfrmEstacionesFree::UpdateEstacion(int estacion) {
  return WriteGuarded(host_.state.Session(), kModule, "Error al modificar la estación", [&] {
    WriteRow("update Terminales set Descripcion = :Descripcion, IP = :IP, Port = :Port, Modelo = :Modelo, "
             "Serial = :Serial, Password = :Password, ADMS = :ADMS, Stamp = :Stamp, OpStamp = :OpStamp, "
             "PhotoStamp = :PhotoStamp, RegistryCode = '' where Estacion = :Estacion",
             estacion);
  });
}

// The statement does not tell whether a row matched; btnSuprimirClick asks ExisteEstacion
// beforehand.
bool TfrmEstacionesFree::DeleteEstacion(int estacion) {
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, kModule, "Error al suprimir la estación", [&] {
    db << "delete from Terminales where Estacion = :Estacion", soci::use(estacion);
  });
}

// Gives true only when the row was found and shown. A failed read is logged and returns before the
// clearing at the end, which is meant for a station that has no row.
bool TfrmEstacionesFree::TraeEstacion(int estacion) {
  if (estacion == 0) {
    ui::MessageInformation("Seleccione una Estación", "Marvek");
    return false;
  }
  try {
    soci::session& db = host_.state.Session();
    soci::rowset<soci::row> rs =
        (db.prepare << "select first 1 Descripcion, IP, Port, Modelo, Serial, Password from Terminales "
                       "where Estacion = :Estacion",
         soci::use(estacion));
    // The query yields at most one row, so the body runs once and returns; getting past the loop
    // means there was none.
    for (const soci::row& row : rs) {
      const auto v = ValuesOf(row);
      edEstacion->SetValue(estacion);
      lblEstacion->SetCaption(std::to_string(estacion));
      edDescripcion->SetText(ui::ValueText(v[0]));
      edIP->SetText(ui::ValueText(v[1]));
      edPort->SetValue(static_cast<double>(ui::ValueToInt(v[2])));
      edModelo->SetText(ui::ValueText(v[3]));
      edSerial->SetText(ui::ValueText(v[4]));
      // A stored key that cannot be deciphered shows as empty instead of stopping the load.
      edPassword->SetText(PlainKeyText(ui::ValueText(v[5])).value_or(""));
      return true;
    }
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla", e.what()));
    return false;
  }
  // The number field is left as it is. After typing an unknown 12 and pressing Enter, a save
  // therefore registers 12 as a new station.
  lblEstacion->SetCaption("");
  for (ui::Edit* e : {edDescripcion, edIP, edModelo, edSerial, edPassword}) e->SetText("");
  edPort->SetValue(kDefaultPort);
  ui::ShowMessage("La Estación " + std::to_string(estacion) + " no ha sido registrada");
  return false;
}

// The loaded station wins over the typed one: with 5 loaded and 9 typed without Enter, 5 is saved
// or deleted. The number field counts only while the label is empty.
int TfrmEstacionesFree::ChosenEstacion() const {
  const std::string loaded = Trim(lblEstacion->Caption());
  return loaded.empty() ? static_cast<int>(edEstacion->IntValue())
                        : static_cast<int>(ui::ValueToInt(ui::Value(loaded)));
}

void TfrmEstacionesFree::btnNuevoClick() {
  Nuevo();
  pnlStatus->SetCaption("Editando nuevo registro");
}

void TfrmEstacionesFree::btnGuardarClick() {
  const int estacion = ChosenEstacion();
  if (!StationSaveChecks(estacion, edDescripcion->Text(), edIP->Text(), edSerial->Text())) return;
  const std::string typed = Trim(edPassword->Text());
  // An empty key is allowed and means none. Anything else must pass TypedKey before it is
  // enciphered, so "abc" or "-2" stops the save here.
  if (!typed.empty() && !TypedKey(typed))
    return ui::MessageError("La clave debe ser un número", kTitle);
  // Existence is looked up at each save, not remembered from the load. A typed number that is
  // already registered updates that row, and a row deleted in the meantime is inserted again.
  const bool existe = ExisteEstacion(estacion);
  if (existe ? UpdateEstacion(estacion) : InsertEstacion(estacion)) {
    // From here on the saved number counts as loaded, so the next save or delete acts on this row
    // whatever the number field says.
    lblEstacion->SetCaption(std::to_string(estacion));
    pnlStatus->SetCaption("Se actualizarón los datos");
  } else {
    ui::MessageError(existe ? "Error al modificar la estación, consulte la bitácora"
                            : "Error al añadir la estación, consulte la bitácora",
                     kTitle);
  }
}

void TfrmEstacionesFree::btnSuprimirClick() {
  const int estacion = ChosenEstacion();
  // The zero test comes first to spare a query when no station is chosen; DeleteStation has its
  // own message for that. Nuevo leaves pnlStatus alone, so the message about the deletion stays
  // visible.
  if (DeleteStation(estacion, estacion != 0 && ExisteEstacion(estacion), [&] { return DeleteEstacion(estacion); },
                    *pnlStatus))
    Nuevo();
}

// Connects with what the fields hold, not with the stored row, so it works before the first save.
// That matters because StationSaveChecks refuses a station without a serial.
void TfrmEstacionesFree::btnLeerDatosTerminalClick() {
  const std::string ip = Trim(edIP->Text());
  if (ip.empty()) return ui::MessageInformation("Falta la IP", "Marvek Server");
  const std::string typed = Trim(edPassword->Text());
  // An empty key connects as 0, while a typed "-1" is passed on as -1.
  std::optional<int> key = typed.empty() ? std::optional<int>(0) : TypedKey(typed);
  if (!key) return ui::MessageError("La clave debe ser un número", kTitle);
  ReadModelAndSerial(host_, ip, static_cast<int>(edPort->IntValue()), *key, *edSerial, *edModelo, *pnlStatus);
}

void TfrmEstacionesFree::btnSeleccionaEstacionesClick() {
  // The name must match an entry in TfrmSeleccionarEstaciones::Chain, which ties it to the
  // TraeEstacion call that brings the station back.
  employees::OpenPicker(std::make_unique<TfrmSeleccionarEstaciones>(host_), "EstacionesFree", *this,
                        btnSeleccionaEstaciones);
}

}  // namespace marvek::zkteco

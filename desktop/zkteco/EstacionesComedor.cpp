/*
 * Builds and runs the window that keeps the rows of TerminalesComedor: load a station by number,
 * save it, delete it, or read model and serial from the terminal itself. lblEstacion carries the
 * state the actions share: it holds the number of the loaded row and is empty for a new or
 * unregistered one, and ChosenEstacion uses it to decide which station a save or delete applies
 * to. Saving checks the fields, looks the number up and then inserts or updates through WriteRow.
 */
#include "EstacionesComedor.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "TerminalConnection.h"
#include "StationForm.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kTitle = "Estaciones";
constexpr int kDefaultPort = 4370;


}  // namespace

TfrmEstacionesComedor::TfrmEstacionesComedor(ZkHost host) : ui::Form("TfrmEstacionesComedor"), host_(std::move(host)) {
  SetCaption("Estaciones en el Comedor");
  SetWidth(460);
  SetHeight(380);
  ui::Panel* r = StationRow(*this, "Estacion", "Estación:");
  edEstacion = r->Add<ui::NumberEdit>("edEstacion");
  edEstacion->SetDecimals(0);
  // The upper limit is the largest 32-bit int, so the casts of IntValue to int below lose nothing.
  edEstacion->SetRange(0, 2147483647);
  lblEstacion = r->Add<ui::Label>("lblEstacion");
  btnSeleccionaEstaciones = r->Add<ui::Button>("btnSeleccionaEstaciones", "...");
  edDescripcion = StationRow(*this, "Descripcion", "Descripción")->Add<ui::Edit>("edDescripcion");
  edDescripcion->SetMaxLength(200);
  edIP = StationRow(*this, "IP", "IP")->Add<ui::Edit>("edIP");
  edIP->SetMaxLength(200);
  edPort = StationRow(*this, "Port", "Puerto:")->Add<ui::NumberEdit>("edPort", kDefaultPort);
  edPort->SetDecimals(0);
  edPort->SetRange(1, 65535);
  edModelo = StationRow(*this, "Modelo", "Modelo")->Add<ui::Edit>("edModelo");
  edSerial = StationRow(*this, "Serial", "Serial")->Add<ui::Edit>("edSerial");
  r = StationRow(*this, "Password", "Password");
  edPassword = r->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  cbMostrarPassword = r->Add<ui::CheckBox>("cbMostrarPassword", "Mostrar");
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = buttons->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = buttons->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = buttons->Add<ui::Button>("btnSuprimir", "Suprimir");
  btnLeerDatosTerminal = buttons->Add<ui::Button>("btnLeerDatosTerminal", "Leer datos de la Terminal");
  pnlStatus = Add<ui::Label>("pnlStatus");

  cbMostrarPassword->OnChange = [this] { edPassword->SetPassword(!cbMostrarPassword->Checked()); };
  // A typed number is loaded only on Enter; until then the other fields still show the earlier
  // row.
  edEstacion->OnEnterKey = [this] { TraeEstacion(static_cast<int>(edEstacion->IntValue())); };
  btnSeleccionaEstaciones->OnClick = [this] {
    employees::OpenPicker(std::make_unique<TfrmSeleccionarEstacionesComedor>(host_), "EstacionesComedor", *this,
                          btnSeleccionaEstaciones);
  };
  btnNuevo->OnClick = [this] {
    Nuevo();
    // The caption is set here and not in Nuevo(), which also runs when the window is built and
    // after a deletion, where it would overwrite the status shown.
    pnlStatus->SetCaption("Editando nuevo registro");
  };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnLeerDatosTerminal->OnClick = [this] { btnLeerDatosTerminalClick(); };
  lblEstacion->SetCaption("");
  // This comes last because it fills the fields created above, and it already queries the database
  // for the number to propose.
  Nuevo();
}

// Leaves edEstacion untouched, so after a failed lookup the typed number stays and can be saved as
// a new station.
void TfrmEstacionesComedor::ClearRow() {
  lblEstacion->SetCaption("");
  for (ui::Edit* e : {edDescripcion, edIP, edModelo, edSerial, edPassword}) e->SetText("");
  edPort->SetValue(kDefaultPort);
}

void TfrmEstacionesComedor::Nuevo() {
  edEstacion->SetValue(MaxEstacion());
  ClearRow();
}

int TfrmEstacionesComedor::MaxEstacion() {
  try {
    int max = 0;
    // max over an empty table yields one row holding null, and SOCI throws on a null fetched
    // without an indicator. With it, an empty table gives 1 and a highest number of 12 gives 13.
    soci::indicator ind = soci::i_null;
    host_.state.Session() << "select max(Estacion) from TerminalesComedor", soci::into(max, ind);
    return (ind == soci::i_ok ? max : 0) + 1;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kTitle, "Error al leer la tabla Terminales Comedor", e.what()));
    // A failed read gives -1, which a successful one cannot give while the station numbers are not
    // negative.
    return -1;
  }
}

bool TfrmEstacionesComedor::ExisteEstacion(int estacion) {
  try {
    int n = 0;
    host_.state.Session() << "select count(*) from TerminalesComedor where Estacion = :Estacion", soci::use(estacion),
        soci::into(n);
    return n > 0;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kTitle, "Error al leer la tabla Terminales Comedor", e.what()));
    // A failed read answers the same as an absent row: btnGuardarClick then goes on to the insert,
    // and btnSuprimirClick passes false to DeleteStation.
    return false;
  }
}

// Serves both the insert and the update. Values are bound by name, so the two statements may place
// them in different orders, but each must contain all seven names used here.
bool TfrmEstacionesComedor::WriteRow(const std::string& sql, int estacion, const char* module, const char* message) {
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, module, message, [&] {
    // The key is kept enciphered, as in the terminal registry.
    const std::string descripcion = edDescripcion->Text(), ip = edIP->Text(), modelo = edModelo->Text(),
                      serial = edSerial->Text(), password = StoredKeyText(edPassword->Text());
    const int port = static_cast<int>(edPort->IntValue());
    // SOCI runs the statement at the end of this full expression and reads the values by
    // reference, which is why they are held in named locals rather than passed as temporaries.
    db << sql, soci::use(descripcion, "Descripcion"), soci::use(ip, "IP"), soci::use(port, "Port"),
        soci::use(modelo, "Modelo"), soci::use(serial, "Serial"), soci::use(password, "Password"),
        soci::use(estacion, "Estacion");
  });
}

bool TfrmEstacionesComedor::InsertEstacion(int estacion) {
  return WriteRow("insert into TerminalesComedor (Estacion, Descripcion, IP, Port, Modelo, Serial, Password) values "
                  "(:Estacion, :Descripcion, :IP, :Port, :Modelo, :Serial, :Password)",
                  estacion, kTitle, "Error al actualizar la Estación del Comedor en la DB");
}

bool TfrmEstacionesComedor::UpdateEstacion(int estacion) {
  return WriteRow("update TerminalesComedor set Descripcion = :Descripcion, IP = :IP, Port = :Port, Modelo = :Modelo, "
                  "Serial = :Serial, Password = :Password where Estacion = :Estacion",
                  estacion, kTitle, "Error al modificar la Estación del Comedor en la DB");
}

bool TfrmEstacionesComedor::DeleteEstacion(int estacion) {
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, "Estaciones Comedor", "Error al suprimir una estación del Comedor", [&] {
    db << "delete from TerminalesComedor where Estacion = :Estacion", soci::use(estacion);
  });
}

bool TfrmEstacionesComedor::TraeEstacion(int estacion) {
  if (estacion == 0) {
    ui::MessageInformation("Seleccione una Estación", "Marvek");
    return false;
  }
  const Rows rows = Select(host_.state.Session(),
                           "select Descripcion, IP, Port, Modelo, Serial, Password from TerminalesComedor "
                           "where Estacion = :Estacion",
                           estacion);
  if (rows.values.empty()) {
    // Clearing the label too means that the next save takes the number from edEstacion instead of
    // the row loaded before.
    ClearRow();
    ui::ShowMessage("La Estación " + std::to_string(estacion) + " no ha sido registrada");
    return false;
  }
  // The indexes follow the column order of the select above, from 0 for Descripcion to 5 for
  // Password; a column added or moved there must be matched here.
  const auto& v = rows.values.front();
  edEstacion->SetValue(estacion);
  // From here on this row is the one that save and delete act on.
  lblEstacion->SetCaption(std::to_string(estacion));
  edDescripcion->SetText(ui::ValueText(v[0]));
  edIP->SetText(ui::ValueText(v[1]));
  edPort->SetValue(static_cast<double>(ui::ValueToInt(v[2])));
  edModelo->SetText(ui::ValueText(v[3]));
  edSerial->SetText(ui::ValueText(v[4]));
  // The field shows the plain key, which WriteRow passes through StoredKeyText again on saving. It
  // stays empty when PlainKeyText gives no value.
  edPassword->SetText(PlainKeyText(ui::ValueText(v[5])).value_or(""));
  return true;
}

int TfrmEstacionesComedor::ChosenEstacion() const {
  const std::string loaded = Trim(lblEstacion->Caption());
  // With station 5 loaded and 9 typed but not entered, the result is 5. With nothing loaded it is
  // the typed number, and a label that is not a whole number gives 0.
  return loaded.empty() ? static_cast<int>(edEstacion->IntValue()) : zkem::WholeNumber(loaded).value_or(0);
}

void TfrmEstacionesComedor::btnGuardarClick() {
  pnlStatus->SetCaption("");
  const int estacion = ChosenEstacion();
  if (!StationSaveChecks(estacion, edDescripcion->Text(), edIP->Text(), edSerial->Text())) return;
  // Read once before the write, since it picks both the statement and the error text. After an
  // insert the label is still empty, so saving again takes the number from edEstacion, finds the
  // row and updates it.
  const bool existe = ExisteEstacion(estacion);
  if (existe ? UpdateEstacion(estacion) : InsertEstacion(estacion))
    return pnlStatus->SetCaption("Se actualizarón los datos");
  ui::MessageError(existe ? "Error al modificar la estación, consulte la bitácora"
                          : "Error al añadir la estación, consulte la bitácora",
                   kTitle);
}

void TfrmEstacionesComedor::btnSuprimirClick() {
  const int estacion = ChosenEstacion();
  // Station 0 stands for none chosen, so the query is skipped for it. The deletion is passed as a
  // function for DeleteStation to call, and the form is reset only when that returns true.
  if (DeleteStation(estacion, estacion != 0 && ExisteEstacion(estacion), [&] { return DeleteEstacion(estacion); },
                    *pnlStatus))
    Nuevo();
}

void TfrmEstacionesComedor::btnLeerDatosTerminalClick() {
  pnlStatus->SetCaption("");
  const std::string ip = Trim(edIP->Text());
  if (ip.empty()) return ui::MessageInformation("Falta la IP", "Marvek Server");
  // Connection data comes from the fields as they stand, so a station can be read before it is
  // saved. Nothing here writes to the table; keeping the result takes a save.
  ReadModelAndSerial(host_, ip, static_cast<int>(edPort->IntValue()), zkem::CommKeyOf(edPassword->Text()), *edSerial,
                     *edModelo, *pnlStatus);
}

}  // namespace marvek::zkteco

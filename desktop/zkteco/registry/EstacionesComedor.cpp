/*
 * Edits one row of TerminalesComedor at a time through the fields of StationWindow. The
 * constructor wires the buttons and ends in Nuevo, so the window opens on a new record. Saving
 * checks the fields, asks ExisteEstacion whether to update or insert, and sends either statement
 * through WriteRow, where the key is enciphered. TraeEstacion loads the station that the picker
 * hands back.
 */
#include "EstacionesComedor.h"

#include <soci/soci.h>

#include "StationTable.h"
#include "TerminalConnection.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kTitle = "Estaciones";
constexpr StationTable kTable{"TerminalesComedor", "Error al leer la tabla Terminales Comedor"};

}  // namespace

TfrmEstacionesComedor::TfrmEstacionesComedor(ZkHost host) : StationWindow("TfrmEstacionesComedor", std::move(host)) {
  SetCaption("Estaciones en el Comedor");
  SetWidth(460);
  SetHeight(380);
  edDescripcion->SetMaxLength(200);
  edIP->SetMaxLength(200);
  AddButtonsAndStatus();

  btnSeleccionaEstaciones->OnClick = [this] {
    // The word must match the entry in the picker's chain, which ties "EstacionesComedor" to
    // TraeEstacion.
    employees::OpenPicker(std::make_unique<TfrmSeleccionarEstacionesComedor>(host_), "EstacionesComedor", *this,
                          btnSeleccionaEstaciones);
  };
  btnNuevo->OnClick = [this] {
    Nuevo();
    pnlStatus->SetCaption("Editando nuevo registro");
  };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnLeerDatosTerminal->OnClick = [this] { btnLeerDatosTerminalClick(); };
  Nuevo();
}

void TfrmEstacionesComedor::Nuevo() {
  edEstacion->SetValue(MaxEstacion());
  ClearStation();
}

int TfrmEstacionesComedor::MaxEstacion() { return kTable.NextEstacion(host_.state.Session()); }

bool TfrmEstacionesComedor::ExisteEstacion(int estacion) { return kTable.Exists(host_.state.Session(), estacion); }

bool TfrmEstacionesComedor::WriteRow(const std::string& sql, int estacion, const char* module, const char* message) {
  soci::session& db = host_.state.Session();
  // The fields are read and the key enciphered inside the guarded call, so an exception from
  // StoredKeyText arises there and not in the click handler.
  return WriteGuarded(db, module, message, [&] {
    StationValues values = Values();
    // The key is kept enciphered, as in the terminal registry.
    values.password = StoredKeyText(values.password);
    WriteStationRow(db, sql, values, estacion);
  });
}

bool TfrmEstacionesComedor::InsertEstacion(int estacion) {
  // Estacion comes first here and last in the update, so the values have to be bound by
  // placeholder name for WriteRow to serve both.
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
  return kTable.Delete(host_.state.Session(), estacion, "Estaciones Comedor",
                       "Error al suprimir una estación del Comedor");
}

bool TfrmEstacionesComedor::TraeEstacion(int estacion) { return LoadStation(kTable, estacion); }

void TfrmEstacionesComedor::btnGuardarClick() {
  pnlStatus->SetCaption("");
  const int estacion = ChosenEstacion();
  if (!StationSaveChecks(estacion, edDescripcion->Text(), edIP->Text(), edSerial->Text())) return;
  // Asked once, before the write: the answer picks the statement and later the error text, so both
  // describe the same attempt. An unregistered station 7 is inserted, and saving it again is an
  // update.
  const bool existe = ExisteEstacion(estacion);
  if (existe ? UpdateEstacion(estacion) : InsertEstacion(estacion))
    return pnlStatus->SetCaption("Se actualizarón los datos");
  ui::MessageError(existe ? "Error al modificar la estación, consulte la bitácora"
                          : "Error al añadir la estación, consulte la bitácora",
                   kTitle);
}

void TfrmEstacionesComedor::btnSuprimirClick() {
  const int estacion = ChosenEstacion();
  // For station 0 the && skips the query. Nuevo follows a true result alone, so otherwise the
  // fields stay as they were.
  if (DeleteStation(estacion, estacion != 0 && ExisteEstacion(estacion), [&] { return DeleteEstacion(estacion); },
                    *pnlStatus))
    Nuevo();
}

void TfrmEstacionesComedor::btnLeerDatosTerminalClick() {
  pnlStatus->SetCaption("");
  const std::string ip = Trim(edIP->Text());
  if (ip.empty()) return ui::MessageInformation("Falta la IP", "Marvek Server");
  // The key comes from the field as typed, so a terminal can be read before its row exists. Serial
  // and model go to the edit fields, and the row takes them when the operator saves.
  ReadModelAndSerial(host_, ip, static_cast<int>(edPort->IntValue()), zkem::CommKeyOf(edPassword->Text()), *edSerial,
                     *edModelo, *pnlStatus);
}

}  // namespace marvek::zkteco

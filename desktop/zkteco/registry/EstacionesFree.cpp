/*
 * Edits one row of Terminales, including its push flag and stamps, through the fields of
 * StationWindow. Nuevo prepares a new record, and TraeEstacion loads the station the picker hands
 * back. Saving validates the fields and the typed key, then inserts or updates depending on
 * ExisteEstacion. Both statements bind their values in WriteRow and run under WriteGuarded. An
 * update first compares the stored push settings with the form, because a change also clears
 * RegistryCode.
 */
#include "EstacionesFree.h"

#include <soci/soci.h>

#include <memory>

#include "PushStamp.h"
#include "TerminalConnection.h"
#include "StationTable.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Estaciones";
constexpr const char* kTitle = "Estaciones";
constexpr StationTable kTable{"Terminales", "Error al leer la tabla"};

}  // namespace

TfrmEstacionesFree::TfrmEstacionesFree(ZkHost host) : StationWindow("TfrmEstacionesFree", std::move(host)) {
  SetCaption("Estaciones");
  SetWidth(460);
  SetHeight(420);
  cbADMS = StationRow(*this, "ADMS", "")->Add<ui::CheckBox>("cbADMS", "ADMS");
  dtStamp = StationRow(*this, "Stamp", "Última Lectura:")->Add<ui::DateEdit>("dtStamp");
  AddButtonsAndStatus();

  btnSeleccionaEstaciones->OnClick = [this] { btnSeleccionaEstacionesClick(); };
  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnLeerDatosTerminal->OnClick = [this] { btnLeerDatosTerminalClick(); };
  Nuevo();
}

void TfrmEstacionesFree::Nuevo() {
  edEstacion->SetValue(MaxEstacion());
  ClearStation();
  // "0" yields the default moment, 1 January 2018 12:00. The date field takes the day and
  // stampTime_ keeps the 12:00 it cannot show.
  const DateTime stamp = StampMoment("0");
  dtStamp->SetDate(DateOf(stamp));
  stampTime_ = TimeOf(stamp);
}

int TfrmEstacionesFree::MaxEstacion() { return kTable.NextEstacion(host_.state.Session()); }

bool TfrmEstacionesFree::ExisteEstacion(int estacion) { return kTable.Exists(host_.state.Session(), estacion); }

// Joins the visible date to the hidden time before converting: 2 January 2018 with 12:00 gives
// "1514894400". With the time left out, the stamp would fall on midnight.
std::string TfrmEstacionesFree::StampShown() const { return StampText(MomentOf(dtStamp->Date(), stampTime_)); }

bool TfrmEstacionesFree::PushSettingsChange(int estacion) {
  int adms = 0;
  std::string stamp, opStamp, photoStamp;
  soci::session& db = host_.state.Session();
  db << "select ADMS, Stamp, OpStamp, PhotoStamp from Terminales where Estacion = :Estacion", soci::use(estacion),
      soci::into(adms), soci::into(stamp), soci::into(opStamp), soci::into(photoStamp);
  const std::string shown = StampShown();
  // A row that is not found counts as changed. The three stamps are each compared with the one
  // text a save would write, so a row whose OpStamp alone differs counts too. Trim keeps padding
  // blanks from looking like a change.
  return !db.got_data() || adms != (cbADMS->Checked() ? 1 : 0) || Trim(stamp) != shown || Trim(opStamp) != shown ||
         Trim(photoStamp) != shown;
}

void TfrmEstacionesFree::WriteRow(const std::string& sql, int estacion) {
  StationValues values = Values();
  values.password = StoredKeyText(Trim(values.password));
  const std::string stamp = StampShown();
  const int adms = cbADMS->Checked() ? 1 : 0;
  // One stamp text goes to three columns. soci::use binds by reference, so stamp and adms are
  // named locals that live until the call returns.
  WriteStationRow(host_.state.Session(), sql, values, estacion, soci::use(adms, "ADMS"), soci::use(stamp, "Stamp"),
                  soci::use(stamp, "OpStamp"), soci::use(stamp, "PhotoStamp"));
}

bool TfrmEstacionesFree::InsertEstacion(int estacion) {
  return WriteGuarded(host_.state.Session(), kModule, "Error al añadir la estación", [&] {
    WriteRow("insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, Password, ADMS, Stamp, "
             "OpStamp, PhotoStamp) values (:Estacion, :Descripcion, :IP, :Port, :Modelo, :Serial, :Password, "
             ":ADMS, :Stamp, :OpStamp, :PhotoStamp)",
             estacion);
  });
}

bool TfrmEstacionesFree::UpdateEstacion(int estacion) {
  return WriteGuarded(host_.state.Session(), kModule, "Error al modificar la estación", [&] {
    // A push terminal registers again only when its push settings change; a plain re-save keeps its registration.
    const bool again = PushSettingsChange(estacion);
    WriteRow(std::string("update Terminales set Descripcion = :Descripcion, IP = :IP, Port = :Port, Modelo = :Modelo, "
                         "Serial = :Serial, Password = :Password, ADMS = :ADMS, Stamp = :Stamp, OpStamp = :OpStamp, "
                         "PhotoStamp = :PhotoStamp") +
                 (again ? ", RegistryCode = ''" : "") + " where Estacion = :Estacion",
             estacion);
  });
}

bool TfrmEstacionesFree::DeleteEstacion(int estacion) {
  return kTable.Delete(host_.state.Session(), estacion, kModule, "Error al suprimir la estación");
}

bool TfrmEstacionesFree::TraeEstacion(int estacion) { return LoadStation(kTable, estacion); }

void TfrmEstacionesFree::btnNuevoClick() {
  Nuevo();
  pnlStatus->SetCaption("Editando nuevo registro");
}

void TfrmEstacionesFree::btnGuardarClick() {
  const int estacion = ChosenEstacion();
  if (!StationSaveChecks(estacion, edDescripcion->Text(), edIP->Text(), edSerial->Text())) return;
  const std::string typed = Trim(edPassword->Text());
  // An empty key is accepted; text that TypedKey turns down stops the save before the database is
  // touched.
  if (!typed.empty() && !TypedKey(typed))
    return ui::MessageError("La clave debe ser un número", kTitle);
  const bool existe = ExisteEstacion(estacion);
  if (existe ? UpdateEstacion(estacion) : InsertEstacion(estacion)) {
    // The number may have been typed by hand, so the label is brought in line once the write has
    // succeeded.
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
  // For station 0 the && skips the query. The form goes back to a new record when DeleteStation
  // returns true, and otherwise keeps its fields.
  if (DeleteStation(estacion, estacion != 0 && ExisteEstacion(estacion), [&] { return DeleteEstacion(estacion); },
                    *pnlStatus))
    Nuevo();
}

void TfrmEstacionesFree::btnLeerDatosTerminalClick() {
  const std::string ip = Trim(edIP->Text());
  if (ip.empty()) return ui::MessageInformation("Falta la IP", "Marvek Server");
  const std::string typed = Trim(edPassword->Text());
  // An empty field reads as key 0. Otherwise TypedKey decides, and when it gives no number the
  // terminal is not contacted.
  std::optional<int> key = typed.empty() ? std::optional<int>(0) : TypedKey(typed);
  if (!key) return ui::MessageError("La clave debe ser un número", kTitle);
  ReadModelAndSerial(host_, ip, static_cast<int>(edPort->IntValue()), *key, *edSerial, *edModelo, *pnlStatus);
}

void TfrmEstacionesFree::btnSeleccionaEstacionesClick() {
  // The word picks this window's entry in the picker's chain, and with it the call to
  // TraeEstacion.
  employees::OpenPicker(std::make_unique<TfrmSeleccionarEstaciones>(host_), "EstacionesFree", *this,
                        btnSeleccionaEstaciones);
}

}  // namespace marvek::zkteco

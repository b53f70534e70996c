/*
 * Builds the terminal registry window and keeps its grid, its detail fields and the Terminales
 * table in step. OpenData fills the grid from one select, and RefreshData copies the focused row
 * into the fields, from which the click handlers take their input. A save goes through an Update
 * method first, and only on success adds an audit event and changes the grid cell. Work on a
 * device takes the stored key through ConnectionKey and opens a TerminalConnection, either in
 * WriteKeyToTerminal or in the frame TerminalOperation. The flag bInit mutes the grid's focus
 * event while rows are being replaced, and a timed pump calls ReloadWhenChanged to pick up changes
 * made elsewhere.
 */
#include "Terminales.h"

#include <soci/soci.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Bitacora.h"
#include "EstacionesFree.h"
#include "PushStamp.h"
#include "TerminalConnection.h"
#include "TerminalInfo.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"
#include "ui/SerialColumn.h"

namespace marvek::zkteco {
namespace {

// Names this window in the log entries, and is also the module word given to the key reads and the
// guarded writes.
constexpr const char* kModule = "Terminales";
constexpr const char* kWarning = "Marvek ¡Advertencia!";
constexpr const char* kProceed = "¿Esta seguro de proceder?";
// The concept under which this window's audit events are filed, whichever field was changed.
constexpr int kConceptoTerminales = 48;
// Shown in the port field until RefreshData puts a row's own port there.
constexpr int kDefaultPort = 4370;

const std::vector<ui::FileFilter> kJpegFilter = {{"JPEG Image File (*.jpg)", {"*.jpg"}},
                                                 {"JPEG Image File (*.jpeg)", {"*.jpeg"}}};

// The memo's line for a failed connection of the information, address and restart operations.
std::string MemoFailureText(const zkem::TerminalConnection& connection) {
  // A refused key gets its own text without a code; other failures show the connection's error
  // code.
  return connection.KeyRefused() ? "Terminal protegida por password de seguridad"
                                 : "No se pudo establecer la conexión con la terminal Código de Error = " +
                                       std::to_string(connection.ErrorCode());
}

// The answer No is passed as the default, so that a change to a terminal or its row needs a
// deliberate Yes.
bool Confirm(const std::string& text) {
  return ui::AskYesNo(text, kWarning, ui::Answer::No, ui::MessageKind::Warning) == ui::Answer::Yes;
}

// Disables a button while its work runs.
class Busy {
public:
  // Disabling in the constructor and enabling in the destructor covers the early returns of the
  // handlers too: a failed update still gives the button back.
  explicit Busy(ui::Control& c) : c_(c) { c_.SetEnabled(false); }
  ~Busy() { c_.SetEnabled(true); }

private:
  // Held by reference, so the control must outlive this object; here it is a button of the window
  // and the object is a local of its click handler.
  ui::Control& c_;
};

}  // namespace

// The pages are built before the handlers are attached, because the control pointers are null
// until then. The first load comes after that, and the watch starts last.
TfraTerminales::TfraTerminales(ZkHost host, std::chrono::milliseconds watch)
    : ui::Form("TfraTerminales"), host_(std::move(host)) {
  SetCaption("Terminales");
  SetWidth(900);
  SetHeight(600);
  gcTerminales = Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  pcTerminal = Add<ui::PageControl>("pcTerminal");
  BuildInformationPage();
  BuildIpPage();
  BuildPhotoPage();

  // While bInit is set the rows are being replaced, and a focus change then would read a
  // half-filled grid and query the key and the photo for nothing.
  gcTerminales->OnFocusedRowChanged = [this] {
    if (!bInit) RefreshData();
  };
  btnGuardarDescripcion->OnClick = [this] { btnGuardarDescripcionClick(); };
  btnGuardarIP->OnClick = [this] { btnGuardarIPClick(); };
  btnGuardarPort->OnClick = [this] { btnGuardarPortClick(); };
  btnGuardarPassword->OnClick = [this] { btnGuardarPasswordClick(); };
  btnSuprimirPassword->OnClick = [this] { btnSuprimirPasswordClick(); };
  // The key is readable only while the mouse button is held on the image; releasing it masks the
  // field again.
  imgVePassword->OnMouseDown = [this] { edPassword->SetPassword(false); };
  imgVePassword->OnMouseUp = [this] { edPassword->SetPassword(true); };
  btnGuardarADMS->OnClick = [this] { btnGuardarADMSClick(); };
  btnLeerInfo->OnClick = [this] { btnLeerInfoClick(); };
  btnRegistroLibre->OnClick = [this] { btnRegistroLibreClick(); };
  btnCambiarIP->OnClick = [this] { btnCambiarIPClick(); };
  btnReiniciar->OnClick = [this] { btnReiniciarClick(); };
  mnuAbrir->OnClick = [this] { mnuAbrirClick(); };
  mnuGuardarComo->OnClick = [this] { mnuGuardarComoClick(); };
  mnuBorrarFoto->OnClick = [this] { mnuBorrarFotoClick(); };

  // FormCreate
  bInit = true;
  lblModelo->SetCaption("");
  lblEstacion->SetCaption("");
  edIP->SetText("");
  // OpenData is tried only when ConnectDB succeeds; otherwise the window opens with an empty grid
  // and nothing is logged here.
  if (host_.state.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({kModule, "Error al abrir la tabla de Terminales"}));
  bInit = false;
  // The explicit refresh fills the fields even if focusing row 0 raises no focus event, for
  // example because that row already had the focus.
  if (gcTerminales->RowCount() > 0) {
    gcTerminales->SetFocusedRow(0);
    RefreshData();
  }
  // Created after the first load, so a round cannot meet a window still being set up. As watch_ is
  // the last member declared, it is also the first destroyed, before the state its callback uses.
  watch_ = std::make_unique<TerminalEventPump>([this] { ReloadWhenChanged(); }, watch);
}

// Selects the table again and compares it with the grid as text. When nothing differs it returns
// without touching the fields, so text the operator is typing survives the quiet rounds.
void TfraTerminales::ReloadWhenChanged() {
  if (!host_.state.Connected()) return;
  std::vector<std::vector<ui::Value>> rows;
  try {
    // The select is committed before the comparison, so each round reads in a fresh transaction
    // and holds none open between rounds.
    soci::transaction tr(host_.state.Session());
    rows = Select(host_.state.Session(), kSelect).values;
    tr.commit();
    // A good read rearms the log entry: a later loss of the database is reported once again.
    watchFailed_ = false;
  } catch (const std::exception& e) {
    // Said once, not at every round while the database is away.
    if (!watchFailed_) EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla", e.what()));
    watchFailed_ = true;
    return;
  }
  // A different row count settles it at once, and the loops stop at the first differing cell.
  // Columns are matched by position, as the grid was filled from this same select. Both sides are
  // trimmed, so padding alone does not count as a change.
  bool same = static_cast<int>(rows.size()) == gcTerminales->RowCount();
  for (int r = 0; same && r < gcTerminales->RowCount(); ++r)
    for (int c = 0; same && c < gcTerminales->ColumnCount() && c < static_cast<int>(rows[r].size()); ++c)
      same = Trim(ui::ValueText(rows[r][c])) == Trim(ui::ValueText(gcTerminales->Cell(r, c)));
  if (same) return;
  // The focus is remembered by station, not by row, because new rows shift the positions. With
  // stations 1, 4, 5 and the focus on 5 at row 2, adding station 3 moves 5 to row 3, where the
  // loop below finds it. Without a focused row the value is -1.
  const int focused = gcTerminales->FocusedRow();
  const long long estacion =
      focused >= 0 && focused < gcTerminales->RowCount() ? ui::ValueToInt(gcTerminales->Cell(focused, 0)) : -1;
  // Mutes the focus event through both the reload and the refocusing. OpenData puts back the value
  // it found, so the flag is still true when it returns successfully.
  bInit = true;
  if (!OpenData()) {
    bInit = false;
    return;
  }
  // If the station was deleted meanwhile, no row matches and the focus stays where the reload left
  // it.
  for (int r = 0; r < gcTerminales->RowCount(); ++r)
    if (ui::ValueToInt(gcTerminales->Cell(r, 0)) == estacion) gcTerminales->SetFocusedRow(r);
  bInit = false;
  // Needed because the focus event was muted: OpenData filled the fields before the focus went
  // back to the remembered station.
  RefreshData();
}

// The variable r is reused for each row panel, so a control must be added before r moves on to the
// next panel.
void TfraTerminales::BuildInformationPage() {
  ui::TabSheet* page = pcTerminal->AddPage("tsInformacion", "Información");
  auto row = [&](const char* name) { return page->Add<ui::Panel>(name, ui::Layout::Row); };
  ui::Panel* r = row("pnlEstacion");
  r->Add<ui::Label>("lblEstacionCaption", "Estación: ");
  lblEstacion = r->Add<ui::Label>("lblEstacion");
  r = row("pnlDescripcion");
  r->Add<ui::Label>("lblDescripcionCaption", "Descripción: ");
  edDescripcion = r->Add<ui::Edit>("edDescripcion");
  edDescripcion->SetMaxLength(200);
  btnGuardarDescripcion = r->Add<ui::Button>("btnGuardarDescripcion", "Guardar");
  r = row("pnlIP");
  r->Add<ui::Label>("lblIPCaption", "IP: ");
  edIP = r->Add<ui::Edit>("edIP");
  edIP->SetMaxLength(200);
  btnGuardarIP = r->Add<ui::Button>("btnGuardarIP", "Guardar");
  r = row("pnlPort");
  r->Add<ui::Label>("lblPortCaption", "Puerto: ");
  edPort = r->Add<ui::NumberEdit>("edPort", kDefaultPort);
  edPort->SetDecimals(0);
  // The limits are those of a TCP port number, with 0 left out.
  edPort->SetRange(1, 65535);
  btnGuardarPort = r->Add<ui::Button>("btnGuardarPort", "Guardar");
  r = row("pnlModelo");
  r->Add<ui::Label>("lblModeloCaption", "Modelo: ");
  lblModelo = r->Add<ui::Label>("lblModelo");
  r->Add<ui::Label>("lblSerialCaption", "Serial: ");
  lblSerial = r->Add<ui::Label>("lblSerial");
  r = row("pnlPassword");
  r->Add<ui::Label>("lblPasswordCaption", "Clave: ");
  edPassword = r->Add<ui::Edit>("edPassword", "0");
  edPassword->SetPassword(true);
  btnGuardarPassword = r->Add<ui::Button>("btnGuardarPassword", "Guardar");
  btnSuprimirPassword = r->Add<ui::Button>("btnSuprimirPassword", "Suprimir");
  btnSuprimirPassword->SetHint("Suprimir Clave");
  imgVePassword = r->Add<ui::Image>("imgVePassword");
  imgVePassword->SetHint("Ver Password");
  imgVePassword->SetWidth(24);
  r = row("pnlADMS");
  cbADMS = r->Add<ui::CheckBox>("cbADMS", "ADMS: ");
  btnGuardarADMS = r->Add<ui::Button>("btnGuardarADMS", "Guardar");
  edAjusteHorasADMS = r->Add<ui::NumberEdit>("edAjusteHorasADMS");
  edAjusteHorasADMS->SetDecimals(0);
  edAjusteHorasADMS->SetRange(-12, 12);
  // This field and the two stamp fields below are hidden but not idle: RefreshData fills them and
  // btnGuardarADMSClick reads them back for its update.
  edAjusteHorasADMS->SetVisible(false);
  dtStamp = r->Add<ui::DateEdit>("dtStamp");
  dtStamp->SetVisible(false);
  tmStamp = r->Add<ui::TimeEdit>("tmStamp");
  tmStamp->SetVisible(false);
  r = row("pnlBotones");
  btnLeerInfo = r->Add<ui::Button>("btnLeerInfo", "Leer información de la terminal");
  btnRegistroLibre = r->Add<ui::Button>("btnRegistroLibre", "Registro Libre de Terminales");
  mmInfo = page->Add<ui::Memo>("mmInfo");
  mmInfo->SetReadOnly(true);
  mmInfo->SetStretch(true);
}

// The page asks only for the new address. The current address and the port come from edIP and
// edPort on the information page.
void TfraTerminales::BuildIpPage() {
  ui::TabSheet* page = pcTerminal->AddPage("tsCambiarIP", "Cambiar IP de la Terminal");
  ui::Panel* r = page->Add<ui::Panel>("pnlNuevaIP", ui::Layout::Row);
  r->Add<ui::Label>("lblNuevaIP", "Nueva IP: ");
  edNuevaIP = r->Add<ui::Edit>("edNuevaIP");
  btnCambiarIP = r->Add<ui::Button>("btnCambiarIP", "Cambiar IP");
  btnReiniciar = r->Add<ui::Button>("btnReiniciar", "Reiniciar Terminal");
}

void TfraTerminales::BuildPhotoPage() {
  ui::TabSheet* page = pcTerminal->AddPage("tsFoto", "Foto");
  imgFoto = page->Add<ui::Image>("imgFoto");
  imgFoto->SetStretch(true);
  pmFoto = Add<ui::Menu>("pmFoto");
  // The returned items are kept so that hints can be added to them here; the file and delete items
  // are then appended to the same menu.
  mnuFotoModos = ui::AddPictureItems(*pmFoto, *imgFoto, {.centre = true, .proportional = true, .autoSize = true});
  mnuFotoModos.estirar->SetHint("Ajusta la imagen al tamaño del marco");
  mnuFotoModos.centrar->SetHint("Centra la imagen dentro del marco");
  mnuFotoModos.proporcional->SetHint("Ajusta la imagen a su tamaño proporcional");
  mnuFotoModos.tamanoAutomatico->SetHint("Ajusta el tamaño de la imagen");
  mnuFotoModos.copiar->SetHint("Copia la imagen al portapapeles de Windows");
  mnuAbrir = pmFoto->AddItem("mnuAbrir", "Abrir");
  mnuAbrir->SetHint("Abre una imagen desde un archivo");
  mnuGuardarComo = pmFoto->AddItem("mnuGuardarComo", "Guardar como...");
  mnuGuardarComo->SetHint("Guarda la imagen a un archivo");
  mnuBorrarFoto = pmFoto->AddItem("mnuBorrarFoto", "Borrar Foto");
  imgFoto->SetContextMenu(pmFoto);
}

// The station label is the window's record of the current terminal. It is blank until RefreshData
// has shown a row, and then the result is 0, which the handlers that change something refuse.
int TfraTerminales::Estacion() const {
  const std::string t = Trim(lblEstacion->Caption());
  return t.empty() ? 0 : static_cast<int>(ui::ValueToInt(ui::Value(t)));
}

// The line break goes between lines only: "A" into an empty memo gives "A", and then "B" gives "A"
// and "B" on two lines.
void TfraTerminales::Memo(const std::string& line) {
  mmInfo->SetText(mmInfo->Text().empty() ? line : mmInfo->Text() + "\n" + line);
}

// The rows are read completely before the grid is cleared, so a failed select leaves the old rows
// on screen and returns false after logging.
bool TfraTerminales::OpenData() {
  try {
    // A transaction of its own: one left open would hide the rows other programs add later.
    soci::transaction tr(host_.state.Session());
    const Rows rows = Select(host_.state.Session(), kSelect);
    tr.commit();
    static const char* kCaptions[] = {"Estación", "Descripción", "IP", "Port", "Modelo",
                                      "Serial", "ADMS", "Stamp", "AjusteHorasADMS"};
    // The order must match the columns of kSelect, since values are added by position. The names
    // are what RefreshData and SetFocusedCell look columns up by, so a renamed one must change
    // there too.
    static const char* kNames[] = {"Estacion", "Descripcion", "IP", "Port", "Modelo",
                                   "Serial", "ADMS", "Stamp", "AjusteHorasADMS"};
    // The caller's value is kept because the constructor and ReloadWhenChanged arrive with the
    // flag already set and need it to stay set, while btnRegistroLibreClick arrives with it clear.
    const bool init = bInit;
    bInit = true;
    gcTerminales->Clear();
    // The 9 is the length of both arrays above and the number of columns in kSelect; a new column
    // means changing all four.
    for (int i = 0; i < 9; ++i) gcTerminales->AddColumn({.name = kNames[i], .caption = kCaptions[i]});
    for (const auto& values : rows.values) gcTerminales->AddRow(values);
    gcTerminales->FitColumns();
    ui::FitSerialColumn(*gcTerminales);
    bInit = init;
    RefreshData();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla", e.what()));
    return false;
  }
}

// Uses the focused row, or row 0 when none has the focus. An empty grid changes nothing in the
// fields.
void TfraTerminales::RefreshData() {
  if (gcTerminales->RowCount() == 0) return;
  const int row = gcTerminales->FocusedRow() >= 0 ? gcTerminales->FocusedRow() : 0;
  auto cell = [&](const char* name) { return gcTerminales->Cell(row, gcTerminales->ColumnIndex(name)); };
  const int estacion = static_cast<int>(ui::ValueToInt(cell("Estacion")));
  lblEstacion->SetCaption(std::to_string(estacion));
  edDescripcion->SetText(ui::ValueText(cell("Descripcion")));
  edIP->SetText(ui::ValueText(cell("IP")));
  edPort->SetValue(static_cast<double>(ui::ValueToInt(cell("Port"))));
  lblModelo->SetCaption(ui::ValueText(cell("Modelo")));
  lblSerial->SetCaption(ui::ValueText(cell("Serial")));
  // The key is not part of kSelect, so it is read from the database at each refresh. A failed read
  // is logged by the called function and shows as an empty field.
  edPassword->SetText(TraePassword(estacion));
  // The database pads the case's text to the column's width.
  cbADMS->SetChecked(Trim(ui::ValueText(cell("ADMS"))) == "Si");
  edAjusteHorasADMS->SetValue(static_cast<double>(ui::ValueToInt(cell("AjusteHorasADMS"))));
  // The one stamp is split over a date and a time field; btnGuardarADMSClick joins them again to
  // see whether it was changed.
  const DateTime stamp = StampMoment(Trim(ui::ValueText(cell("Stamp"))));
  dtStamp->SetDate(DateOf(stamp));
  tmStamp->SetTime(TimeOf(stamp));
  if (estacion > 0) TraeFoto(estacion);
}

std::string TfraTerminales::TraePassword(int estacion) {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function of TerminalKey.h.
  return zkteco::TraePassword(host_.state.Session(), estacion, kModule);
}

void TfraTerminales::TraeFoto(int estacion) {
  // Cleared before anything is read, so that no early return or error leaves the previous
  // terminal's photo beside the new details.
  imgFoto->Clear();
  try {
    soci::session& db = host_.state.Session();
    // The length first: the database library cannot fetch an empty photo into a blob.
    long long length = 0;
    // Coalesce turns a null photo into length 0, so a missing row, a null photo and an empty one
    // all end at the check below without opening a blob.
    db << "select first 1 Coalesce(Octet_Length(FotoTerminal), 0) from Terminales where Estacion = :Estacion",
        soci::use(estacion), soci::into(length);
    if (!db.got_data() || length <= 0) return;
    soci::blob blob(db);
    db << "select first 1 FotoTerminal from Terminales where Estacion = :Estacion", soci::use(estacion),
        soci::into(blob);
    std::vector<std::uint8_t> bytes(blob.get_len());
    if (!bytes.empty()) blob.read(0, reinterpret_cast<char*>(bytes.data()), bytes.size());
    imgFoto->SetData(std::move(bytes));
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la foto de la terminal", e.what()));
  }
}

// Like the other Update methods, hands its statement to WriteGuarded with the text for the log and
// returns the outcome, which the handlers check before they audit or touch the grid.
bool TfraTerminales::UpdateDescripcion(int estacion, const std::string& descripcion) {
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, kModule, "Error al actualizar la descripción", [&] {
    db << "Update Terminales Set Descripcion = :Descripcion Where Estacion = :Estacion", soci::use(descripcion),
        soci::use(estacion);
  });
}

bool TfraTerminales::UpdateIP(int estacion, const std::string& ip) {
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, kModule, "Error al actualizar la IP de la terminal", [&] {
    db << "Update Terminales Set IP = :IP Where Estacion = :Estacion", soci::use(ip), soci::use(estacion);
  });
}

bool TfraTerminales::UpdatePort(int estacion, int port) {
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, kModule, "Error al actualizar el puerto de la terminal", [&] {
    db << "Update Terminales Set Port = :Port Where Estacion = :Estacion", soci::use(port), soci::use(estacion);
  });
}

bool TfraTerminales::UpdatePassword(int estacion, const std::string& password) {
  soci::session& db = host_.state.Session();
  // Converted to the stored form before binding, so the plain text never reaches the statement. It
  // is a named local because soci::use binds by reference.
  const std::string stored = StoredKeyText(password);
  return WriteGuarded(db, kModule, "Error al actualizar el password", [&] {
    db << "Update Terminales Set Password = :Password Where Estacion = :Estacion", soci::use(stored),
        soci::use(estacion);
  });
}

// An empty stamp means that it was not changed, and then only the flag and the hour adjustment are
// written. Otherwise RegistryCode is rewritten too, and the one stamp goes into all three stamp
// columns.
bool TfraTerminales::UpdateADMS(int estacion, int adms, const std::string& stamp, int ajusteHoras) {
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, kModule, "Error al actualizar config ADMS", [&] {
    if (stamp.empty()) {
      db << "Update Terminales Set AjusteHorasADMS = :AjusteHorasADMS, ADMS = :ADMS Where Estacion = :Estacion",
          soci::use(ajusteHoras), soci::use(adms), soci::use(estacion);
      // Leaves only the lambda; WriteGuarded still completes the write.
      return;
    }
    // The values are bound in the order of the placeholders, which is why stamp appears three
    // times in a row.
    db << "Update Terminales Set AjusteHorasADMS = :AjusteHorasADMS, RegistryCode = '', ADMS = :ADMS, "
          "Stamp = :Stamp, OpStamp = :OpStamp, PhotoStamp = :PhotoStamp Where Estacion = :Estacion",
        soci::use(ajusteHoras), soci::use(adms), soci::use(stamp), soci::use(stamp), soci::use(stamp),
        soci::use(estacion);
  });
}

// A blank path removes the photo. A file that cannot be opened returns false before any statement
// runs, so the stored photo stays.
bool TfraTerminales::UpdateFoto(int estacion, const std::string& fotoFile) {
  soci::session& db = host_.state.Session();
  if (Trim(fotoFile).empty())
    return WriteGuarded(db, kModule, "Error al actualizar la foto", [&] {
      db << "Update Terminales Set FotoTerminal = null Where Estacion = :Estacion", soci::use(estacion);
    });
  std::ifstream in(fotoFile, std::ios::binary);
  if (!in) return false;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return WriteGuarded(db, kModule, "Error al actualizar la foto", [&] {
    // Created inside the lambda, so the blob is filled and bound within the same guarded write. An
    // empty file stores an empty blob, which TraeFoto treats as no photo.
    soci::blob blob(db);
    if (!bytes.empty()) blob.write(0, bytes.data(), bytes.size());
    db << "Update Terminales Set FotoTerminal = :FotoTerminal Where Estacion = :Estacion", soci::use(blob),
        soci::use(estacion);
  });
}

// Called after a successful write, so the grid agrees with the table and the next watch round sees
// no difference in that cell. Without a focused row it does nothing.
void TfraTerminales::SetFocusedCell(const char* column, ui::Value value) {
  const int row = gcTerminales->FocusedRow();
  if (row >= 0) gcTerminales->SetCell(row, gcTerminales->ColumnIndex(column), std::move(value));
}

void TfraTerminales::btnGuardarDescripcionClick() {
  const int estacion = Estacion();
  if (estacion == 0) return ui::ShowMessage("El ID es inválido");
  if (!UpdateDescripcion(estacion, edDescripcion->Text())) return;
  // Reached only when the update succeeded, so the audit does not record a change that was not
  // stored.
  host_.state.RegBitacora(kConceptoTerminales, "Descripción de la Estación");
  SetFocusedCell("Descripcion", edDescripcion->Text());
}

// Changes the address in the table only and does not contact the terminal; CambiarIP is the path
// that changes the device as well.
void TfraTerminales::btnGuardarIPClick() {
  const int estacion = Estacion();
  if (estacion == 0) return ui::ShowMessage("Seleccione una terminal");
  if (Trim(edIP->Text()).empty()) return ui::ShowMessage("La IP no es válida");
  if (!Confirm(std::string("Se modificará la IP de la DB\n") + kProceed)) return;
  Busy busy(*btnGuardarIP);
  const std::string ip = edIP->Text();
  if (!UpdateIP(estacion, ip)) return;
  host_.state.RegBitacora(kConceptoTerminales, "Cambio de IP");
  SetFocusedCell("IP", ip);
  edIP->SetText(ip);
}

// Saves the port to the row only. Connections take the port from edPort, so a typed value is used
// for them even before it is saved.
void TfraTerminales::btnGuardarPortClick() {
  const int estacion = Estacion();
  if (estacion == 0) return ui::ShowMessage("Seleccione una terminal");
  if (Trim(edIP->Text()).empty()) return ui::ShowMessage("La IP no es válida");
  if (!Confirm(std::string("Se modificará el Puerto de la Terminal en la DB\n") + kProceed)) return;
  Busy busy(*btnGuardarPort);
  const int port = static_cast<int>(edPort->IntValue());
  if (!UpdatePort(estacion, port)) return;
  host_.state.RegBitacora(kConceptoTerminales, "Cambio de Puerto");
  SetFocusedCell("Port", static_cast<long long>(port));
  edPort->SetValue(port);
}

// Returns 0 when the terminal took the key and -1 otherwise, with the reason in the status line.
// It connects with the key still in the database, so it must run before the new key is stored: the
// terminal knows only the old one until SetDeviceCommPwd succeeds.
int TfraTerminales::WriteKeyToTerminal(const std::string& ip, int estacion, int key, const std::string& acceptedText) {
  const std::optional<int> stored = ConnectionKey(host_.state.Session(), estacion, kModule);
  // No value means the key could not be read, and the method stops before contacting the terminal.
  // A stored key of 0 is a value and goes on to the connection.
  if (!stored) {
    host_.Status(kClaveIlegibleText);
    return -1;
  }
  zkem::TerminalConnection connection(host_.NewSdk());
  if (!connection.Open(ip, static_cast<int>(edPort->IntValue()), *stored)) {
    const int code = connection.ErrorCode();
    host_.Status(connection.KeyRefused()
                     ? "Terminal protegida con código o clave de marvek. Código de Error = " + std::to_string(code)
                     : "No se pudo establecer la conexión con la terminal Código de Error = " + std::to_string(code));
    return -1;
  }
  zkem::TCZKEM& sdk = connection.Sdk();
  std::string product, serial;
  sdk.GetProductCode(1, product);
  sdk.GetSerialNumber(1, serial);
  connection.Lock();
  const bool accepted = sdk.SetDeviceCommPwd(1, key);
  // Called before the result is examined, so that the work begun with Lock is ended after a
  // refusal as well.
  connection.End(accepted);
  if (!accepted) {
    host_.Status("Error al actualizar el código o clave de marvek");
    return -1;
  }
  host_.Status(acceptedText);
  return 0;
}

// The new key comes from the field, not from a parameter. btnGuardarPasswordClick has already
// turned away text that is not a number, so the fallback to 0 is not reached from there.
int TfraTerminales::EscribeTerminal(const std::string& ip, int estacion) {
  const int key = TypedKey(edPassword->Text()).value_or(0);
  return WriteKeyToTerminal(ip, estacion, key, "La Terminal quedo protegida con código o clave de marvek");
}

int TfraTerminales::SuprimeClaveTerminal(const std::string& ip, int estacion) {
  return WriteKeyToTerminal(ip, estacion, -1, "La Terminal sin protección por clave");
}

void TfraTerminales::StoreAcceptedKey(int estacion, const std::string& plain) {
  if (UpdatePassword(estacion, plain)) {
    host_.state.RegBitacora(kConceptoTerminales, "Modificó Password");
    host_.Status("DB y Terminal actualizadas");
    return;
  }
  // The terminal already holds the new key: the operator must know the two differ.
  const std::string text = "La terminal aceptó la clave pero no se pudo guardar en la DB: la terminal " +
                           std::to_string(estacion) + " y la DB no coinciden";
  // Logged as well as shown, so that a record of the mismatch remains after the dialog is closed.
  EscribeBitacora(BitacoraEvento({kModule, text}));
  host_.Status(text);
  ui::MessageError(text, "Terminales");
}

// The typed key is checked first, then written to the terminal, and stored only if the terminal
// accepted it. A terminal that is unreachable or refuses therefore leaves the database with the
// key that still opens it.
void TfraTerminales::btnGuardarPasswordClick() {
  const int estacion = Estacion();
  if (estacion == 0) return ui::ShowMessage("Error en el número de estación");
  if (Trim(edIP->Text()).empty()) return Memo("La IP no es válida");
  const std::optional<int> key = TypedKey(edPassword->Text());
  if (!key) return ui::MessageError("La clave debe ser un número", "Terminales");
  host_.Status("Actualizando la db con la clave...");
  ui::WaitCursor wait;
  ui::ProcessMessages();
  if (EscribeTerminal(edIP->Text(), estacion) != 0) return;
  // The text "-1" is stored as empty, the registry's form for no key. So "1234" is sent as 1234
  // and stored as "1234", while "-1" is sent as -1 and stored as an empty text.
  StoreAcceptedKey(estacion, *key == -1 ? std::string() : Trim(edPassword->Text()));
}

// Same order as saving a key: the terminal gives up its key first, and the row follows only after
// that succeeded.
void TfraTerminales::btnSuprimirPasswordClick() {
  const int estacion = Estacion();
  if (estacion == 0) return ui::ShowMessage("Error en el número de estación");
  if (Trim(edIP->Text()).empty()) return Memo("La IP no es válida");
  host_.Status("Actualizando la db con la clave...");
  ui::WaitCursor wait;
  ui::ProcessMessages();
  if (SuprimeClaveTerminal(edIP->Text(), estacion) != 0) return;
  StoreAcceptedKey(estacion, "");
  edPassword->SetText("");
}

void TfraTerminales::btnGuardarADMSClick() {
  const int estacion = Estacion();
  if (estacion == 0) return ui::ShowMessage("El ID es inválido");
  // The stamps and the registration code stay as they are unless the stamp was changed.
  const int row = gcTerminales->FocusedRow() >= 0 ? gcTerminales->FocusedRow() : 0;
  const std::string loaded = Trim(ui::ValueText(gcTerminales->Cell(row, gcTerminales->ColumnIndex("Stamp"))));
  const std::string shown = StampText(MomentOf(dtStamp->Date(), tmStamp->Time()));
  // Both sides go through StampText, so a stored text that merely differs in format does not count
  // as a change. When they agree, the empty result tells UpdateADMS to leave the stamps alone.
  const std::string stamp = shown == StampText(StampMoment(loaded)) ? std::string() : shown;
  const int adms = cbADMS->Checked() ? 1 : 0;
  if (!UpdateADMS(estacion, adms, stamp, static_cast<int>(edAjusteHorasADMS->IntValue()))) return;
  host_.state.RegBitacora(kConceptoTerminales, "ADMS de la Estación");
  // The cell takes the same words as the case expression in kSelect, not the 0 or 1 written to the
  // table; otherwise the next watch round would see a difference.
  SetFocusedCell("ADMS", std::string(adms == 1 ? "Si" : "No"));
  if (!stamp.empty()) SetFocusedCell("Stamp", stamp);
}

// The checks run in order: blank address, the caller's refusal, unreadable key, failed connection.
// The first that applies writes its line to the memo, and work is called only when none does.
void TfraTerminales::TerminalOperation(const std::string& progress, const std::string& ip, int estacion,
                                       const std::string& refusal,
                                       const std::function<void(zkem::TerminalConnection&)>& work) {
  host_.Status(progress);
  {
    ui::WaitCursor wait;
    mmInfo->SetText("");
    try {
      if (Trim(ip).empty()) {
        Memo("La IP no es válida");
      } else if (!refusal.empty()) {
        Memo(refusal);
      } else {
        ui::ProcessMessages();
        // Read before the connection is opened, so an unreadable key ends in a memo line without
        // an attempt on the terminal.
        const std::optional<int> key = ConnectionKey(host_.state.Session(), estacion, kModule);
        zkem::TerminalConnection connection(host_.NewSdk());
        if (!key)
          Memo(kClaveIlegibleText);
        else if (!connection.Open(ip, static_cast<int>(edPort->IntValue()), *key))
          Memo(MemoFailureText(connection));
        else
          work(connection);
      }
    } catch (const std::exception& e) {
      // Also catches what work throws, so an exception from any of the operations ends in this
      // dialog and not in the click handler.
      ui::ShowMessage("Error al leer los datos de la terminal: " + ip + "|\r\n\r\n" + e.what());
    }
  }
  // Set after the block, when the wait cursor is gone, and for failures too: it says that the
  // operation ended, while the memo or a dialog tells how.
  host_.Status("Operación concluida");
}

void TfraTerminales::leeInfo(const std::string& ip, int estacion) {
  TerminalOperation("Leyendo de la Terminal...", ip, estacion, "", [&](zkem::TerminalConnection& connection) {
    connection.Lock();
    // The lines are collected completely before the memo is filled, so an exception while reading
    // leaves no partial list.
    const auto lines = TerminalInfoLines(connection.Sdk(), ip);
    mmInfo->SetText("");
    for (const auto& line : lines) Memo(line);
  });
}

// The terminal is changed first and the row only after it accepted, so a refused address leaves
// the registry pointing at the one that still works.
void TfraTerminales::CambiarIP(const std::string& ip, const std::string& nuevaIP, int estacion) {
  const std::string refusal = Trim(nuevaIP).empty() ? "La Nueva IP no es válida" : "";
  TerminalOperation("Cambiando IP...", ip, estacion, refusal, [&](zkem::TerminalConnection& connection) {
    zkem::TCZKEM& sdk = connection.Sdk();
    if (!sdk.SetDeviceIP(1, nuevaIP)) {
      int code = 0;
      // The code is fetched before disconnecting, while it still belongs to the failed address
      // change.
      sdk.GetLastError(code);
      sdk.Disconnect();
      ui::ShowMessage("Error al intentar cambiar la IP, Code=" + std::to_string(code));
      return;
    }
    // This is the SDK's call on the terminal, not the window's method of the same name.
    sdk.RefreshData(1);
    sdk.Disconnect();
    if (!UpdateIP(estacion, nuevaIP)) return;
    host_.state.RegBitacora(kConceptoTerminales, "Cambio de IP");
    SetFocusedCell("IP", nuevaIP);
    edIP->SetText(nuevaIP);
  });
}

void TfraTerminales::Reiniciar(const std::string& ip, int estacion) {
  TerminalOperation("Reiniciando la Terminal...", ip, estacion, "", [](zkem::TerminalConnection& connection) {
    connection.Sdk().RestartDevice(1);  // the terminal drops the connection as it restarts
  });
}

// No station is demanded here, unlike for the address change and the restart. Without a row for it
// ConnectionKey gives 0, and the address in edIP is tried.
void TfraTerminales::btnLeerInfoClick() {
  Busy busy(*btnLeerInfo);
  leeInfo(edIP->Text(), Estacion());
}

// The inner block destroys the dialog before the reload, which then shows rows that were added or
// removed meanwhile.
void TfraTerminales::btnRegistroLibreClick() {
  {
    auto frm = std::make_unique<TfrmEstacionesFree>(host_);
    frm->ShowModal();
  }
  if (!OpenData())
    EscribeBitacora(BitacoraEvento({kModule, "Error al abrir la tabla de Terminales"}));
}

void TfraTerminales::btnCambiarIPClick() {
  const int estacion = Estacion();
  if (estacion == 0) return ui::ShowMessage("Seleccione una terminal");
  // CambiarIP repeats this check for callers that do not come through the button; here it also
  // avoids asking for confirmation of a blank address.
  if (Trim(edNuevaIP->Text()).empty()) return ui::ShowMessage("La Nueva IP no es válida");
  if (!Confirm("Se cambiará la IP " + edIP->Text() + " por " + edNuevaIP->Text() + "\n" + kProceed)) return;
  // Taken after the confirmation, so answering No never disables the button.
  Busy busy(*btnCambiarIP);
  CambiarIP(edIP->Text(), edNuevaIP->Text(), estacion);
}

void TfraTerminales::btnReiniciarClick() {
  const int estacion = Estacion();
  if (estacion == 0) return ui::ShowMessage("Seleccione una terminal");
  if (!Confirm("La terminal en " + edIP->Text() + " se reiniciará\n" + kProceed)) return;
  Busy busy(*btnReiniciar);
  Reiniciar(edIP->Text(), estacion);
}

// The picture is shown first and stored second, and UpdateFoto reads the file again by its path.
// Without a station the picture is only displayed.
void TfraTerminales::mnuAbrirClick() {
  const auto file = ui::OpenFileDialog("Abrir", kJpegFilter);
  if (!file) return;
  std::ifstream in(*file, std::ios::binary);
  imgFoto->SetData(std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  if (Estacion() == 0) return ui::ShowMessage("La estación no es válida");
  UpdateFoto(Estacion(), *file);
}

void TfraTerminales::mnuGuardarComoClick() {
  const auto file = ui::SaveFileDialog("Guardar como...", kJpegFilter);
  if (!file) return;
  std::ofstream out(*file, std::ios::binary);
  // The bytes are written as the image control holds them, with no conversion, which is why the
  // stream is binary.
  out.write(reinterpret_cast<const char*>(imgFoto->Data().data()), static_cast<std::streamsize>(imgFoto->Data().size()));
}

void TfraTerminales::mnuBorrarFotoClick() {
  imgFoto->Clear();
  if (Estacion() == 0) return ui::ShowMessage("La estación no es válida");
  // The blank path is how UpdateFoto is told to set the column to null.
  UpdateFoto(Estacion(), "");
}

}  // namespace marvek::zkteco

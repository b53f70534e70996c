/*
 * Runs the window that lists, adds, changes and deletes weekly time tables. RefreshData copies the
 * focused row into the editor; on saving, Times gathers the time boxes and Write stores them as
 * one text, which also stays in the hidden lblTZ. Two pieces of shared state steer this:
 * lblClaveZH tells a loaded zone from a new one, and bEditing keeps focus changes from overwriting
 * the editor. The editor must be built before times are set or rows loaded, since both write to
 * its controls.
 */
#include "ZonasHorarias.h"

#include "AccessCatalogDb.h"
#include "CatalogueEditing.h"
#include "Bitacora.h"
#include "TerminalBatch.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Zonas Horarias";
constexpr const char* kTitle = "Marvek Server";
constexpr int kConceptoAnadio = 42, kConceptoModifico = 43, kConceptoSuprimio = 44;
// The blocked pair starts at 23:57 and ends at 23:56, one minute before its start, so it encloses
// no time of the day; button B writes this pair and button P writes 00:00 to 23:59.
constexpr TimeOfDay kDayStart{0, 0}, kDayEnd{23, 59}, kBlockedStart{23, 57}, kBlockedEnd{23, 56};
const char* const kDayCaptions[kZHDays] = {"Domingo", "Lunes", "Martes", "Miercoles ", "Jueves", "Viernes", "Sabado"};
const char* const kDayShort[kZHDays] = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"};

ui::Time AsTime(TimeOfDay t) { return {t.hour, t.minute, 0}; }

}  // namespace

TfraZonasHorarias::TfraZonasHorarias(ZkHost host) : ui::Form("TfraZonasHorarias"), host_(std::move(host)) {
  SetCaption("Zonas Horarias");
  SetWidth(1000);
  SetHeight(620);
  BuildEditor();
  gcZonasHorarias = Add<ui::Grid>("gcZonasHorarias");
  gcZonasHorarias->SetStretch(true);
  gcZonasHorarias->OnFocusedRowChanged = [this] {
    // Filling the grid can move the focus, and without this test such a move would reload the
    // editor halfway through.
    if (!bEditing) RefreshData();
  };
  AddGridExports(*this, *gcZonasHorarias, "Marvek Zonas Horarias");

  // FormCreate
  for (int day = 0; day < kZHDays; ++day) SetDay(day, kDayStart, kDayEnd);
  edClaveZH->SetValue(0);
  // Held over the first load only; OpenData fills the editor itself once the rows are in.
  bEditing = true;
  if (host_.state.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({kModule, "Error al abrir la tabla de Zonas Horarias"}));
  bEditing = false;
}

void TfraZonasHorarias::BuildEditor() {
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = buttons->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = buttons->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = buttons->Add<ui::Button>("btnSuprimir", "Suprimir");
  ui::Panel* key = Add<ui::Panel>("pnlClave", ui::Layout::Row);
  key->Add<ui::Label>("lblClaveCaption", "Clave: ");
  edClaveZH = key->Add<ui::NumberEdit>("edClaveZH");
  edClaveZH->SetDecimals(0);
  lblClaveZH = key->Add<ui::Label>("lblClaveZH");
  key->Add<ui::Label>("lblDescripcionCaption", "Descripción: ");
  edDescripcionZH = key->Add<ui::Edit>("edDescripcionZH");
  edDescripcionZH->SetMaxLength(80);
  lblTZ = key->Add<ui::Label>("lblTZ");
  // Never shown: it carries the week's text from the grid row or from Write to the row that is put
  // back into the grid.
  lblTZ->SetVisible(false);
  ui::GroupBox* week = Add<ui::GroupBox>("gbZonaHoraria", "Zona Horaria");
  for (int day = 0; day < kZHDays; ++day) {
    ui::Panel* row = week->Add<ui::Panel>(std::string("pnl") + kDayShort[day], ui::Layout::Row);
    row->Add<ui::Label>(std::string("lbl") + kDayShort[day], kDayCaptions[day]);
    dtINI[day] = row->Add<ui::TimeEdit>(std::string("dt") + kDayShort[day] + "INI");
    dtFIN[day] = row->Add<ui::TimeEdit>(std::string("dt") + kDayShort[day] + "FIN");
    btnP[day] = row->Add<ui::Button>(std::string("btnP") + kDayShort[day], "P");
    btnP[day]->SetHint("Permite el marvek todo el día");
    // day is captured by value because the loop variable is gone by the time the button is
    // clicked.
    btnP[day]->OnClick = [this, day] { SetDay(day, kDayStart, kDayEnd); };
    btnB[day] = row->Add<ui::Button>(std::string("btnB") + kDayShort[day], "B");
    btnB[day]->SetHint("Bloquea el marvek todo el día");
    btnB[day]->OnClick = [this, day] { SetDay(day, kBlockedStart, kBlockedEnd); };
  }
  edClaveZH->OnEnterKey = [this] { edClaveZHKeyDown(); };
  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
}

void TfraZonasHorarias::SetDay(int day, TimeOfDay start, TimeOfDay end) {
  dtINI[day]->SetTime(AsTime(start));
  dtFIN[day]->SetTime(AsTime(end));
}

// Packs the week as start and end pairs, Sunday first: day d uses slots 2d and 2d + 1, so Tuesday,
// day 2, fills slots 4 and 5. RefreshData unpacks by the same rule, and the two must change
// together.
ZHTimes TfraZonasHorarias::Times() const {
  ZHTimes times{};
  for (int day = 0; day < kZHDays; ++day) {
    times[2 * day] = {dtINI[day]->Time().hour, dtINI[day]->Time().minute};
    times[2 * day + 1] = {dtFIN[day]->Time().hour, dtFIN[day]->Time().minute};
  }
  return times;
}

bool TfraZonasHorarias::OpenData() {
  if (!LoadCatalogueGrid(*gcZonasHorarias, Words(), "Error al leer la tabla de Zonas Horarias",
                         [this] { LoadZonesGrid(host_.state.Session(), *gcZonasHorarias); }))
    return false;
  // Called directly because the focus handler does nothing while bEditing is set, as it is during
  // the constructor's load.
  RefreshData();
  return true;
}

void TfraZonasHorarias::RefreshData() {
  const int row = ShownRow(*gcZonasHorarias);
  // With no row to show, the editor keeps what it has.
  if (row < 0) return;
  ShowLoadedKey(ui::ValueToInt(gcZonasHorarias->Cell(row, kZoneKeyColumn)), *edClaveZH, *lblClaveZH);
  edDescripcionZH->SetText(ui::ValueText(gcZonasHorarias->Cell(row, kZoneDescColumn)));
  lblTZ->SetCaption(ui::ValueText(gcZonasHorarias->Cell(row, kZoneTextColumn)));
  if (const auto times = StrToZH(lblTZ->Caption()))
    for (int day = 0; day < kZHDays; ++day) SetDay(day, (*times)[2 * day], (*times)[2 * day + 1]);
}

const CatalogueWords& TfraZonasHorarias::Words() {
  static const CatalogueWords words{kModule, "ZonasHorarias",
                                    "Para registrar una nueva Zona Horaria oprima el botón Nuevo",
                                    "No se pudo consultar la Zona Horaria, consulte la bitácora",
                                    "La Zona Horaria ", " ya existe.\n\r¿Desea sustituirla?"};
  return words;
}

bool TfraZonasHorarias::BuscaReg(int clave) { return FocusKeyRow(*gcZonasHorarias, kZoneKeyColumn, clave); }

void TfraZonasHorarias::edClaveZHKeyDown() {
  // Cleared first, so that a search that succeeds does not leave an earlier "not found" on
  // display.
  host_.Status("");
  if (!BuscaReg(static_cast<int>(edClaveZH->IntValue()))) host_.Status("Registro no encontrado");
}

void TfraZonasHorarias::btnNuevoClick() {
  edClaveZH->SetValue(NextKeyChecked(Words(), [this] { return NextZoneKey(host_.state.Session()); }));
  // The empty label is what marks the entry as new, and SaveAllowed is told so on saving. The time
  // boxes are left alone, so the new zone starts from the hours on screen. Nothing reaches the
  // database until Guardar.
  lblClaveZH->SetCaption("");
  edDescripcionZH->SetText("");
  host_.Status("Editando nuevo registro");
}

int TfraZonasHorarias::Clave() const { return EditedKey(*lblClaveZH, *edClaveZH); }

void TfraZonasHorarias::btnGuardarClick() {
  const int clave = Clave();
  host_.Status("");
  // The answer has three states: no value means stop, true means insert and false means update.
  // The existence test is passed as a function, so SaveAllowed decides whether to query.
  const std::optional<bool> insert = SaveAllowed(Words(), clave, edDescripcionZH->Text(), !lblClaveZH->Caption().empty(),
                                                 [&] { return ZoneExists(host_.state.Session(), clave); });
  if (!insert) return;
  if (!Write(*insert, clave)) {
    ui::MessageError(*insert ? "Error al añadir la Zona Horaria, consulte la bitácora"
                             : "Error al modificar la Zona Horaria, consulte la bitácora",
                     kTitle);
    return;
  }
  if (*insert) {
    // A new row is placed by rereading the whole grid, after which the focus is moved to it; an
    // update swaps just its own row.
    OpenData();
    BuscaReg(clave);
  } else {
    // lblTZ already holds the new week here, because Write set it before storing, so the grid row
    // matches the database without another read.
    ReplaceKeyRow(*gcZonasHorarias, kZoneKeyColumn, clave, ZoneGridRow({clave, edDescripcionZH->Text(), lblTZ->Caption()}),
                  bEditing);
    // Needed when a key typed for a new entry replaced an existing zone: the label was empty until
    // now, and filling it makes the next save count as a change to a loaded zone.
    lblClaveZH->SetCaption(std::to_string(clave));
  }
  host_.Status("Se actualizarón los datos");
}

bool TfraZonasHorarias::Write(bool insert, int clave) {
  // Must come before the ZoneRow is built, since the row takes its text from this label.
  lblTZ->SetCaption(ZHToStr(Times()));
  const ZoneRow zone{clave, edDescripcionZH->Text(), lblTZ->Caption()};
  soci::session& db = host_.state.Session();
  const bool ok = insert ? WriteGuarded(db, kModule, "Error al actualizar la Zonas Horaria en la DB",
                                        [&] { InsertZone(db, zone); })
                         : WriteGuarded(db, kModule, "Error al modificar la Zonas Horaria en la DB",
                                        [&] { UpdateZone(db, zone); });
  // The audit event is written only after the guarded write succeeded, so a failed save leaves no
  // record of a change.
  if (ok) host_.state.RegBitacora(insert ? kConceptoAnadio : kConceptoModifico, "Clave: " + std::to_string(clave));
  return ok;
}

void TfraZonasHorarias::btnSuprimirClick() {
  const int clave = Clave();
  soci::session& db = host_.state.Session();
  // The steps capture clave and db by reference, so they are valid only within this method;
  // DeleteEntry has to finish with them before it returns.
  const DeleteSteps steps{
      .selectHint = "Seleccione la Zona Horaria que desea suprimir",
      .missingText = "La Zona Horaria ya ha sido suprimida o no existe",
      .failureLog = "Error al suprimir la Zonas Horaria",
      .failureBox = "Error al suprimir la Zona Horaria, consulte la bitácora",
      .exists = [&] { return ZoneExists(db, clave); },
      .references = [&] { return ZoneReferences(db, clave); },
      .inUseText = [](int count) {
        return "La Zona Horaria está asignada a " + std::to_string(count) + " usuarios o grupos y no puede suprimirse";
      },
      .unknownUseText = "No se pudo verificar el uso de la Zona Horaria, consulte la bitácora",
      .remove = [&] { DeleteZone(db, clave); }};
  // False covers each way the deletion did not happen, so neither the audit event nor the grid row
  // is touched.
  if (!DeleteEntry(host_, Words(), clave, steps)) return;
  host_.state.RegBitacora(kConceptoSuprimio, "Clave: " + std::to_string(clave));
  RemoveKeyRow(*gcZonasHorarias, kZoneKeyColumn, clave, bEditing);
  host_.Status("¡Se suprimió la Zona Horaria de la DB!");
  // Moves the editor on to the row now shown, if there is one left.
  RefreshData();
}

}  // namespace marvek::zkteco

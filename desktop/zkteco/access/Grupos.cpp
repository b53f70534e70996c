/*
 * Runs the group catalogue editor: the grid's focused row fills the editor, and saving or deleting
 * writes to the database first and then brings the grid in line. A zone typed into a slot counts
 * only once TraeZH has found it and put its key in the slot's label, because saves and the weekly
 * profile read the labels. NumZH, counted from 1, names the slot TraeZH fills, so it must be set
 * before each call. bEditing silences the focus handler while code changes the grid itself.
 */
#include "Grupos.h"

#include <soci/soci.h>

#include "AccessCatalogDb.h"
#include "CatalogueEditing.h"
#include "Bitacora.h"
#include "TerminalBatch.h"
#include "Text.h"
#include "ZHString.h"
#include "ZkDb.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Grupos";
constexpr const char* kTitle = "Marvek Server";
constexpr int kConceptoAnadio = 45, kConceptoModifico = 46, kConceptoSuprimio = 47;

// An empty or non-numeric caption counts as 0, the value of a slot without a zone.
int LabelNumber(const ui::Label& label) { return zkem::WholeNumber(Trim(label.Caption())).value_or(0); }

}  // namespace

TfraGrupos::TfraGrupos(ZkHost host) : ui::Form("TfraGrupos"), host_(std::move(host)) {
  SetCaption("Grupos");
  SetWidth(1000);
  SetHeight(600);
  gcGrupos = Add<ui::Grid>("gcGrupos");
  gcGrupos->SetStretch(true);
  // Moving the focus reloads the editor, except while bEditing says the grid is being changed by
  // code.
  gcGrupos->OnFocusedRowChanged = [this] {
    if (!bEditing) RefreshData();
  };
  AddGridExports(*this, *gcGrupos, "Marvek Grupos");
  BuildEditor();
  gcPerfil = Add<ui::Grid>("gcPerfil");

  // FormCreate
  Nuevo();
  // The flag keeps the focus change made during loading from refreshing the editor, since OpenData
  // refreshes it once at the end. Loading comes after BuildEditor because the refresh writes to
  // the editor's controls.
  bEditing = true;
  if (host_.state.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({"Marvek", "Error al abrir la tabla de Grupos"}));
  bEditing = false;
  NumZH = 1;
}

void TfraGrupos::BuildEditor() {
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = buttons->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = buttons->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = buttons->Add<ui::Button>("btnSuprimir", "Suprimir");
  ui::Panel* key = Add<ui::Panel>("pnlClave", ui::Layout::Row);
  key->Add<ui::Label>("lblClaveCaption", "Clave: ");
  edClaveGrupo = key->Add<ui::NumberEdit>("edClaveGrupo");
  edClaveGrupo->SetDecimals(0);
  lblClaveGrupo = key->Add<ui::Label>("lblClaveGrupo");
  key->Add<ui::Label>("lblDescripcionCaption", "Descripción: ");
  edDescripcionGrupo = key->Add<ui::Edit>("edDescripcionGrupo");
  edDescripcionGrupo->SetMaxLength(100);
  for (int slot = 0; slot < 3; ++slot) {
    const std::string n = std::to_string(slot + 1);
    ui::Panel* row = Add<ui::Panel>("pnlZH" + n, ui::Layout::Row);
    row->Add<ui::Label>("lblZH" + n + "Caption", "Zona Horaria " + n);
    edClaveZH[slot] = row->Add<ui::NumberEdit>("edClaveZH" + n);
    edClaveZH[slot]->SetDecimals(0);
    btnBuscarZH[slot] = row->Add<ui::Button>("btnBuscarZH" + n, "...");
    lblClaveZH[slot] = row->Add<ui::Label>("lblClaveZH" + n);
    lblDescripcionZH[slot] = row->Add<ui::Label>("lblDescripcionZH" + n);
    edClaveZH[slot]->OnEnterKey = [this, slot] {
      // Choosing the slot has to come first, since TraeZH takes only the zone key and would
      // otherwise fill whichever slot was used last.
      NumZH = slot + 1;
      TraeZH(static_cast<int>(edClaveZH[slot]->IntValue()));
    };
    btnBuscarZH[slot]->OnClick = [this, slot] {
      NumZH = slot + 1;
      // The picker receives this form as its ZonaHorariaOpener, so a TraeZH call made through it
      // lands in the slot set just above. Without a registered picker the button does nothing
      // more.
      if (const ZonaHorariaPicker* picker = FindZonaHorariaPicker()) (*picker)(host_, kModule, *this, btnBuscarZH[slot]);
    };
  }
  btnVerPerfilDeMarvekPersonal = Add<ui::Button>("btnVerPerfilDeMarvekPersonal", "Ver Perfil de Marvek Personal");
  edClaveGrupo->OnEnterKey = [this] { BuscaReg(static_cast<int>(edClaveGrupo->IntValue())); };
  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnVerPerfilDeMarvekPersonal->OnClick = [this] { TraePerfilHorario(); };
}

void TfraGrupos::Nuevo() {
  edClaveGrupo->SetValue(0);
  lblClaveGrupo->SetCaption("");
  edDescripcionGrupo->SetText("");
  for (int slot = 0; slot < 3; ++slot) ClearSlot(slot);
}

void TfraGrupos::ClearSlot(int slot) {
  edClaveZH[slot]->SetValue(0);
  lblClaveZH[slot]->SetCaption("");
  lblDescripcionZH[slot]->SetCaption("");
}

// Reads the labels, not the boxes: if 7 is typed over a confirmed 3 without pressing Enter, the
// slot still yields 3.
std::array<int, 3> TfraGrupos::ConfirmedZones() const {
  return {LabelNumber(*lblClaveZH[0]), LabelNumber(*lblClaveZH[1]), LabelNumber(*lblClaveZH[2])};
}

// Looks the zone up and confirms it in the current slot by filling box, key label and description
// together. A key that is not in the table empties the slot, so it is saved as 0.
bool TfraGrupos::TraeZH(int claveZH) {
  const int slot = NumZH - 1;
  std::optional<ZoneRow> zone;
  try {
    zone = FindZone(host_.state.Session(), claveZH);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla ZonasHorarias", e.what()));
    return false;
  }
  if (!zone) {
    ClearSlot(slot);
    EscribeBitacora(BitacoraEvento({kModule, "La Zona Horaria " + std::to_string(claveZH) + " no existe"}));
    return false;
  }
  edClaveZH[slot]->SetValue(claveZH);
  lblClaveZH[slot]->SetCaption(std::to_string(claveZH));
  lblDescripcionZH[slot]->SetCaption(zone->descripcion);
  return true;
}

bool TfraGrupos::OpenData() {
  if (!LoadCatalogueGrid(*gcGrupos, Words(), "Error al leer la tabla de Grupos",
                         [this] { LoadGroupsGrid(host_.state.Session(), *gcGrupos); }))
    return false;
  RefreshData();
  return true;
}

// Brings the editor to the focused row, or the first if none is focused. Each zone is looked up
// again by TraeZH, so the descriptions come from the zones table rather than from the groups grid.
void TfraGrupos::RefreshData() {
  const int row = ShownRow(*gcGrupos);
  if (row < 0) return;
  ShowLoadedKey(ui::ValueToInt(gcGrupos->Cell(row, kGroupKeyColumn)), *edClaveGrupo, *lblClaveGrupo);
  edDescripcionGrupo->SetText(ui::ValueText(gcGrupos->Cell(row, kGroupDescColumn)));
  for (int slot = 0; slot < 3; ++slot) {
    NumZH = slot + 1;
    TraeZH(static_cast<int>(ui::ValueToInt(gcGrupos->Cell(row, kGroupFirstZoneColumn + slot))));
  }
  // The loop leaves NumZH at 3; it goes back to the first slot.
  NumZH = 1;
  // The profile shown belonged to the group displayed before, so it is dropped until asked for
  // again.
  gcPerfil->Clear();
}

// Built once and shared. The last two texts enclose the key, as in "El Grupo 5 ya existe."
// followed by the question.
const CatalogueWords& TfraGrupos::Words() {
  static const CatalogueWords words{kModule, "Grupos", "Para registrar un nuevo Grupo oprima el botón Nuevo",
                                    "No se pudo consultar el Grupo, consulte la bitácora", "El Grupo ",
                                    " ya existe.\n\r¿Desea sustituirlo?"};
  return words;
}

bool TfraGrupos::BuscaReg(int clave) { return FocusKeyRow(*gcGrupos, kGroupKeyColumn, clave); }

void TfraGrupos::btnNuevoClick() {
  Nuevo();
  // The label was emptied by Nuevo, so Clave takes this number from the box. A failed look-up puts
  // -1 here, which SaveAllowed rejects.
  edClaveGrupo->SetValue(NextKeyChecked(Words(), [this] { return NextGroupKey(host_.state.Session()); }));
  host_.Status("Editando nuevo registro");
}

int TfraGrupos::Clave() const { return EditedKey(*lblClaveGrupo, *edClaveGrupo); }

void TfraGrupos::btnGuardarClick() {
  const int clave = Clave();
  host_.Status("");
  soci::session& db = host_.state.Session();
  // A filled key label means the group came from the grid, so overwriting it needs no question.
  const std::optional<bool> insert = SaveAllowed(Words(), clave, edDescripcionGrupo->Text(),
                                                 !lblClaveGrupo->Caption().empty(),
                                                 [&] { return GroupExists(db, clave); });
  if (!insert) return;
  const GroupRow group{clave, edDescripcionGrupo->Text(), ConfirmedZones()};
  if (*insert) {
    if (!WriteGuarded(db, kModule, "Error al actualizar el Grupo en la DB", [&] { InsertGroup(db, group); }))
      return ui::MessageError("Error al añadir la Zona Horaria, consulte la bitácora", kTitle);
    host_.state.RegBitacora(kConceptoAnadio, "Clave: " + std::to_string(clave));
    // Reloading focuses the first row, so the new group is then searched for and focused, which
    // also loads it into the editor and sets its key label.
    OpenData();
    BuscaReg(clave);
  } else {
    if (!WriteGuarded(db, kModule, "Error al modificar el grupo en la DB", [&] { UpdateGroup(db, group); }))
      return ui::MessageError("Error al modificar la Zona Horaria, consulte la bitácora", kTitle);
    host_.state.RegBitacora(kConceptoModifico, "Clave: " + std::to_string(clave));
    // Only this row is replaced, without a reload; the editor already shows what was saved.
    ReplaceKeyRow(*gcGrupos, kGroupKeyColumn, clave, GroupGridRow(group), bEditing);
    // Needed when a new entry replaced an existing key: its label was still empty, and the next
    // save would ask about overwriting again.
    lblClaveGrupo->SetCaption(std::to_string(clave));
  }
  host_.Status("Se actualizarón los datos");
}

void TfraGrupos::btnSuprimirClick() {
  const int clave = Clave();
  soci::session& db = host_.state.Session();
  // The callbacks capture db and clave by reference, which holds because DeleteEntry runs them
  // before this method returns.
  const DeleteSteps steps{
      .selectHint = "Seleccione el Grupo que desea suprimir",
      .missingText = "El Grupo ya ha sido suprimido o no existe",
      .failureLog = "Error al suprimir el Grupo",
      .failureBox = "Error al suprimir el Grupo, consulte la bitácora",
      .exists = [&] { return GroupExists(db, clave); },
      .references = [&] { return GroupReferences(db, clave); },
      .inUseText = [](int count) {
        return "El Grupo está asignado a " + std::to_string(count) + " usuarios y no puede suprimirse";
      },
      .unknownUseText = "No se pudo verificar el uso del Grupo, consulte la bitácora",
      .remove = [&] { DeleteGroup(db, clave); }};
  if (!DeleteEntry(host_, Words(), clave, steps)) return;
  host_.state.RegBitacora(kConceptoSuprimio, "Clave: " + std::to_string(clave));
  // Removal is silent, so the editor is refreshed explicitly below to show the row now focused.
  RemoveKeyRow(*gcGrupos, kGroupKeyColumn, clave, bEditing);
  host_.Status("¡Se suprimió el Grupo de la DB!");
  RefreshData();
}

// Shows one row per distinct confirmed zone, in key order rather than slot order: slots 4, 2, 4
// give rows 2 and 4.
bool TfraGrupos::TraePerfilHorario() {
  const std::array<int, 3> zones = ConfirmedZones();
  try {
    // Rows are gathered before the grid is touched, so a failed query leaves the profile already
    // on screen.
    std::vector<std::vector<ui::Value>> rows;
    int clave = 0;
    std::string zh;
    soci::statement st = (host_.state.Session().prepare
                              << "select ClaveZH, ZH from ZonasHorarias where ClaveZH in (:Z1, :Z2, :Z3) order by ClaveZH",
                          soci::use(zones[0]), soci::use(zones[1]), soci::use(zones[2]), soci::into(clave),
                          soci::into(zh));
    st.execute();
    // Each fetch overwrites clave and zh, so their values are copied into a row before the next
    // one.
    while (st.fetch()) {
      std::vector<ui::Value> values = {static_cast<long long>(clave)};
      for (int day = 0; day < kZHDays; ++day) values.emplace_back(ZHGridDay(zh, day));
      rows.push_back(std::move(values));
    }
    gcPerfil->Clear();
    gcPerfil->AddColumn({.name = "ClaveZH", .caption = "ClaveZH", .kind = ui::ColumnKind::Number});
    for (const char* day : ZHDayNames()) gcPerfil->AddColumn({.name = day, .caption = day});
    gcPerfil->SetRows(std::move(rows));
    gcPerfil->FitColumns();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla de Zonas Horarias", e.what()));
    return false;
  }
}

}  // namespace marvek::zkteco

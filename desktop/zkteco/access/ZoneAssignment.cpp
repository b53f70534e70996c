/*
 * Drives a pair of grids between which keys are moved into or out of the chosen zone. Choosing a
 * zone reloads both grids; a button reads the ticked keys of its source grid, hands them to the
 * write function of the kind, and reloads both grids. Columns, loads, writes and texts come from
 * ZoneAssignmentKind, so the same code serves different kinds of member. It relies on the layout
 * made by Load, with the tick in the first column and the key right after it.
 */
#include "ZoneAssignment.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "SelColumn.h"
#include "TaskQueue.h"
#include "ZoneList.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kTitle = "Marvek TQV";

// Rows whose key is not above zero are skipped even when ticked: ticked keys 4, 0 and 9 give 4 and
// 9.
std::vector<int> TickedKeys(const ui::Grid& grid) {
  std::vector<int> keys;
  for (int row : TickedRows(grid)) {
    const long long key = ui::ValueToInt(grid.Cell(row, kSelColumn + 1));
    if (key > 0) keys.push_back(static_cast<int>(key));
  }
  return keys;
}

}  // namespace

ZoneAssignment::ZoneAssignment(ui::Form& form, ZkHost host, ZoneAssignmentKind kind)
    : host_(std::move(host)), kind_(std::move(kind)) {
  // Taken from the member, because the parameter kind has already been moved from.
  const ZoneAssignmentNames& n = kind_.names;
  ui::Panel* zone = form.Add<ui::Panel>("pnlZonasMarvek", ui::Layout::Row);
  zone->Add<ui::Label>("lblZonasMarvek", "Zona de Marvek: ");
  cbZonasMarvek = zone->Add<ui::ComboBox>("cbZonasMarvek");
  ui::Panel* grids = form.Add<ui::Panel>("pnlGrids", ui::Layout::Row);
  grids->SetStretch(true);
  // Both lists share the window's width.
  ui::Panel* members = grids->Add<ui::Panel>("pnlZona", ui::Layout::Column);
  members->SetStretch(true);
  members->Add<ui::Label>("lblZona", "Zonas de Marvek");
  cbSelZA = members->Add<ui::CheckBox>(n.selMembers, "Sel");
  gcMembers = members->Add<ui::Grid>(n.members);
  gcMembers->SetStretch(true);
  ui::Panel* buttons = grids->Add<ui::Panel>("pnlBotones", ui::Layout::Column);
  btnPoner = buttons->Add<ui::Button>(n.put, "<<");
  btnQuitar = buttons->Add<ui::Button>(n.take, ">>");
  ui::Panel* others = grids->Add<ui::Panel>("pnlOtros", ui::Layout::Column);
  others->SetStretch(true);
  others->Add<ui::Label>("lblOtros", kind_.othersCaption);
  cbSelOthers = others->Add<ui::CheckBox>(n.selOthers, "Sel");
  gcOthers = others->Add<ui::Grid>(n.others);
  gcOthers->SetStretch(true);
  pnlStatus = form.Add<ui::Label>("pnlStatus");

  WireSelColumn(*gcMembers, *cbSelZA);
  WireSelColumn(*gcOthers, *cbSelOthers);
  // The handlers capture this, so the object must stay at its address and outlive the form's
  // events.
  cbZonasMarvek->OnChange = [this] {
    if (bInit) return;
    OpenDataMembers();
    OpenDataOthers();
  };
  btnPoner->OnClick = [this] { Poner(); };
  btnQuitar->OnClick = [this] { Quitar(); };
}

void ZoneAssignment::FormCreate(const std::string& listFailure, const std::string& membersFailure,
                                const std::string& othersFailure) {
  pnlStatus->SetCaption("");
  if (!host_.state.ConnectDB()) return;
  // Filling the list can raise its change event, which would load the grids early; the flag holds
  // that back until the list is complete.
  bInit = true;
  if (!LoadZoneList(host_.state.Session(), *cbZonasMarvek, kind_.moduleWord))
    EscribeBitacora(BitacoraEvento({kind_.moduleWord, listFailure}));
  bInit = false;
  // No entry is chosen yet, but GetClaveZA then falls back to the first one, so the grids already
  // belong to the entry selected at the end.
  if (!OpenDataMembers()) EscribeBitacora(BitacoraEvento({kind_.moduleWord, membersFailure}));
  if (!OpenDataOthers()) EscribeBitacora(BitacoraEvento({kind_.moduleWord, othersFailure}));
  if (!cbZonasMarvek->Items().empty()) cbZonasMarvek->SetItemIndex(0);
}

int ZoneAssignment::GetClaveZA() const { return ChosenZone(*cbZonasMarvek); }

bool ZoneAssignment::Load(ui::Grid& grid, const std::vector<ui::Column>& columns,
                          const std::function<Rows(soci::session&, int)>& load, const std::string& failure) {
  grid.Clear();
  // Added before the kind's own columns so that it gets index kSelColumn, on which the click and
  // tick functions depend.
  grid.AddColumn(SelColumn());
  for (const ui::Column& c : columns) grid.AddColumn(c);
  try {
    Rows rows = load(host_.state.Session(), GetClaveZA());
    for (auto& values : rows.values) {
      // Puts an unticked cell in front to match the extra column: a loaded row of 7 and a name
      // becomes false, 7 and the name, which places the key where TickedKeys looks for it.
      values.insert(values.begin(), false);
      grid.AddRow(std::move(values));
    }
    grid.FitColumns();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kind_.moduleWord, failure, e.what()));
    ui::MessageError(failure + ", consulte la bitácora", kTitle);
    return false;
  }
}

bool ZoneAssignment::OpenDataMembers() {
  // The fresh rows start unticked, so the box is reset to agree with them.
  cbSelZA->SetChecked(false);
  return Load(*gcMembers, kind_.memberColumns, kind_.loadMembers, kind_.membersFailure);
}

bool ZoneAssignment::OpenDataOthers() {
  cbSelOthers->SetChecked(false);
  return Load(*gcOthers, kind_.otherColumns, kind_.loadOthers, kind_.othersFailure);
}

void ZoneAssignment::Poner() { Run(true); }
void ZoneAssignment::Quitar() { Run(false); }

void ZoneAssignment::Run(bool put) {
  // Putting takes its keys from the grid of outsiders, taking away from the grid of members.
  const ui::Grid& grid = put ? *gcOthers : *gcMembers;
  if (grid.RowCount() == 0) return ui::MessageInformation(kind_.emptyText, kTitle);
  const int claveZA = GetClaveZA();
  // Zone and keys are fixed before ProcessMessages runs pending events, so a change of zone or
  // ticks made there does not alter this action.
  const std::vector<int> keys = TickedKeys(grid);
  {
    ui::WaitCursor wait;
    ui::ProcessMessages();
    pnlStatus->SetCaption(put ? kind_.putText : kind_.takeText);
    // With no zone or no ticks nothing is written or audited, yet the grids are still reloaded and
    // the status ends as concluded.
    if (claveZA > 0 && !keys.empty()) {
      ZoneWrite written;
      std::string busy;
      const bool ok = WriteGuarded(host_.state.Session(), kind_.moduleWord, put ? kind_.putFailure : kind_.takeFailure,
                                   [&] {
                                     // Caught only to keep its text for the message; it must be
                                     // thrown on, or WriteGuarded would take the action for a
                                     // success and keep a partial write.
                                     try {
                                       written = (put ? kind_.put : kind_.take)(host_.state.Session(), claveZA, keys);
                                     } catch (const push::manager::QueueBusy& e) {
                                       busy = e.what();
                                       throw;
                                     }
                                   });
      // Leaves before the reload, so the ticks remain and the operator can press the button again.
      if (!ok) {
        pnlStatus->SetCaption("");
        return ui::MessageError(busy.empty() ? (put ? kind_.putFailure : kind_.takeFailure) + ", consulte la bitácora"
                                             : busy + "; no se guardó ningún cambio",
                                kTitle);
      }
      // Reports what was stored, not what was ticked: with 3 stored and 2 refused, the audit says
      // 3 and the message below speaks of 2.
      host_.state.RegBitacora(kind_.concepto, std::string(put ? "Asignó " : "Quitó ") + std::to_string(written.stored) +
                                                  " " + kind_.auditNoun +
                                                  (put ? " a la Zona de Marvek " : " de la Zona de Marvek ") +
                                                  std::to_string(claveZA));
      if (written.refused > 0)
        ui::MessageInformation(std::to_string(written.refused) + " empleados están fuera de su alcance y no se cambiaron",
                               kTitle);
    }
    OpenDataMembers();
    OpenDataOthers();
  }
  pnlStatus->SetCaption("Proceso concluido");
}

}  // namespace marvek::zkteco

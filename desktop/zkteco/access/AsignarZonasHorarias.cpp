/*
 * Adds three time-zone slots to the shared employee list and writes them to the marked users as
 * individual zones. A slot is filled by Enter or by the registered picker, and both end in TraeZH,
 * which receives a zone key but no slot. NumZH carries that missing piece, so each handler sets it
 * before anything else. The button applies the keys in the labels, which hold only zones found in
 * the catalogue.
 */
#include "AsignarZonasHorarias.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "Text.h"
#include "ZkDb.h"
#include "ZkRecords.h"

namespace marvek::zkteco {

TfrmAsignarZonasHorarias::TfrmAsignarZonasHorarias(ZkHost host)
    : ui::Form("TfrmAsignarZonasHorarias"),
      lista(*this, std::move(host), "AsignarZonasHorarias", "Herramientas Empleados") {
  SetCaption("Asignar Zonas Horarias a Usuarios");
  SetWidth(1100);
  SetHeight(640);
  // The slots count from 0, while control names and NumZH count from 1: k = 0 builds edClaveZH1
  // and sets NumZH to 1.
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    Slot& s = slots[k];
    ui::Panel* r = lista.pnlPerfil->Add<ui::Panel>("pnlZH" + n, ui::Layout::Row);
    r->Add<ui::Label>("lblZH" + n, "Zona Horaria " + n);
    s.edClaveZH = r->Add<ui::NumberEdit>("edClaveZH" + n);
    s.btnSeleccionar = r->Add<ui::Button>("btnSeleccionarZH" + n, "...");
    s.lblClaveZH = r->Add<ui::Label>("lblClaveZH" + n);
    s.lblDescripcionZH = r->Add<ui::Label>("lblDescripcionZH" + n);
    // The index is captured by value and the slot is looked up again through the form, since the
    // loop's locals are gone when the handler runs.
    s.edClaveZH->OnEnterKey = [this, k] {
      NumZH = k + 1;
      TraeZH(static_cast<int>(slots[k].edClaveZH->IntValue()));
    };
    s.btnSeleccionar->OnClick = [this, k] {
      // Must come before the picker opens, as the picker calls TraeZH on this form and the choice
      // would otherwise land in the slot used last.
      NumZH = k + 1;
      const ZonaHorariaPicker* picker = FindZonaHorariaPicker();
      if (!picker) return ui::MessageInformation("Este módulo no está disponible en esta versión de Marvek", "Marvek");
      (*picker)(lista.Host(), "AsignarZonasHorarias", *this, slots[k].btnSeleccionar);
    };
  }
  btnAplicaGrupos = lista.pnlPerfil->Add<ui::Button>("btnAplicaGrupos", "Aplicar");
  btnAplicaGrupos->OnClick = [this] { btnAplicaGruposClick(); };
}

// Emptying the key label is what removes the zone from the next apply; the edit alone is not read
// there.
void TfrmAsignarZonasHorarias::ClearSlot(Slot& slot) {
  slot.edClaveZH->SetValue(0);
  slot.lblClaveZH->SetCaption("");
  slot.lblDescripcionZH->SetCaption("");
}

// Needs NumZH between 1 and 3; at throws for other values, and does so outside the try. An unknown
// key empties the slot and is only logged, with no message to the operator, while a database error
// leaves the slot unchanged.
bool TfrmAsignarZonasHorarias::TraeZH(int claveZH) {
  Slot& slot = slots.at(NumZH - 1);
  try {
    const Rows rows = Select(lista.Host().state.Session(),
                             "select first 1 DescripcionZH from ZonasHorarias where ClaveZH = :ClaveZH", claveZH);
    if (rows.values.empty()) {
      ClearSlot(slot);
      EscribeBitacora(BitacoraStamp() + "|Grupos|La Zona Horaria " + std::to_string(claveZH) + " no existe");
      return false;
    }
    slot.edClaveZH->SetValue(claveZH);
    slot.lblClaveZH->SetCaption(std::to_string(claveZH));
    slot.lblDescripcionZH->SetCaption(ui::ValueText(rows.values.front()[0]));
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError("Grupos", "Error al leer la tabla KVZonasHorarias", e.what()));
    return false;
  }
}

void TfrmAsignarZonasHorarias::btnAplicaGruposClick() {
  std::array<int, 3> zonas{};
  // A slot without a number in its label counts as 0, and positions are kept: labels 5, empty and
  // 2 give 5, 0, 2, not 5, 2, 0.
  for (int k = 0; k < 3; ++k) zonas[k] = zkem::WholeNumber(Trim(slots[k].lblClaveZH->Caption())).value_or(0);
  // One filled slot is enough. The empty ones are written as 0 and so erase whatever zone the user
  // had there.
  if (zonas == std::array<int, 3>{}) return ui::ShowMessage("Seleccione al menos una Zona Horaria ");
  lista.Apply(
      [zonas](soci::session& db, int id, int& written) {
        int z1 = zonas[0], z2 = zonas[1], z3 = zonas[2], user = id;
        // The counterpart of the update in TfrmAsignarGrupos: it turns group mode off and resets
        // ClaveGrupo, so a user never keeps a group next to individual zones.
        soci::statement st = (db.prepare << "update UsuariosTerminal set MarvekPorGrupo = 0, ClaveGrupo = 0, "
                                            "ClaveZH1 = :ClaveZH1, ClaveZH2 = :ClaveZH2, ClaveZH3 = :ClaveZH3 "
                                            "where ID = :ID",
                              soci::use(z1, "ClaveZH1"), soci::use(z2, "ClaveZH2"), soci::use(z3, "ClaveZH3"),
                              soci::use(user, "ID"));
        st.execute(true);
        written += static_cast<int>(st.get_affected_rows());
      },
      "Zonas Horarias");
}

}  // namespace marvek::zkteco

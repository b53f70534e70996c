/*
 * Adds a group selector to the shared employee list and writes the chosen group to the marked
 * users. A key reaches the form by Enter in the edit or through the registered picker, which gets
 * this form as its opener; TraeGrupo checks it against Grupos and shows it in the labels. The
 * button then applies the key in the label, so only a group found in the catalogue is written.
 */
#include "AsignarGrupos.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "Text.h"
#include "ZkDb.h"
#include "ZkRecords.h"

namespace marvek::zkteco {

TfrmAsignarGrupos::TfrmAsignarGrupos(ZkHost host)
    : ui::Form("TfrmAsignarGrupos"), lista(*this, std::move(host), "AsignarGrupos", "Asignar Grupos") {
  SetCaption("Asignar Grupos a Usuarios");
  SetWidth(1100);
  SetHeight(640);
  ui::Panel* r = lista.pnlPerfil->Add<ui::Panel>("pnlGrupo", ui::Layout::Row);
  r->Add<ui::Label>("lblGrupo", "Grupo: ");
  edClaveGrupo = r->Add<ui::NumberEdit>("edClaveGrupo");
  btnSeleccionarGrupo = r->Add<ui::Button>("btnSeleccionarGrupo", "...");
  btnSeleccionarGrupo->SetHint("Seleccionar un Grupo");
  lblClaveGrupo = lista.pnlPerfil->Add<ui::Label>("lblClaveGrupo");
  lblDescripcionGrupo = lista.pnlPerfil->Add<ui::Label>("lblDescripcionGrupo");
  btnAplicaGrupos = lista.pnlPerfil->Add<ui::Button>("btnAplicaGrupos", "Aplicar");

  edClaveGrupo->OnEnterKey = [this] { TraeGrupo(static_cast<int>(edClaveGrupo->IntValue())); };
  // The picker is looked up at each click, so one registered after this form was built is still
  // found.
  btnSeleccionarGrupo->OnClick = [this] {
    const GrupoPicker* picker = FindGrupoPicker();
    if (!picker) return ui::MessageInformation("Este módulo no está disponible en esta versión de Marvek", "Marvek");
    (*picker)(lista.Host(), "AsignarGrupos", *this, btnSeleccionarGrupo);
  };
  btnAplicaGrupos->OnClick = [this] { btnAplicaGruposClick(); };
}

// Zero is refused up front because UsuariosTerminal uses ClaveGrupo 0 for users without a group. A
// database error is logged and gives false, leaving the labels as they were.
bool TfrmAsignarGrupos::TraeGrupo(int claveGrupo) {
  if (claveGrupo == 0) {
    ui::MessageInformation("La clave no puede ser cero", "Marvek");
    return false;
  }
  try {
    const Rows rows = Select(lista.Host().state.Session(),
                             "select DescripcionGrupo from Grupos where ClaveGrupo = :ClaveGrupo", claveGrupo);
    if (rows.values.empty()) {
      // Clearing the label also withdraws the previous choice, so a failed lookup cannot be
      // followed by applying the old group.
      lblClaveGrupo->SetCaption("");
      lblDescripcionGrupo->SetCaption("");
      ui::ShowMessage("La clave del Grupo de Marvek " + std::to_string(claveGrupo) + " no ha sido registrada");
      return false;
    }
    lblClaveGrupo->SetCaption(std::to_string(claveGrupo));
    edClaveGrupo->SetValue(claveGrupo);
    lblDescripcionGrupo->SetCaption("  " + ui::ValueText(rows.values.front()[0]));
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError("Asignar Grupos", "Error al leer la tabla Grupos", e.what()));
    return false;
  }
}

void TfrmAsignarGrupos::btnAplicaGruposClick() {
  // Reads the label and not the edit. If 3 was confirmed and 7 is then typed without Enter, group
  // 3 is applied.
  const int grupo = zkem::WholeNumber(Trim(lblClaveGrupo->Caption())).value_or(0);
  if (grupo == 0) return ui::ShowMessage("Seleccione un Grupo");
  lista.Apply(
      [grupo](soci::session& db, int id, int& written) {
        int g = grupo, user = id;
        // Group mode and individual zones exclude each other, so the three zone slots are reset in
        // the same statement that sets the group.
        soci::statement st = (db.prepare << "update UsuariosTerminal set MarvekPorGrupo = 1, ClaveZH1 = 0, ClaveZH2 = 0, "
                                            "ClaveZH3 = 0, ClaveGrupo = :ClaveGrupo where ID = :ID",
                              soci::use(g, "ClaveGrupo"), soci::use(user, "ID"));
        // The true is needed for soci to carry out the bound update in this call, as no fetch
        // follows.
        st.execute(true);
        // Adds the rows really updated, so an ID without a row in UsuariosTerminal adds nothing to
        // the total.
        written += static_cast<int>(st.get_affected_rows());
      },
      "Grupos");
}

}  // namespace marvek::zkteco

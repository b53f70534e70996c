/*
 * Shows a modal list and hands the key of the double-clicked row back to the window that opened
 * it. The base form does all the work, and each derived form supplies only its texts, its load
 * function and its chain of opener names. RegisterAccessPickers installs the two factories, so it
 * has to run before a window asks for a picker.
 */
#include "SeleccionarAcceso.h"

#include "AccessCatalogDb.h"
#include "Bitacora.h"

namespace marvek::zkteco {

// The derived constructors pass kind as a temporary, so it may be used here but no reference to it
// may be kept.
AccessListPicker::AccessListPicker(ZkHost host, const Kind& kind, const employees::PickerContract<int>::Chain& chain)
    : ui::Form(kind.formName), host_(std::move(host)), contract_(chain) {
  SetCaption(kind.caption);
  SetWidth(640);
  SetHeight(380);
  gcLista = Add<ui::Grid>("gcLista");
  gcLista->SetStretch(true);
  gcLista->OnDblClick = [this] { gcListaDblClick(); };
  ui::AddPickHint(*this);
  // Without a connection the form still opens, with an empty grid that ignores double clicks.
  if (!host_.state.ConnectDB()) return;
  try {
    kind.load(host_.state.Session(), *gcLista);
  } catch (const std::exception& e) {
    // The exception stops here, so a failed read costs two log lines but not the window.
    EscribeBitacora(BitacoraError(kind.module, "Error al leer la tabla", e.what()));
    EscribeBitacora(BitacoraEvento({kind.module, kind.openFailure}));
  }
}

void AccessListPicker::gcListaDblClick() {
  const int row = gcLista->FocusedRow();
  if (row < 0 || row >= gcLista->RowCount()) return;
  // Cell 0 has to hold the key, so the load functions must put it in the first column. The list
  // stays open when HandBack gives false.
  if (contract_.HandBack(static_cast<int>(ui::ValueToInt(gcLista->Cell(row, 0))))) Close();
}

const employees::PickerContract<int>::Chain& TfrmSeleccionarZonasHorarias::Chain() {
  using employees::Calls;
  // Built on the first call and shared afterwards; an opener missing from this table has no method
  // to receive the key.
  static const employees::PickerContract<int>::Chain chain = {
      Calls<int>("Enroll", &ZonaHorariaOpener::TraeZH),
      Calls<int>("EnrollUSB", &ZonaHorariaOpener::TraeZH),
      Calls<int>("Grupos", &ZonaHorariaOpener::TraeZH),
      Calls<int>("AsignarZonasHorarias", &ZonaHorariaOpener::TraeZH),
  };
  return chain;
}

TfrmSeleccionarZonasHorarias::TfrmSeleccionarZonasHorarias(ZkHost host)
    : AccessListPicker(std::move(host),
                       {"TfrmSeleccionarZonasHorarias", "Seleccionar Zonas Horarias", "Seleccionar Zonas Horarias",
                        "Error al abrir la tabla de Zonas Horarias", &LoadZonesGrid},
                       Chain()) {}

const employees::PickerContract<int>::Chain& TfrmSeleccionarGrupos::Chain() {
  using employees::Calls;
  static const employees::PickerContract<int>::Chain chain = {
      Calls<int>("Enroll", &GrupoOpener::TraeGrupo),
      Calls<int>("EnrollUSB", &GrupoOpener::TraeGrupo),
      Calls<int>("AsignarGrupos", &GrupoOpener::TraeGrupo),
  };
  return chain;
}

TfrmSeleccionarGrupos::TfrmSeleccionarGrupos(ZkHost host)
    : AccessListPicker(std::move(host),
                       {"TfrmSeleccionarGrupos", "Seleccionar Grupos", "Seleccionar Grupos",
                        "Error al abrir la tabla de Grupos", &LoadGroupsGrid},
                       Chain()) {}

void RegisterAccessPickers() {
  SetZonaHorariaPicker([](ZkHost& host, const std::string& opcion, ZonaHorariaOpener& opener,
                          const ui::Control* pressed) {
    return employees::OpenPicker(std::make_unique<TfrmSeleccionarZonasHorarias>(host), opcion, opener, pressed);
  });
  SetGrupoPicker([](ZkHost& host, const std::string& opcion, GrupoOpener& opener, const ui::Control* pressed) {
    return employees::OpenPicker(std::make_unique<TfrmSeleccionarGrupos>(host), opcion, opener, pressed);
  });
}

}  // namespace marvek::zkteco

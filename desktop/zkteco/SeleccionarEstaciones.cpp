/*
 * Shows the rows of Terminales in a grid and hands the number of a double-clicked one to the
 * window that opened it. The constructor fills the grid once the database connects, and logs an
 * event if the list cannot be read. Chain ties each opener's name to its TraeEstacion, and
 * contract_ is built on that chain to make the hand-back.
 */
#include "SeleccionarEstaciones.h"

#include "Bitacora.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {
constexpr const char* kModule = "Seleccionar Estaciones";
}

// The chain is static, so it is built on the first call and the returned reference stays valid for
// every picker. A new opener needs an entry here under the name it passes when opening.
const employees::PickerContract<int>::Chain& TfrmSeleccionarEstaciones::Chain() {
  using employees::Calls;
  static const employees::PickerContract<int>::Chain chain = {
      Calls<int>("Enroll", &EstacionOpener::TraeEstacion),
      Calls<int>("TeclasDeFuncion", &EstacionOpener::TraeEstacion),
      Calls<int>("UsuariosTerminal", &EstacionOpener::TraeEstacion),
      Calls<int>("LeerUserInfo", &EstacionOpener::TraeEstacion),
      Calls<int>("LeerZonasHorarias", &EstacionOpener::TraeEstacion),
      Calls<int>("LeerGrupos", &EstacionOpener::TraeEstacion),
      Calls<int>("EstacionesFree", &EstacionOpener::TraeEstacion),
  };
  return chain;
}

TfrmSeleccionarEstaciones::TfrmSeleccionarEstaciones(ZkHost host)
    : ui::Form("TfrmSeleccionarEstaciones"), host_(std::move(host)), contract_(Chain()) {
  SetCaption("Seleccionar Estaciones");
  SetWidth(600);
  SetHeight(400);
  gcTerminales = Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  gcTerminales->OnDblClick = [this] { gcTerminalesDBTableViewDblClick(); };
  // FormCreate
  if (host_.state.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({BitacoraStamp(), kModule, "Error al abrir la tabla de Estaciones"}));
}

bool TfrmSeleccionarEstaciones::OpenData() {
  gcTerminales->Clear();
  try {
    const Rows rows = Select(host_.state.Session(),
                             "select Estacion, Descripcion, IP, Modelo, Serial from Terminales order by Estacion");
    // Both lists follow the column order of the select. Estacion has to stay first, because the
    // double click reads the number from cell 0.
    static const char* kCaptions[] = {"Estación", "Descripción", "IP", "Modelo", "Serial"};
    static const char* kNames[] = {"Estacion", "Descripcion", "IP", "Modelo", "Serial"};
    for (int i = 0; i < 5; ++i) gcTerminales->AddColumn({.name = kNames[i], .caption = kCaptions[i]});
    for (const auto& values : rows.values) gcTerminales->AddRow(values);
    gcTerminales->FitColumns();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla", e.what()));
    return false;
  }
}

void TfrmSeleccionarEstaciones::gcTerminalesDBTableViewDblClick() {
  const int row = gcTerminales->FocusedRow();
  // Ignores a double click while no row has the focus, as in an empty grid.
  if (row < 0 || row >= gcTerminales->RowCount()) return;
  const int estacion = static_cast<int>(ui::ValueToInt(gcTerminales->Cell(row, 0)));
  // The picker stays open when the hand-back gives false, so another station can be chosen.
  if (contract_.HandBack(estacion)) Close();
}

}  // namespace marvek::zkteco

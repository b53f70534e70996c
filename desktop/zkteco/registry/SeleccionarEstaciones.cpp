/*
 * Lists the stations of one table and hands the double-clicked station number back to the window
 * that opened the picker. A StationList carries what differs between the two pickers: form name,
 * caption, table, log texts and chain. The public constructors supply that list to a shared one,
 * which builds the grid and loads it. The chain ties the opener's word to the method that receives
 * the number.
 */
#include "SeleccionarEstaciones.h"

#include "Bitacora.h"
#include "ZkDb.h"

namespace marvek::zkteco {

const employees::PickerContract<int>::Chain& TfrmSeleccionarEstaciones::Chain() {
  using employees::Calls;
  // A window that opens this picker needs an entry here under the word it passes to OpenPicker.
  // The chain is static because its address is kept in a StationList after this call returns.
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

namespace {

StationList RegistryStations() {
  return {"TfrmSeleccionarEstaciones", "Seleccionar Estaciones", "Terminales", "Seleccionar Estaciones",
          "Error al abrir la tabla de Estaciones", &TfrmSeleccionarEstaciones::Chain()};
}

// The canteen picker knows this one word, so its numbers, which belong to TerminalesComedor, do
// not go to windows that work on Terminales.
const employees::PickerContract<int>::Chain& CanteenChain() {
  static const employees::PickerContract<int>::Chain chain = {
      employees::Calls<int>("EstacionesComedor", &EstacionOpener::TraeEstacion)};
  return chain;
}

}  // namespace

TfrmSeleccionarEstaciones::TfrmSeleccionarEstaciones(ZkHost host) : TfrmSeleccionarEstaciones(std::move(host), RegistryStations()) {}

TfrmSeleccionarEstacionesComedor::TfrmSeleccionarEstacionesComedor(ZkHost host)
    : TfrmSeleccionarEstaciones(std::move(host),
                                {"TfrmSeleccionarEstacionesComedor", "Seleccionar Estaciones en el Comedor",
                                 "TerminalesComedor", "Seleccionar Estaciones Comedor",
                                 "Error al abrir la tabla de Estaciones Comedor", &CanteenChain()}) {}

// Without a connection the list stays empty and this constructor logs nothing. A failed read
// leaves two log lines, OpenData's own and then the list's openFailure.
TfrmSeleccionarEstaciones::TfrmSeleccionarEstaciones(ZkHost host, const StationList& list)
    : ui::Form(list.formName), host_(std::move(host)), list_(list), contract_(*list.chain) {
  SetCaption(list_.caption);
  SetWidth(600);
  SetHeight(400);
  gcTerminales = Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  gcTerminales->OnDblClick = [this] { gcTerminalesDBTableViewDblClick(); };
  ui::AddPickHint(*this);
  // FormCreate
  if (host_.state.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({list_.module, list_.openFailure}));
}

bool TfrmSeleccionarEstaciones::OpenData() {
  gcTerminales->Clear();
  try {
    const Rows rows = Select(host_.state.Session(),
                             "select Estacion, Descripcion, IP, Modelo, Serial from " + list_.table + " order by Estacion");
    static const char* kCaptions[] = {"Estación", "Descripción", "IP", "Modelo", "Serial"};
    static const char* kNames[] = {"Estacion", "Descripcion", "IP", "Modelo", "Serial"};
    // Columns are added after the select has succeeded, so a failed read leaves the grid cleared.
    // Estacion must stay first, since the double click reads cell 0.
    for (int i = 0; i < 5; ++i) gcTerminales->AddColumn({.name = kNames[i], .caption = kCaptions[i]});
    for (const auto& values : rows.values) gcTerminales->AddRow(values);
    gcTerminales->FitColumns();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(list_.module, "Error al leer la tabla", e.what()));
    return false;
  }
}

void TfrmSeleccionarEstaciones::gcTerminalesDBTableViewDblClick() {
  const int row = gcTerminales->FocusedRow();
  // With no focused row, as on an empty list, there is no station to hand back.
  if (row < 0 || row >= gcTerminales->RowCount()) return;
  const int estacion = static_cast<int>(ui::ValueToInt(gcTerminales->Cell(row, 0)));
  // The picker stays open when HandBack returns false.
  if (contract_.HandBack(estacion)) Close();
}

}  // namespace marvek::zkteco

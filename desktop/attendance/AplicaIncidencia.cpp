/*
 * Looks up an incidence by key, description or short description, then applies it to one
 * employee's slot, clears that slot, or hands the key to another module. A change in one of the
 * three lists reads the row, fills the panel and brings the lists into line, with bEditing
 * shutting out the changes this makes itself. The apply window takes the key from the panel,
 * writes in a transaction and updates the opener's row only on success. The opener must set Opcion
 * before a button is pressed, since with another value the buttons only close the window.
 */
#include "AplicaIncidencia.h"

#include "IncidenciaSlot.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReglasIncidencia.h"
#include "Text.h"
#include "ValueFormat.h"

namespace marvek {

std::string DiaTexto(const DateTime& fecha) { return report::FormatDate(report::Value(fecha), "dd/mmm/yyyy"); }

BuscadorIncidencia::BuscadorIncidencia(MainState& state, std::string className, std::string caption,
                                       std::string prefijo, bool limpiaLimites)
    : ui::Form(std::move(className)), state_(state), prefijo_(std::move(prefijo)), limpiaLimites_(limpiaLimites) {
  SetCaption(std::move(caption));
  auto* listas = Add<ui::Panel>("pnlListas", ui::Layout::Row);
  listas->Add<ui::Label>("lblClave", "Clave");
  cbClaveIncidencia = listas->Add<ui::ComboBox>("cbClaveIncidencia");
  listas->Add<ui::Label>("lblDescripcion", "Descripción");
  cbDescripcionIncidencia = listas->Add<ui::ComboBox>("cbDescripcionIncidencia");
  listas->Add<ui::Label>("lblCorta", "Descripción Corta");
  cbDescripcionIncidenciaCorta = listas->Add<ui::ComboBox>("cbDescripcionIncidenciaCorta");
  pcIncidencia = Add<ui::PageControl>("pcIncidencia");
  auto* descripcion = pcIncidencia->AddPage("tsDescripcion", "Descripción");
  auto* reglas = pcIncidencia->AddPage("tsReglas", "Reglas");
  panel = std::make_unique<PanelIncidencia>(*descripcion, *reglas);
  cbClaveIncidencia->OnChange = [this] {
    TraeIncidencia(std::atoi(cbClaveIncidencia->Text().c_str()), "", 0);
  };
  cbDescripcionIncidencia->OnChange = [this] { TraeIncidencia(0, cbDescripcionIncidencia->Text(), 1); };
  cbDescripcionIncidenciaCorta->OnChange = [this] { TraeIncidencia(0, cbDescripcionIncidenciaCorta->Text(), 2); };
}

// Reads the three lists before touching a combo, so a failed read leaves the old items in place.
// bEditing is up while they are replaced, so a change event from SetItems starts no look-up.
void BuscadorIncidencia::LlenaListas() {
  ListasIncidencia listas;
  if (!Lectura(state_, "Incidencias", "Error al leer la tabla", [&] { listas = LeeListas(state_.Session()); }))
    return;
  bEditing = true;
  cbClaveIncidencia->SetItems(listas.claves);
  cbDescripcionIncidencia->SetItems(listas.descripciones);
  cbDescripcionIncidenciaCorta->SetItems(listas.cortas);
  bEditing = false;
}

namespace {
// Picks the first item equal to the text, or no item (-1) when none is. The match is exact, blanks
// and case included, which is why TraeIncidencia trims the descriptions it passes.
void EligeTexto(ui::ComboBox& list, const std::string& text) {
  const auto& items = list.Items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return list.SetItemIndex(static_cast<int>(i));
  list.SetItemIndex(-1);
}
}  // namespace

// Returns true only when a row was found. Whichever list the search came from, all three are then
// set from that row: if key 12 is found by its description, the key list goes to "12" and the
// short one to its own text. When nothing is found the lists are not touched and the panel is
// cleared.
bool BuscadorIncidencia::TraeIncidencia(int ClaveIncidencia, const std::string& OtraClave, int Tipo) {
  if (bEditing) return false;
  bEditing = true;
  const auto por = static_cast<BuscaPor>(Tipo);
  std::optional<FilaIncidencia> fila;
  Lectura(state_, "Incidencias", "Error al leer la tabla",
          [&] { fila = LeeIncidencia(state_.Session(), por, ClaveIncidencia, OtraClave); });
  if (fila) {
    panel->Limpia(limpiaLimites_);
    panel->Muestra(*fila, prefijo_);
    EligeTexto(*cbClaveIncidencia, std::to_string(fila->ClaveIncidencia));
    EligeTexto(*cbDescripcionIncidencia, Trim(fila->DescripcionIncidencia));
    EligeTexto(*cbDescripcionIncidenciaCorta, Trim(fila->DescripcionIncidenciaCorta));
  } else {
    InfoBox(NoRegistrada(por, ClaveIncidencia, Trim(OtraClave)));
    panel->Limpia(limpiaLimites_);
  }
  bEditing = false;
  return fila.has_value();
}

TfrmAplicaIncidencia::TfrmAplicaIncidencia(MainState& state)
    : BuscadorIncidencia(state, "TfrmAplicaIncidencia", "Aplicar Incidencia", "", false) {
  nomina = std::make_unique<PaginasNomina>(*pcIncidencia);
  auto* botones = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnAplicar = botones->Add<ui::Button>("btnAplicar", "Aplicar Incidencia");
  btnSuprimir = botones->Add<ui::Button>("btnSuprimir", "Suprimir Incidencia");
  btnAplicar->SetDefault(true);
  btnAplicar->OnClick = [this] { btnAplicarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  state_.ConnectDB();
  pcIncidencia->SetActivePageIndex(0);
  panel->Limpia(true);
  OnShow = [this] { LlenaListas(); };
}

// Tail of both error messages, as in " al Empleado: 25 con Fecha: 05/ene/2026"; the leading blank
// lets it follow the key directly.
std::string TfrmAplicaIncidencia::DelDia() const {
  return " al Empleado: " + std::to_string(ClaveEmpleado) + " con Fecha: " + DiaTexto(Fecha);
}

// Writes only for the grid's Opcion and a loaded incidence. The log entry and the opener's row
// wait for a successful transaction, so neither tells of an incidence that was not stored.
void TfrmAplicaIncidencia::btnAplicarClick() {
  const int clave = panel->Clave();
  if (Opcion == "ControlAsistencia" && clave > 0) {
    // The grid sets a slot as the operator asks: the incidence limits are not applied here.
    IncidenciaNueva n;
    n.ClaveIncidencia = clave;
    n.ClaveEmpleado = ClaveEmpleado;
    n.Incidencia = Incidencia;
    n.Fecha = Fecha;
    n.LoginAplico = state_.gLogin;
    nomina->Llena(n);
    const bool ok = EnTransaccion(state_.Session(), "Incidencias", "Error al actualizar el Horario en la DB",
                                  [&] { EscribeIncidencia(state_.Session(), n); });
    if (!ok) {
      // The opener's row keeps what is stored.
      ErrorBox("Error al añadir la Incidencia : " + std::to_string(clave) + DelDia());
    } else {
      state_.RegBitacora(6, "Incidencia: " + std::to_string(clave) + " al Empleado: " + std::to_string(ClaveEmpleado));
      if (ptr_Frame)
        ptr_Frame->EscribeSlot(Incidencia, clave, Trim(panel->lblDescripcionIncidenciaCorta->Caption()),
                               Trim(panel->lblDescripcionIncidencia->Caption()));
    }
  }
  Close();
}

// A panel key above 0 is required here too, but it serves just the log and error texts: the delete
// goes by employee, slot and day.
void TfrmAplicaIncidencia::btnSuprimirClick() {
  const int clave = panel->Clave();
  if (Opcion == "ControlAsistencia" && clave > 0) {
    const bool ok = EnTransaccion(state_.Session(), "Incidencias", "Error al actualizar el Horario en la DB",
                                  [&] { SuprimeIncidencia(state_.Session(), ClaveEmpleado, Incidencia, Fecha); });
    if (ok) {
      state_.RegBitacora(6, "Suprimió Incidencia: " + std::to_string(clave) + " del Empleado: " +
                                std::to_string(ClaveEmpleado));
      if (ptr_Frame) ptr_Frame->EscribeSlot(Incidencia, 0, "", "");
    } else {
      ErrorBox("Error al suprimir la Incidencia : " + std::to_string(clave) + DelDia());
    }
  }
  Close();
}

TfrmFiltrarPorIncidencia::TfrmFiltrarPorIncidencia(MainState& state)
    : BuscadorIncidencia(state, "TfrmFiltrarPorIncidencia", "Filtrar por Incidencia", "  ", true) {
  btnAplicarFiltro = Add<ui::Button>("btnAplicarFiltro", "Aplicar filtro");
  btnAplicarFiltro->SetDefault(true);
  btnAplicarFiltro->OnClick = [this] { btnAplicarFiltroClick(); };
  panel->Limpia(true);
  // The lists are filled while the window is built, not when it shows, and only with a connection;
  // without one they stay empty.
  if (state_.ConnectDB()) LlenaListas();
}

// Takes the key from the key list, which TraeIncidencia keeps in step even when the search was by
// description. An empty text becomes 0 through atoi, and the opener is called with that 0.
void TfrmFiltrarPorIncidencia::btnAplicarFiltroClick() {
  if (Opcion == "AplicarIncidencias" && ptr_Frame)
    ptr_Frame->TraeIncidencia(std::atoi(cbClaveIncidencia->Text().c_str()));
  Close();
}

}  // namespace marvek

/*
 * Shows one employee's punches in a window that takes its query from its own controls: the key
 * from a label and the range from two date boxes. The opener fills these before showing the
 * window, and FormShow then loads the list and links the date boxes. From then on a date change
 * goes through FechaChange to OpenData, which reads the grid again.
 */
#include "ChecadasPorEmpleado.h"

#include "Bitacora.h"
#include "ChecadasEmpleado.h"
#include "MainState.h"
#include "ModuleWindow.h"

namespace marvek {

TfrmChecadasPorEmpleado::TfrmChecadasPorEmpleado(MainState& state)
    : ui::Form("TfrmChecadasPorEmpleado"), state_(state) {
  SetCaption("Registros");
  SetWidth(560);
  SetHeight(420);
  auto* cabecera = Add<ui::Panel>("pnlCabecera", ui::Layout::Row);
  lblClaveEmpleado = cabecera->Add<ui::Label>("lblClaveEmpleado");
  lblNombre = cabecera->Add<ui::Label>("lblNombre");
  auto* fechas = Add<ui::Panel>("pnlFechas", ui::Layout::Row);
  dtFechaINI = fechas->Add<ui::DateEdit>("dtFechaINI");
  fechas->Add<ui::Label>("lblAl", "al");
  dtFechaFIN = fechas->Add<ui::DateEdit>("dtFechaFIN");
  gcChecadas = Add<ui::Grid>("gcChecadas");
  gcChecadas->SetStretch(true);
  CreaColumnasChecadas(*gcChecadas);
  OnShow = [this] { FormShow(); };
}

void TfrmChecadasPorEmpleado::FormShow() {
  if (state_.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({"Checadas Por Empleado", "Error al abrir la tabla de Checadas"}));
  // A window shown again reloads but keeps the handlers it has.
  if (ligado_) return;
  // Only a shown window follows its dates: the opener sets them first.
  ligado_ = true;
  dtFechaINI->OnChange = [this] { FechaChange(); };
  dtFechaFIN->OnChange = [this] { FechaChange(); };
}

void TfrmChecadasPorEmpleado::FechaChange() {
  // The range is kept from running backwards: start 12 and end 10 moves the end to 12.
  if (FromUiDate(dtFechaINI->Date()) > FromUiDate(dtFechaFIN->Date())) {
    dtFechaFIN->SetDate(dtFechaINI->Date());  // its own change reloads
    return;
  }
  if (state_.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({"Checadas Por Empleado", "Error al abrir la tabla de Checadas"}));
}

bool TfrmChecadasPorEmpleado::OpenData() {
  int clave = -1;
  try {
    std::size_t used = 0;
    const std::string text = lblClaveEmpleado->Caption();
    clave = std::stoi(text, &used);
    // The whole caption must be a number: for "12a" stoi reads 2 of 3 characters, so the key
    // becomes -1 instead of 12.
    if (used != text.size()) clave = -1;
  } catch (const std::exception&) {
    clave = -1;
  }
  return Lectura(state_, "Checadas por Empleado", "Error al leer la tabla Checadas", [&] {
    LlenaChecadas(state_.Session(), *gcChecadas, clave, FromUiDate(dtFechaINI->Date()),
                  FromUiDate(dtFechaFIN->Date()));
  });
}

}  // namespace marvek

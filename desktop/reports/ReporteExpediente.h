// TfrmReporteExpedientePorEmpleado: the whole personnel file of one employee
// on a report of several pages, with the employee's three photos on screen.
// Every print reads the eight parts afresh for the chosen employee; a part
// that cannot be read stops the print, so no page shows another employee's
// rows.
#pragma once

#include <optional>

#include "DataSet.h"
#include "GrupoImpresion.h"
#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::reports {

inline constexpr int kClaveExpediente = -34;

class TfrmReporteExpedientePorEmpleado : public ui::Form, public employees::TraeEmpleadoOpener {
public:
  explicit TfrmReporteExpedientePorEmpleado(MainState& state);

  ui::Button* btnImprimirCredencial = nullptr;
  ui::Menu* PopupMenuImprimir = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* sbSeleccionaEmpleado = nullptr;
  ui::Label* lblClaveYNombre = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;
  ui::Image* imgFotoActiva = nullptr;
  ui::Image* imgFoto1 = nullptr;
  ui::Image* imgFoto2 = nullptr;
  ui::Image* imgFoto3 = nullptr;
  ui::Image* imgFotoFondo = nullptr;

  bool TraeEmpleado(int claveEmpleado) override;
  void TraeFoto(int id);
  // The eight parts of the report for the employee; none when one of them
  // could not be read (logged and shown).
  std::optional<report::ReportData> OpenDataReporte(int claveEmpleado);

  void btnFiltrarPorEmpleadoClick();
  void sbSeleccionaEmpleadoClick();
  void imgFotoClick(int foto);
  void mnuImprimirClick();
  void mnuDisenarClick();
  void mnuOriginalClick();

private:
  int ClaveElegida() const;
  MainState& state_;
  Plantilla plantilla_;
};

std::string DisenoExpediente();

}  // namespace marvek::reports

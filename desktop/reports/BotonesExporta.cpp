/*
 * Adds a report's export buttons to its panel in a fixed order, deriving name and hint from one
 * format word: "XML" gives btnExportaXML and "Exporta XML".
 */
#include "BotonesExporta.h"

namespace marvek::reports {
namespace {

ui::Button* Boton(ui::Panel& panel, const char* formato) {
  auto* button = panel.Add<ui::Button>(std::string("btnExporta") + formato);
  button->SetHint(std::string("Exporta ") + formato);
  return button;
}

}  // namespace

BotonesExporta AgregaBotonesExporta(ui::Panel& panel, bool conExcel) {
  BotonesExporta b;
  // Without it excel stays null, so callers must test that pointer before using it.
  if (conExcel) b.excel = Boton(panel, "Excel");
  b.xml = Boton(panel, "XML");
  b.txt = Boton(panel, "TXT");
  b.html = Boton(panel, "HTML");
  return b;
}

}  // namespace marvek::reports

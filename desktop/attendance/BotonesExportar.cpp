/*
 * Builds a row of four export buttons from a small table that pairs each caption with its export
 * function.
 */
#include "BotonesExportar.h"

#include "ToolkitGridExport.h"

namespace marvek {

ui::Panel* AgregaExportaciones(ui::Control& parent, const std::string& name, ui::Grid& grid, std::string titulo) {
  auto* panel = parent.Add<ui::Panel>(name, ui::Layout::Row);
  const struct {
    const char* suffix;
    const char* caption;
    void (*exporta)(const ui::Grid&, const std::string&);
  } botones[] = {{"Excel", "Exporta Excel", &ExportaGridExcel},
                 {"XML", "Exporta XML", &ExportaGridXML},
                 {"TXT", "Exporta TXT", &ExportaGridTXT},
                 {"HTML", "Exporta HTML", &ExportaGridHTML}};
  for (const auto& b : botones) {
    auto* button = panel->Add<ui::Button>(name + "Exporta" + b.suffix, b.caption);
    // grid is held by reference and must outlive the buttons; the title and the function pointer
    // are copied because both locals are gone when a click comes.
    button->OnClick = [&grid, titulo, exporta = b.exporta] { exporta(grid, titulo); };
  }
  return panel;
}

}  // namespace marvek

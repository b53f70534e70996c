// The four items of a print group over one stored design key: print the
// key's design (stored or built in) in the preview, design it, go back to
// the built-in design, or store a design file chosen by the operator. The
// report windows that print share them.
#pragma once

#include <functional>
#include <string>

#include "DataSet.h"
#include "DesignRight.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::reports {

// One group of the print menu: a stored design key and its built-in design.
struct Plantilla {
  std::string caption;
  int clave = 0;
  std::string builtIn;
};

using DatosDeReporte = std::function<report::ReportData()>;

void ImprimePlantilla(MainState& state, const Plantilla& plantilla, const report::ReportData& data,
                      const std::string& moduleWord);
void DisenaPlantilla(MainState& state, const Plantilla& plantilla, const report::ReportData& data,
                     const std::string& moduleWord);
void PlantillaOriginal(MainState& state, const Plantilla& plantilla);
void PlantillaDeArchivo(MainState& state, const Plantilla& plantilla);

// Adds "Imprimir", "Diseñar", "Original" and, when asked, "Archivo" under the
// menu item, named with the suffix; the data is read when an item is chosen.
void AgregaGrupoImpresion(ui::MenuItem& menu, MainState& state, const Plantilla& plantilla, DatosDeReporte datos,
                          std::string moduleWord, bool conArchivo, const std::string& suffix = "");

}  // namespace marvek::reports

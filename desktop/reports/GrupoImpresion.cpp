/*
 * Runs the actions of a print group: preview a design, edit it, go back to the built-in one, or
 * store a design file. AgregaGrupoImpresion builds the menu items, and their handlers call the
 * other four functions. The session is used only after ConnectDB succeeds, and the three actions
 * that can change a design first require the right to do so. Restoring and loading end in the same
 * ActualizaReporte call: an empty path brings back the built-in design, a chosen path stores that
 * file.
 */
#include "GrupoImpresion.h"

#include "Bitacora.h"
#include "DesignFile.h"
#include "DesignSource.h"
#include "DesignerSession.h"
#include "DisenadorReporte.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReportDesign.h"
#include "ReportStore.h"
#include "VistaPreviaReporte.h"

namespace marvek::reports {
void ImprimePlantilla(MainState& state, const Plantilla& plantilla, const report::ReportData& data,
                      const std::string& moduleWord) {
  if (!state.ConnectDB()) return;
  try {
    // The design's caption names the report unless it only repeats the window's.
    const std::string nombre =
        plantilla.caption == moduleWord ? moduleWord : moduleWord + " " + plantilla.caption;
    // Preparing the report and showing it both sit inside the try, so a standard exception from
    // either is logged and shown here and does not escape into the menu handler.
    TfrmVistaPreviaReporte preview(
        report::PrepareReport(state.Session(), plantilla.clave, plantilla.builtIn, data, moduleWord), nombre);
    preview.ShowModal();
  } catch (const std::exception& e) {
    RegistraError(moduleWord, "Error al imprimir", e.what());
    ErrorBox(e.what());
  }
}

void DisenaPlantilla(MainState& state, const Plantilla& plantilla, const report::ReportData& data,
                     const std::string& moduleWord) {
  if (!PuedeCambiarDisenos(state) || !state.ConnectDB()) return;
  report::DesignerSession session(plantilla.clave, plantilla.builtIn, data, moduleWord);
  TfrmDisenadorReporte designer(session, state.Session());
  designer.ShowModal();
}

void PlantillaOriginal(MainState& state, const Plantilla& plantilla) {
  if (!PuedeCambiarDisenos(state) || !state.ConnectDB()) return;
  report::ActualizaReporte(state.Session(), plantilla.clave, "", [](const std::string& m) { ErrorBox(m); });
}

void PlantillaDeArchivo(MainState& state, const Plantilla& plantilla) {
  if (!PuedeCambiarDisenos(state)) return;
  const auto file = ui::OpenFileDialog("", {{"*.fr3", {"*.fr3"}}});
  if (!file) {
    InfoBox("Seleccione un archivo válido");
    return;
  }
  // A cancelled dialog was answered above with a message; an empty name ends quietly.
  if (file->empty() || !state.ConnectDB()) return;
  // Only a design that reads as one is shared with every workstation.
  try {
    // The parsed design is discarded: what counts is that a bad file throws here, before the store
    // is touched.
    report::ParseReportDesign(report::ReadDesignFile(*file));
  } catch (const std::exception& e) {
    ErrorBox(std::string("El archivo no es un diseño de reporte válido: ") + e.what());
    return;
  }
  report::ActualizaReporte(state.Session(), plantilla.clave, *file, [](const std::string& m) { ErrorBox(m); });
}

void AgregaGrupoImpresion(ui::MenuItem& menu, MainState& state, const Plantilla& plantilla, DatosDeReporte datos,
                          std::string moduleWord, bool conArchivo, const std::string& suffix) {
  // The handlers outlive this call, so they keep copies of the template, the data function and the
  // word, but only the address of the state, which must outlive the menu.
  MainState* s = &state;
  menu.AddItem("mnuImprimir" + suffix, "Imprimir")->OnClick = [s, plantilla, datos, moduleWord] {
    ImprimePlantilla(*s, plantilla, datos(), moduleWord);
  };
  menu.AddItem("mnuDisenar" + suffix, "Diseñar")->OnClick = [s, plantilla, datos, moduleWord] {
    DisenaPlantilla(*s, plantilla, datos(), moduleWord);
  };
  menu.AddItem("mnuOriginal" + suffix, "Original")->OnClick = [s, plantilla] { PlantillaOriginal(*s, plantilla); };
  if (conArchivo)
    menu.AddItem("mnuArchivo" + suffix, "Archivo")->OnClick = [s, plantilla] { PlantillaDeArchivo(*s, plantilla); };
}

}  // namespace marvek::reports

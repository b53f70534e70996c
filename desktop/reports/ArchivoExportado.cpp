/*
 * Writes the report files. GuardaArchivo asks for the path, then runs the caller's writer on it.
 * The writer reports failure by throwing, as EscribeLineas does, and GuardaArchivo turns that into
 * a log line, an error box and false.
 */
#include "ArchivoExportado.h"

#include <fstream>

#include "Bitacora.h"
#include "ModuleWindow.h"
#include "Text.h"
#include "ui/Dialogs.h"

namespace marvek::reports {

void PaginaCarta(xls::PageSetup& page, double margenLateral, int zoom) {
  page.orientation = xls::PageSetup::Orientation::Landscape;
  page.paperSize = 1;
  page.zoom = zoom;
  page.printGridlines = false;
  page.centreHorizontally = true;
  page.leftMargin = margenLateral;
  page.rightMargin = margenLateral;
  page.topMargin = 0.3;
  page.bottomMargin = 0.5;
  page.headerMargin = 0.9;
  page.footerMargin = 0.3;
}

void EscribeLineas(const std::vector<std::string>& lineas, const std::string& path) {
  // Binary mode keeps the CR LF below from gaining a second CR on Windows.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("No se pudo crear el archivo " + path);
  for (const std::string& linea : lineas) out << Utf8ToCp1252(linea) << "\r\n";
  // Closing flushes the buffer, so a full disk shows in the check that follows.
  out.close();
  if (!out) throw std::runtime_error("No se pudo escribir el archivo " + path);
}

std::vector<ui::FileFilter> FiltroExcel() { return {{"Excel ", {"*.xls"}}}; }

bool GuardaArchivo(const ArchivoPedido& pedido, const std::function<void(const std::string& path)>& escribe) {
  const auto file = ui::SaveFileDialog("", pedido.filtros, {}, pedido.nombrePropuesto);
  if (!file && !pedido.avisaCancelado) return false;
  if (!file || Trim(*file).empty()) {
    InfoBox("Seleccione un Nombre de Archivo");
    return false;
  }
  try {
    ui::WaitCursor wait;
    escribe(*file);
  } catch (const std::exception& e) {
    RegistraError(pedido.modulo, "Error al escribir el archivo", e.what());
    ErrorBox(e.what());
    return false;
  }
  // Outside the try, after the wait cursor has ended; a cancelled or failed save does not get
  // here.
  if (pedido.abre) ui::OpenDocument(*file);
  return true;
}

}  // namespace marvek::reports

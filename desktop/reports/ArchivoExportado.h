// The one way the attendance report's special files are written: the save
// dialog, "Seleccione un Nombre de Archivo" for a blank name, the writing
// under the hourglass, a failure logged and shown, and the file opened with
// the desktop afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Worksheet.h"
#include "ui/Backend.h"

namespace marvek::reports {

struct ArchivoPedido {
  std::string nombrePropuesto;
  std::vector<ui::FileFilter> filtros;
  std::string modulo;          // of the log line of a failed write
  bool avisaCancelado = false;  // a cancelled dialog also says "Seleccione un Nombre de Archivo"
  bool abre = true;             // the written file is opened with the desktop
};

// False when nothing was written.
bool GuardaArchivo(const ArchivoPedido& pedido, const std::function<void(const std::string& path)>& escribe);

// The page of the workbooks: landscape letter, gridlines not printed,
// centred across; side margins as given, top 0.3, bottom 0.5, header 0.9,
// footer 0.3 inches.
void PaginaCarta(xls::PageSetup& page, double margenLateral, int zoom = 100);

// Text lines (UTF-8) written in Windows-1252, each ended by CR LF; an
// existing file is replaced. Throws std::runtime_error naming the file.
void EscribeLineas(const std::vector<std::string>& lineas, const std::string& path);

// The filter of the workbooks: "Excel | *.xls".
std::vector<ui::FileFilter> FiltroExcel();

}  // namespace marvek::reports

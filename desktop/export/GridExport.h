// The grid export buttons of the list windows: ask for a file name in
// Exportaciones beside the executable, write the grid in one format, open
// the file with the program the desktop registers for it.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "DateTime.h"
#include "GridSnapshot.h"

namespace marvek {

// The folder Exportaciones beside the executable, created when missing, with its trailing separator:
// where exported grids and printed files go.
std::string ExportFolder();
// The name of an exported or printed file: each part's words run together ("Tarjeta de Asistencia" gives
// "TarjetaDeAsistencia"), the parts and the date (yyyyMMdd) joined by hyphens, then the extension.
std::string ExportFileName(std::initializer_list<std::string_view> parts, const DateTime& date,
                           std::string_view extension);
// Where a printed page of one employee goes: Exportaciones, under what it is, the employee's key and today's date.
std::string EmployeePrintFile(std::string_view what, std::string_view clave);
// The file a save dialog's answer names: a bare name goes into the folder, a name without extension gets it.
std::string ResolveExportPath(const std::string& folder, const std::string& chosen, const std::string& extension);
// What the status line says of a printed file: "Archivo guardado en " and its path.
std::string SavedFileText(const std::string& path);

struct SaveFileRequest {
  std::string title;
  std::string folder;            // with a trailing separator
  std::string defaultExtension;  // without the point
  std::string fileName;          // proposed
  std::string filter;            // "description | pattern"
};

// What the exports need of the window toolkit and the desktop.
class GridExportHost {
public:
  virtual ~GridExportHost() = default;
  // The chosen file, or nothing when the operator cancelled.
  virtual std::optional<std::string> AskSaveFileName(const SaveFileRequest& request) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // Opens the file maximised with the program registered for its type, without waiting;
  // a file no program opens is no error.
  virtual void OpenWithDesktop(const std::string& path) = 0;
};

// Each returns nothing; a file that cannot be written throws std::runtime_error
// (std::length_error for a grid too large for XLS) to the calling window.
void ExportaGridHTML(const GridSnapshot& grid, const std::string& title, GridExportHost& host);
void ExportaGridXML(const GridSnapshot& grid, const std::string& title, GridExportHost& host);
void ExportaGridTXT(const GridSnapshot& grid, const std::string& title, GridExportHost& host);
void ExportaGridExcel(const GridSnapshot& grid, const std::string& title, GridExportHost& host);

}  // namespace marvek

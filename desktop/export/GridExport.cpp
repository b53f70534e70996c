#include "GridExport.h"

#include <filesystem>
#include <functional>

#include "AppPath.h"
#include "Clock.h"
#include "GridWriters.h"
#include "Text.h"

namespace marvek {
namespace {

constexpr const char* kExportFolder = "Exportaciones";
constexpr const char* kNoFileName = "Seleccione un Nombre de Archivo";

struct ExportFormat {
  const char* extension;
  const char* proposedName;
  const char* filter;
  bool cancelIsSilent;
  std::function<void(const GridSnapshot&, const std::string& path)> write;
};

class BusyCursor {
public:
  explicit BusyCursor(GridExportHost& host) : host_(host) { host_.SetBusyCursor(true); }
  ~BusyCursor() { host_.SetBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

private:
  GridExportHost& host_;
};

// A name that is blank or still holds the dialog's wildcard names no file.
bool NamesAFile(const std::string& chosen) {
  const std::string name = std::filesystem::path(chosen).filename().string();
  return !name.empty() && name.find_first_of("*?") == std::string::npos;
}

void Export(const GridSnapshot& grid, const std::string& title, GridExportHost& host, const ExportFormat& format) {
  const std::string folder = ExportFolder();
  const std::optional<std::string> chosen =
      host.AskSaveFileName({title, folder, format.extension, format.proposedName, format.filter});
  if (!chosen && format.cancelIsSilent) return;
  const std::string name = chosen ? Trim(*chosen) : std::string();
  if (!NamesAFile(name)) {
    host.ShowMessage(kNoFileName);
    return;
  }
  const std::string path = ResolveExportPath(folder, name, format.extension);
  {
    BusyCursor busy(host);
    format.write(grid, path);
  }
  host.OpenWithDesktop(path);
}

void WriteHtml(const GridSnapshot& grid, const std::string& path) {
  WriteGridFile(path, GridToHtml(grid, std::filesystem::path(path).stem().string()));
}
void WriteXml(const GridSnapshot& grid, const std::string& path) { WriteGridFile(path, GridToXml(grid)); }
void WriteText(const GridSnapshot& grid, const std::string& path) { WriteGridFile(path, GridToText(grid)); }

// "Reporte de Asistencia" -> "ReporteDeAsistencia": blanks dropped, each word from its capital; a character
// that no file name may hold parts words as a blank does.
std::string Joined(std::string_view words) {
  std::string joined;
  bool start = true;
  for (const char c : words) {
    if (c == ' ' || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      start = true;
      continue;
    }
    joined += start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    start = false;
  }
  return joined;
}

}  // namespace

std::string ExportFolder() { return EnsureAppFolder(kExportFolder); }

std::string ExportFileName(std::initializer_list<std::string_view> parts, const DateTime& date,
                           std::string_view extension) {
  std::string name;
  for (const std::string_view part : parts)
    if (const std::string word = Joined(part); !word.empty()) name += word + "-";
  return name + date.Format("yyyyMMdd") + "." + std::string(extension);
}

std::string EmployeePrintFile(std::string_view what, std::string_view clave) {
  return ExportFolder() + ExportFileName({what, clave}, Now(), "pdf");
}

std::string ResolveExportPath(const std::string& folder, const std::string& chosen, const std::string& extension) {
  std::filesystem::path path(chosen);
  if (path.is_relative()) path = std::filesystem::path(folder) / path;
  if (!path.has_extension()) path += "." + extension;
  return path.string();
}

std::string SavedFileText(const std::string& path) { return "Archivo guardado en " + path; }

void ExportaGridHTML(const GridSnapshot& grid, const std::string& title, GridExportHost& host) {
  Export(grid, title, host, {"html", "*.html", " | *.html", false, WriteHtml});
}

void ExportaGridXML(const GridSnapshot& grid, const std::string& title, GridExportHost& host) {
  Export(grid, title, host, {"xml", "*.xml", " | *.xml", false, WriteXml});
}

void ExportaGridTXT(const GridSnapshot& grid, const std::string& title, GridExportHost& host) {
  Export(grid, title, host, {"txt", "*.txt", " | *.txt", false, WriteText});
}

void ExportaGridExcel(const GridSnapshot& grid, const std::string& title, GridExportHost& host) {
  Export(grid, title, host, {"xls", "*.xls", "Excel | *.xls", true, WriteGridXls});
}

}  // namespace marvek

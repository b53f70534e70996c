/*
 * Exports the loaded attendance as comma-separated lines, one per run of rows of the same
 * employee. ExportaSinube reloads the report, LineasSinube adds up each run in a Corrida, and
 * Corrida::Linea formats the seven fields that EscribeSinube writes.
 */
#include "Sinube.h"

#include "ArchivoExportado.h"
#include "ModuleWindow.h"
#include "Text.h"

namespace marvek::reports {
namespace {

constexpr int kHorasDobles = 9;

std::string Recortado(const std::string& text) {
  // Text with blanks only returns empty here; without the test substr would throw on npos.
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A field that holds a comma or a quote is quoted as CSV does, so the
// service still reads seven fields.
std::string Campo(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

struct Corrida {
  std::string clave;
  int faltas = 0, retardos = 0, minutosExtra = 0, diasDobles = 0, diasTriples = 0;

  std::string Linea() const {
    // Only whole hours of the total count, the first nine as double and the rest as triple: 700
    // minutes are 11 hours, so 9 and 2, and the 40 minutes left over are dropped.
    const int horas = minutosExtra / 60;
    const int dobles = horas < kHorasDobles ? horas : kHorasDobles;
    const int triples = horas >= kHorasDobles ? horas - kHorasDobles : 0;
    return Campo(clave) + "," + std::to_string(faltas) + "," + std::to_string(retardos) + "," +
           std::to_string(dobles) + "," + std::to_string(diasDobles) + "," + std::to_string(triples) + "," +
           std::to_string(diasTriples);
  }
};

}  // namespace

// The rows must come with each employee's days together, because a change of key closes the line;
// an employee who came back later would get a second one. The start value -1 means that no run is
// open yet.
std::vector<std::string> LineasSinube(const Resultado& r) {
  std::vector<std::string> lineas;
  Corrida corrida;
  long long empleado = -1;
  for (std::size_t i = 0; i < r.filas.size(); ++i) {
    const long long clave = ui::ValueToInt(r.Valor(i, "ClaveEmpleado"));
    if (clave != empleado) {
      if (empleado != -1) lineas.push_back(corrida.Linea());
      corrida = Corrida{};
      empleado = clave;
      const std::string referencia = Recortado(ui::ValueText(r.Valor(i, "Referencia")));
      // The employee key stands in when the reference is blank.
      corrida.clave = referencia.empty() ? std::to_string(clave) : referencia;
    }
    if (Recortado(ui::ValueText(r.Valor(i, "Status"))) == "Falta") ++corrida.faltas;
    if (ui::ValueText(r.Valor(i, "StatusEntrada")) == "S" &&
        ui::ValueToInt(r.Valor(i, "MinutosRetardo")) > ui::ValueToInt(r.Valor(i, "EntradaTolerancia")))
      ++corrida.retardos;
    const int extra = static_cast<int>(ui::ValueToInt(r.Valor(i, "TiempoEA")));
    corrida.minutosExtra += extra;
    // The day is classed by the running total that already includes it: two days of 300 minutes
    // reach 5 and then 10 hours, so the first is double and the second triple. A day under 60
    // minutes adds to the total but to neither day count.
    if (extra >= 60) ++(corrida.minutosExtra / 60 <= kHorasDobles ? corrida.diasDobles : corrida.diasTriples);
  }
  // No change of key follows the last run, so it is closed here.
  if (empleado != -1) lineas.push_back(corrida.Linea());
  return lineas;
}

std::string NombreSinube(const DateTime& fechaINI, const DateTime& fechaFIN) {
  return "Sinube_" + fechaINI.Format("ddMMyyyy") + "-" + fechaFIN.Format("ddMMyyyy") + ".csv";
}

void EscribeSinube(const std::vector<std::string>& lineas, const std::string& path) { EscribeLineas(lineas, path); }

void ExportaSinube(TReportFrame& frame) {
  // Reloads first, so that the lines and the dates in the file name come from the same filter.
  frame.btnRefreshClick();
  const std::vector<std::string> lineas = LineasSinube(frame.Datos());
  if (lineas.empty()) {
    // Nothing loaded: no empty file is handed to the service.
    InfoBox("No hay registros");
    return;
  }
  const DateTime ini = FromUiDate(frame.dtFechaINI->Date()), fin = FromUiDate(frame.dtFechaFIN->Date());
  GuardaArchivo({NombreSinube(ini, fin), {{" ", {"*.csv"}}}, "Sinube", true},
                [&](const std::string& path) { EscribeSinube(lineas, path); });
}

}  // namespace marvek::reports

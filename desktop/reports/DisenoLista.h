// The built-in design of a listing report: letter paper, portrait, a page
// header with the title, the company and "Marvek " with the version, a
// column header, one line per result row and the page footer
// "Pág.: [Page] de [TotalPages#]" under a line.
#pragma once

#include <string>
#include <vector>

namespace marvek::reports {

struct CampoLista {
  std::string titulo;  // the column header's text
  std::string valor;   // what the line prints: "[CLAVEEMPLEADO]", "[FormatDate(Retardo, 'hh:nn')]"
  int ancho = 20;      // millimetres
};

std::string DisenoLista(const std::string& titulo, const std::vector<CampoLista>& campos);
// "[FormatDate(<campo>, 'hh:nn')]".
std::string HoraMinuto(const std::string& campo);

}  // namespace marvek::reports

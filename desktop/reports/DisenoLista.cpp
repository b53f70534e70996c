/*
 * Builds a listing's report design as text: HoraMinuto wraps a field in a time format for use as a
 * column's value, and DisenoLista lays the columns out twice, once as headings and once as the row
 * band.
 */
#include "DisenoLista.h"

namespace marvek::reports {

std::string HoraMinuto(const std::string& campo) { return "[FormatDate(" + campo + ", 'hh:nn')]"; }

std::string DisenoLista(const std::string& titulo, const std::vector<CampoLista>& campos) {
  std::string encabezado, linea;
  int x = 0;
  for (const CampoLista& c : campos) {
    const std::string pos = "x=" + std::to_string(x) + " w=" + std::to_string(c.ancho);
    encabezado += "  text " + pos + " y=0 h=5 bold=yes value=\"" + c.titulo + "\"\n";
    linea += "  text " + pos + " y=0 h=5 value=\"" + c.valor + "\"\n";
    // The next column starts where this one ends: widths 20 and 30 give x=0 and x=20. The sum is
    // not checked; the fixed header spans 196 (130 + 66), so wider lists run past its lines.
    x += c.ancho;
  }
  return "report format=1 name=\"" + titulo + "\"\n"
         "page size=Letter orientation=portrait margins=10,10,10,10\n"
         "font family=\"DejaVu Sans\" size=8\n"
         "band pageheader height=14\n"
         "  text x=0 y=0 w=130 h=6 size=12 bold=yes value=\"" + titulo + "\"\n"
         "  text x=130 y=0 w=66 h=5 align=right value=\"[Empresa]\"\n"
         "  text x=130 y=6 w=66 h=5 align=right value=\"Marvek [Version]\"\n"
         "  line x1=0 y1=12 x2=196 y2=12 width=0.3\n"
         "band dataheader height=6\n" + encabezado +
         "band masterdata dataset=frxDBDataset height=5\n" + linea +
         "band pagefooter height=8\n"
         "  line x1=0 y1=1 x2=196 y2=1 width=0.2\n"
         "  text x=0 y=2 w=196 h=5 align=right value=\"Pág.: [Page#] de [TotalPages#]\"\n";
}

}  // namespace marvek::reports

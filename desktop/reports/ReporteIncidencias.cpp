/*
 * Lists incidences from one query over Incidencias, joined to the employee and the catalogues.
 * SelectYFrom names the fields, ColumnasGrid and the printed layout refer to them by those names,
 * and the cell painter reads them back from the loaded rows. The six colour parts travel as hidden
 * columns so that the painter finds them in the same row as the description it paints. The
 * constructor connects the painter to the grid before it calls Inicia().
 */
#include "ReporteIncidencias.h"

#include "DisenoLista.h"
#include "FragmentosDia.h"
#include "ReportKeys.h"

namespace marvek::reports {

// A value outside 0 to 255 wraps and is not clamped: 300 becomes 44, 256 becomes 0 and -1 becomes
// 255.
ui::Colour ColorDeCatalogo(long long red, long long green, long long blue) {
  return {static_cast<std::uint8_t>(red & 0xFF), static_cast<std::uint8_t>(green & 0xFF),
          static_cast<std::uint8_t>(blue & 0xFF)};
}

TfraReporteIncidencias::TfraReporteIncidencias(MainState& state)
    : TReportFrame(state, "TfraReporteIncidencias", "ReporteIncidencias", "Reporte de Incidencias") {
  SetCaption("Reporte de Incidencias");
  // The order is fixed by OrdenPropio, employee then date, and SelectYFrom ignores its Orden
  // argument.
  SinOpcionesDeOrden();
  gcAsistencia->OnCustomDrawCell = [this](int row, int column, ui::CellStyle& style) {
    gcIncidenciasDBTableViewCustomDrawCell(row, column, style);
  };
  // Stays in this constructor's body: a virtual call made while the base is still being
  // constructed would not reach the overrides of this class.
  Inicia();
}

void TfraReporteIncidencias::SelectYFrom(employees::SqlCommand& command, Orden, std::vector<std::string>& columnas) {
  // Tipo reads Manual for 0 and Automática for anything else, null included, since a null fails
  // the comparison and falls to Else.
  const Campos campos = {
      {"ClaveEmpleado", "I.ClaveEmpleado"},
      {"Nombre", "E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno"},
      {"FechaIncidencia", "I.FechaIncidencia"},
      {"Incidencia", "I.Incidencia"},
      {"ClaveIncidencia", "I.ClaveIncidencia"},
      {"Folio", "I.Folio"},
      {"DescripcionIncidenciaCorta", "CI.DescripcionIncidenciaCorta"},
      {"DescripcionIncidencia", "CI.DescripcionIncidencia"},
      {"Tipo", "Case When I.Tipo = 0 Then " + Texto("Manual") + " Else " + Texto("Automática") + " End"},
      {"ClavePlan", "E.ClavePlan"},
      {"DescripcionPlan", "PAM.DescripcionPlan"},
      {"ClaveDepartamento", "E.ClaveDepartamento"},
      {"DescripcionDepartamento", "D.DescripcionDepartamento"},
      {"ClavePuesto", "E.ClavePuesto"},
      {"DescripcionPuesto", "P.DescripcionPuesto"},
      {"ClaveSucursal", "E.ClaveSucursal"},
      {"DescripcionSucursal", "S.DescripcionSucursal"},
      {"ClaveCentroDeCosto", "E.ClaveCentroDeCosto"},
      {"DescripcionCentroDeCosto", "CC.DescripcionCentroDeCosto"},
      {"Observaciones", "I.Observaciones"},
      {"Red", "CI.Red"},
      {"Green", "CI.Green"},
      {"Blue", "CI.Blue"},
      {"FontRed", "CI.FontRed"},
      {"FontGreen", "CI.FontGreen"},
      {"FontBlue", "CI.FontBlue"},
  };
  command << ListaSelect(campos, columnas)
          << "From Incidencias I Left Outer Join Empleados E ON (E.ClaveEmpleado = I.ClaveEmpleado) "
             "Left Outer Join CatalogoIncidencias CI ON (CI.ClaveIncidencia = I.ClaveIncidencia) "
             "Left Outer Join PlanAsistenciaMaestro PAM ON (PAM.ClavePlan = E.ClavePlan) "
             "Left Outer Join Departamentos D ON (D.ClaveDepartamento = E.ClaveDepartamento) "
             "Left Outer Join Puestos P ON (P.ClavePuesto = E.ClavePuesto) "
             "Left Outer Join CentrosDeCosto CC ON (CC.ClaveCentroDeCosto = E.ClaveCentroDeCosto) "
             "Left Outer Join Sucursales S ON (S.ClaveSucursal = E.ClaveSucursal) ";
}

// The second entry of each column must be a field name given in SelectYFrom. Captions are matched
// to the letter elsewhere: the painter looks for "Desc. Corta", so renaming that column here would
// stop its colouring.
std::vector<ColumnaGrid> TfraReporteIncidencias::ColumnasGrid() const {
  using V = Vista;
  return {
      {"Clave Empleado", "ClaveEmpleado", V::Numero},
      {"Nombre ", "Nombre"},
      {"Fecha ", "FechaIncidencia", V::Fecha},
      {"Clave Incidencia", "ClaveIncidencia", V::Numero},
      {"Desc. Corta", "DescripcionIncidenciaCorta", V::Texto, true, true},
      {"Descripción Incidencia", "DescripcionIncidencia"},
      {"Incidencia ", "Incidencia", V::Texto, true, true},
      {"Tipo ", "Tipo", V::Texto, true, true},
      {"Folio ", "Folio"},
      {"Observaciones ", "Observaciones"},
      {"Clave Departamento", "ClaveDepartamento"},
      {"Descripción Departamento", "DescripcionDepartamento"},
      {"Clave Puesto", "ClavePuesto"},
      {"Descripción Puesto", "DescripcionPuesto"},
      {"Clave Sucursal", "ClaveSucursal"},
      {"Descripción Sucursal", "DescripcionSucursal"},
      {"Clave Centro de Costo", "ClaveCentroDeCosto"},
      {"Descripción Centro de Costo", "DescripcionCentroDeCosto"},
      {"Clave Plan", "ClavePlan"},
      {"Descripción Plan", "DescripcionPlan"},
      {"Red", "Red", V::Numero, false},
      {"Green", "Green", V::Numero, false},
      {"Blue", "Blue", V::Numero, false},
      {"FontRed", "FontRed", V::Numero, false},
      {"FontGreen", "FontGreen", V::Numero, false},
      {"FontBlue", "FontBlue", V::Numero, false},
  };
}

std::vector<Plantilla> TfraReporteIncidencias::PlantillasPropias() const {
  // The date prints as the grid shows it, day first.
  return {{"Reporte de Incidencias", report::kReporteIncidencias,
           DisenoLista("Reporte de Incidencias", {{"Fecha", "[FormatDate(FECHAINCIDENCIA, 'dd/mm/yyyy')]", 22},
                                                  {"Clave Empleado", "[CLAVEEMPLEADO]", 20},
                                                  {"Nombre", "[Nombre]", 60},
                                                  {"Clave", "[CLAVEINCIDENCIA]", 14},
                                                  {"Desc. Corta", "[DESCRIPCIONINCIDENCIACORTA]", 24},
                                                  {"Descripción Incidencia", "[DESCRIPCIONINCIDENCIA]", 56}})}};
}

// Finds its column by caption and not by position, so the columns may be reordered without
// touching this method. Cells of other columns keep the style they came with.
void TfraReporteIncidencias::gcIncidenciasDBTableViewCustomDrawCell(int row, int column, ui::CellStyle& style) {
  if (gcAsistencia->ColumnAt(column).caption != "Desc. Corta") return;
  const Resultado& r = Datos();
  // The grid's row number is used as an index into the loaded rows, so a row outside them is left
  // alone. The sign is tested before the cast to an unsigned type.
  if (row < 0 || static_cast<std::size_t>(row) >= r.filas.size()) return;
  const auto parte = [&](const char* columna) { return r.Valor(static_cast<std::size_t>(row), columna); };
  // An incidence without its catalogue row has no colours: it is drawn as any other cell.
  if (std::holds_alternative<std::monostate>(parte("Red"))) return;
  // Testing Red was enough to detect a missing catalogue row, because the six parts come from the
  // same joined CI row and are then null together.
  style.back = ColorDeCatalogo(ui::ValueToInt(parte("Red")), ui::ValueToInt(parte("Green")), ui::ValueToInt(parte("Blue")));
  style.font = ColorDeCatalogo(ui::ValueToInt(parte("FontRed")), ui::ValueToInt(parte("FontGreen")),
                               ui::ValueToInt(parte("FontBlue")));
}

}  // namespace marvek::reports

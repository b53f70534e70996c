/*
 * Builds the Where and Order By text that report queries share, and binds the values it names.
 * AgregaFiltroComun opens the Where with the date range and hands on to AgregaFiltroEmpleados,
 * which starts with a bare condition and so must follow "Where " or "and ". The fragments end in a
 * space so that the caller can go on appending. The caller's FROM part must supply the alias E,
 * and HP and A too for OrdenComun.
 */
#include "ReportFilter.h"

#include <cctype>

#include "SqlCommand.h"

namespace marvek::reports {
namespace {

const char* NombreSinAlias(Orden orden) {
  switch (orden) {
    case Orden::Clave:
      return "Trim(Trim(E.Nombre) || ' ' || Trim(E.ApellidoPaterno) || ' ' || Trim(E.ApellidoMaterno))";
    case Orden::NombreApellidos:
      return "Trim(E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno)";
    case Orden::ApellidosNombre:
      // Leaves the switch for the return below, which also serves a value outside the enum.
      break;
  }
  return "Trim(E.ApellidoPaterno || ' ' || E.ApellidoMaterno || ' ' || E.Nombre)";
}

struct Ubicacion {
  int scope;
  int clave;
  const char* columna;
  const char* parametro;
};

}  // namespace

std::string NombreDeOrden(Orden orden) { return NombreSinAlias(orden); }

std::string ExpresionNombre(Orden orden) { return std::string(NombreSinAlias(orden)) + " as \"Nombre\", "; }

void AgregaFiltroComun(employees::SqlCommand& command, const FiltroReporte& f) {
  command << "Where " << f.columnaFecha << " Between :FechaINI and :FechaFIN and ";
  command.Bind("FechaINI", f.fechaINI.ToTm()).Bind("FechaFIN", f.fechaFIN.ToTm());
  AgregaFiltroEmpleados(command, f);
}

void AgregaFiltroEmpleados(employees::SqlCommand& command, const FiltroReporte& f) {
  command << "E.Status = :Status and ";
  command.Bind("Status", f.filtro.fStatus);
  if (f.fClaveEmpleado >= 1) {
    command << "E.ClaveEmpleado = :ClaveEmpleado ";
    command.Bind("ClaveEmpleado", f.fClaveEmpleado);
  } else {
    std::string nombre = f.filtro.fNombre;
    for (char& c : nombre) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto first = nombre.find_first_not_of(' ');
    // "  Ana " gives first 2 and last 4, so "ana", bound as "%ana%"; an empty or blank name is
    // bound as "%%", which keeps any name that is not null.
    nombre = first == std::string::npos ? std::string() : nombre.substr(first, nombre.find_last_not_of(' ') - first + 1);
    command << "lower(E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno) Like :Nombre ";
    command.Bind("Nombre", "%" + nombre + "%");
    // A lower key without an upper one adds no range.
    if (f.filtro.fClaveEmpleadoFIN > 0) {
      command << "and E.ClaveEmpleado Between :ClaveEmpleadoINI and :ClaveEmpleadoFIN ";
      command.Bind("ClaveEmpleadoINI", f.filtro.fClaveEmpleadoINI).Bind("ClaveEmpleadoFIN", f.filtro.fClaveEmpleadoFIN);
    }
    if (f.filtro.fClavePlan > 0) {
      command << "and E.ClavePlan = :ClavePlan ";
      command.Bind("ClavePlan", f.filtro.fClavePlan);
    }
  }
  // The operator's scope holds for one chosen employee too: a key typed or
  // handed over is checked again here, not only inside the search.
  const Ubicacion ubicaciones[] = {
      {f.scope.departamento, f.filtro.fClaveDepartamento, "E.ClaveDepartamento", "ClaveDepartamento"},
      {f.scope.puesto, f.filtro.fClavePuesto, "E.ClavePuesto", "ClavePuesto"},
      {f.scope.sucursal, f.filtro.fClaveSucursal, "E.ClaveSucursal", "ClaveSucursal"},
      {f.scope.centroDeCosto, f.filtro.fClaveCentroDeCosto, "E.ClaveCentroDeCosto", "ClaveCentroDeCosto"},
  };
  for (const Ubicacion& u : ubicaciones) {
    // The operator's scope wins over the filter field: scope 4 with field 7 filters by 4. With no
    // scope field 7 applies, unless one employee is chosen: then it becomes 0 and the condition is
    // skipped.
    const int clave = u.scope > 0 ? u.scope : (f.fClaveEmpleado >= 1 ? 0 : u.clave);
    if (clave <= 0) continue;
    command << (std::string("and ") + u.columna + " = :" + u.parametro + " ");
    command.Bind(u.parametro, clave);
  }
}

std::string OrdenComun(Orden orden, bool porDepartamento) {
  std::string text = "Order By ";
  if (porDepartamento) text += "E.ClaveDepartamento, ";
  text += orden == Orden::Clave ? std::string("E.ClaveEmpleado") : NombreSinAlias(orden);
  return text + ", E.Fecha, HP.Entrada, A.RegistroEntrada ";
}

}  // namespace marvek::reports

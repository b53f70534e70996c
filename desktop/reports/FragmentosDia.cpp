#include "FragmentosDia.h"

namespace marvek::reports {
namespace {

// "+ 0" keeps the server from walking the whole primary key in order to find
// the minimum: that walk reads every incidence of the table for each day
// without one, so the report grew with the square of its employees.
std::string PrimeraIncidencia(const std::string& letra) {
  return "(Select Min(X.NumIncidencia + 0) From Incidencias X Where X.ClaveEmpleado = Emp.ClaveEmpleado and "
         "X.FechaIncidencia = F.Fecha and X.Incidencia = '" + letra + "') as NumI" + letra + ", ";
}

}  // namespace

std::string ListaSelect(const Campos& campos, std::vector<std::string>& columnas) {
  std::string text = "Select ";
  columnas.clear();
  for (std::size_t i = 0; i < campos.size(); ++i) {
    text += (i ? ", " : "") + campos[i].second + " as \"" + campos[i].first + "\"";
    columnas.push_back(campos[i].first);
  }
  return text + " ";
}

std::string EmpleadosPorDia() {
  // Only the days of the range are crossed, so the rest of the calendar table is never read.
  return "From (Select Emp.ClaveEmpleado, Emp.Referencia, Emp.Nombre, Emp.ApellidoPaterno, Emp.ApellidoMaterno, "
         "Emp.Status, Emp.ClavePlan, Emp.FechaDeContratacion, Emp.DescontarComida, Emp.TiempoExtraAntes, "
         "Emp.TiempoExtraDespues, Emp.ControlDeRetardos, Emp.NumeroDeRetardos, Emp.ClaveDepartamento, "
         "Emp.ClavePuesto, Emp.ClaveSucursal, Emp.ClaveCentroDeCosto, "
         "(Select Min(Fes.Tipo) From Festivos Fes Where Fes.Fecha = F.Fecha) as TipoFestivo, " +
         PrimeraIncidencia("A") + PrimeraIncidencia("B") + PrimeraIncidencia("C") +
         "F.Fecha From Empleados Emp, Fechas F Where F.Fecha Between :DiaINI and :DiaFIN) E ";
}

std::string JoinIncidencia(const std::string& alias, const std::string& letra) {
  return "Left Outer Join Incidencias " + alias + " ON (" + alias + ".NumIncidencia = E.NumI" + letra + ") " +
         "Left Outer Join CatalogoIncidencias C" + alias + " ON (C" + alias + ".ClaveIncidencia = " + alias +
         ".ClaveIncidencia) ";
}

std::string HorasYMinutos(const std::string& m) {
  return "LPad(Cast(" + m + " / 60 as VarChar(12)), 2, '0') || ':' || LPad(Cast(Mod(" + m +
         ", 60) as VarChar(12)), 2, '0')";
}

std::string TiempoDeComida() {
  return "Case When A.NumAsistencia is null Then null When A.StatusEntradaComida = 'S' and A.StatusSalidaComida = 'S' "
         "Then DateAdd(Minute, DateDiff(Minute, A.RegistroEntradaComida, A.RegistroSalidaComida), Cast('00:00:00' as "
         "Time)) Else Cast('00:00:00' as Time) End";
}

std::string Bandera(const std::string& column) { return "Cast(coalesce(A." + column + ", 'N') as VarChar(1))"; }

std::string Texto(const std::string& text) { return "Cast('" + text + "' as VarChar(40))"; }

}  // namespace marvek::reports

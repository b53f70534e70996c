/*
 * Puts employees, catalogue incidences and incidence rows into the seeded database by plain SQL,
 * bypassing the windows and their checks, and reads rows back for comparison. Each writer commits
 * at once, so the program's own connection can see the data.
 */
#include "IncidenciasFixture.h"

namespace marvek::test {

// The surnames, post, branch and cost centre are the same for each employee; only the arguments
// tell them apart.
void IncidenciasTest::AddEmployee(int clave, const std::string& nombre, int departamento, int plan) {
  Db() << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, "
          "ClavePuesto, ClaveSucursal, ClaveCentroDeCosto, ClavePlan, Status) Values (:c, :n, 'Paterno', 'Materno', "
          ":d, 1, 1, 1, :p, 0)",
      soci::use(clave, "c"), soci::use(nombre, "n"), soci::use(departamento, "d"), soci::use(plan, "p");
  Db().commit();
}

void IncidenciasTest::AddIncidence(int clave, const std::string& corta, int tipo, const Limits& l) {
  // The long text is built from the short one, so "PX" is stored with "Incidencia PX".
  const std::string descripcion = "Incidencia " + corta;
  Db() << "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionIncidenciaCorta, Tipo, "
          "ConGoceDeSueldo, MaxAnual, MaxMensual, MaxQuincenal, MaxSemanal, MaxConsecutivos, AplicaDomingo) Values "
          "(:c, :d, :s, :t, 0, :a, :m, :q, :w, :k, :dom)",
      soci::use(clave, "c"), soci::use(descripcion, "d"), soci::use(corta, "s"), soci::use(tipo, "t"),
      soci::use(l.anual, "a"), soci::use(l.mensual, "m"), soci::use(l.quincenal, "q"), soci::use(l.semanal, "w"),
      soci::use(l.consecutivos, "k"), soci::use(l.domingo, "dom");
  Db().commit();
}

void IncidenciasTest::AddRow(int empleado, int clave, const std::string& letra, const DateTime& fecha) {
  // soci::use binds by reference, so the converted date needs a variable that lives until the
  // statement runs.
  std::tm f = fecha.ToTm();
  // The row number comes from the database generator, and Tipo is stored as 0 whatever type the
  // catalogue gives the key.
  Db() << "Insert Into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, Tipo, ClaveEmpleado, "
          "FechaIncidencia) Values (Gen_Id(NumIncidencia, 1), :l, :c, 0, :e, :f)",
      soci::use(letra, "l"), soci::use(clave, "c"), soci::use(empleado, "e"), soci::use(f, "f");
  Db().commit();
}

void IncidenciasTest::ClearRows() {
  Db() << "Delete From Incidencias";
  Db().commit();
}

std::vector<std::string> IncidenciasTest::RowsOn(int empleado, const DateTime& fecha) {
  // Ends the open transaction, so the select starts a new one and sees what the window has
  // committed meanwhile.
  Db().commit();
  std::tm f = fecha.ToTm();
  std::vector<std::string> out;
  soci::rowset<soci::row> rs = (Db().prepare << "Select ClaveIncidencia, Incidencia From Incidencias Where "
                                                "ClaveEmpleado = :e and FechaIncidencia = :f Order By Incidencia",
                                soci::use(empleado, "e"), soci::use(f, "f"));
  // Key 5 in slot A becomes "5/A".
  for (const soci::row& r : rs) out.push_back(std::to_string(r.get<int>(0)) + "/" + r.get<std::string>(1));
  return out;
}

}  // namespace marvek::test

// What the access-control tests share: the zone tables that a login's
// upgrade adds, employees with a terminal user record, zones with their
// terminals, and reads of what the windows wrote.
#pragma once

#include <soci/soci.h>

#include <string>
#include <vector>

#include "Tables.h"
#include "Text.h"
#include "ZktecoFixture.h"
#include "support/Catalog.h"

namespace marvek::test {

class AccessTest : public ZktecoTest {
protected:
  AccessTest() {
    AgregaColumnasDeActualizacion(Sql(), {"UsuariosTerminal"});
    const auto tables = CatalogTables(Sql());
    for (const char* t : {"ZonasMarvek", "ZonasTerminal", "ZAUsuario", "TareasADMS"})
      if (!tables.count(ToUpperAscii(t))) {
        Sql() << schema::CreateTableDdl(schema::Table(t));
        Sql().commit();
      }
  }
  void Exec(const std::string& sql) {
    Sql() << sql;
    Sql().commit();
  }
  void AddZone(int clave, const std::string& name, const std::vector<int>& estaciones = {}) {
    Sql() << "insert into ZonasMarvek (ClaveZA, DescripcionZonaMarvek) values (:c, :d)", soci::use(clave),
        soci::use(name);
    for (int e : estaciones) Sql() << "insert into ZonasTerminal (ClaveZA, Estacion) values (:c, :e)", soci::use(clave), soci::use(e);
    Sql().commit();
  }
  // An employee of the department with a terminal user record holding the templates of these fingers.
  void AddEmployee(int clave, int departamento, const std::vector<int>& fingers = {}, bool record = true) {
    const std::string nombre = "Empleado " + std::to_string(clave);
    Sql() << "insert into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, "
             "Status) values (:c, :n, 'Paz', 'Luna', :d, 0)",
        soci::use(clave), soci::use(nombre), soci::use(departamento);
    if (record) {
      Sql() << "insert into UsuariosTerminal (ID, Nombre, Password, ClaveRol, ClaveDepartamento, RFID, FotoActiva) "
               "values (:c, :n, '', 0, :d, '', 1)",
          soci::use(clave), soci::use(nombre), soci::use(departamento);
      for (int f : fingers) {
        const std::string templ = "modelo\nfirmware\nserial\nsdk\nPLANTILLA" + std::to_string(f);
        Sql() << "update UsuariosTerminal set Template10" + std::to_string(f) + " = :t where ID = :c", soci::use(templ),
            soci::use(clave);
      }
    }
    Sql().commit();
  }
  int Count(const std::string& fromWhere) { return Cuenta(fromWhere); }
  // The task rows of TareasADMS as "station:finger:type", in ID order, and whether their IDs run on by one.
  std::vector<std::string> Tasks(int clave, bool* consecutive = nullptr) {
    Sql().commit();
    std::vector<std::string> out;
    int last = -1;
    bool run = true;
    soci::rowset<soci::row> rows = (Sql().prepare << "select ID, Estacion, Dedo, Tipo from TareasADMS where "
                                                     "ClaveEmpleado = :c order by ID",
                                    soci::use(clave));
    for (const soci::row& r : rows) {
      if (last >= 0 && r.get<int>(0) != last + 1) run = false;
      last = r.get<int>(0);
      out.push_back(std::to_string(r.get<int>(1)) + ":" + std::to_string(r.get<int>(2)) + ":" +
                    std::to_string(r.get<int>(3)));
    }
    Sql().commit();
    if (consecutive) *consecutive = run;
    return out;
  }
};

}  // namespace marvek::test

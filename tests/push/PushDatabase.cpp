#include "PushDatabase.h"

#include <soci/soci.h>

namespace marvek::test {

void PushDatabase::AddTerminal(int estacion, const std::string& serial) const {
  auto db = Open();
  db->begin();
  *db << "INSERT INTO Terminales (Estacion, Serial, Descripcion) VALUES (:E, :S, 'Terminal de prueba')",
      soci::use(estacion, "E"), soci::use(serial, "S");
  db->commit();
}

}  // namespace marvek::test

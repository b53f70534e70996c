/*
 * Describes the zone catalogue as data for the shared catalogue window, and adds the one thing
 * particular to it: the deletes that must accompany the removal of a zone.
 */
#include "ZonasMarvek.h"

#include "SqlCommand.h"

namespace marvek::zkteco {

const employees::SimpleCatalogue& ZonasMarvekCatalogue() {
  // The values are matched by position, so a new or moved entry must follow the order of
  // SimpleCatalogue's own members.
  static const employees::SimpleCatalogue c{
      "TfrmZonasMarvek",
      "Zonas de Marvek",
      {"ZonasMarvek",
       "ClaveZA",
       "ZA",
       "gcZonasMarvek",
       {{"ClaveZA", "Clave ZA"}, {"DescripcionZonaMarvek", "Descripción"}},
       0,
       0,
       0,
       {"Para registrar una nueva Zona de Marvek oprima el botón Nuevo",
        "Error al añadir la Zona de Marvek, consulte la bitácora",
        "Error al modificar la Zona de Marvek, consulte la bitácora", "Seleccione la Zona de Marvek que desea suprimir",
        "La Zona de Marvek ya ha sido suprimida o no existe",
        "Error al suprimir la Zona de Marvek, consulte la bitácora", "", "Marvek", "", "Zonas de Marvek"},
       {{"Marvek", "Error al leer la tabla de Zonas de Marvek"},
        {"Marvek", "Error al abrir la tabla de Zonas de Marvek"},
        {"Zonas de Marvek", "Error al leer la tabla de Zonas de Marvek"},
        {"Zonas de Marvek", "Error al leer la tabla ZonasMarvek"},
        {"Zonas de Marvek", "Error al actualizar la Zona de Marvek en la DB"},
        {"Zonas de Marvek", "Error al modificar la Zona de Marvek en la DB"},
        {"Zonas de Marvek", "Error al suprimir la Zona de Marvek"}},
       {}},
      {{"DescripcionZonaMarvek", "edDescripcionZonaMarvek", "Descripción: "}}};
  return c;
}

// Only builds the commands; the base window runs them. They remove the rows that link the zone to
// terminals and users, not the terminals in Terminales.
std::vector<employees::SqlCommand> TfrmZonasMarvek::DependentDeletes(int claveZA) const {
  std::vector<employees::SqlCommand> deletes;
  for (const char* table : {"ZonasTerminal", "ZAUsuario"}) {
    // A table name cannot be a bound parameter, so it is joined in from the fixed list above,
    // while the key is bound. The reference d holds only until the next emplace_back.
    employees::SqlCommand& d = deletes.emplace_back(std::string("Delete From ") + table + " Where ClaveZA = :ClaveZA");
    d.Bind("ClaveZA", claveZA);
  }
  return deletes;
}

}  // namespace marvek::zkteco

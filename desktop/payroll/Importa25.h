// The copy of the organisational catalogues from a database of version 2.5
// of this system, read only: departments (with every column both versions
// have), positions, branches and cost centres, on the shared importer. Keys
// are taken as they are.
#pragma once

#include <string>

#include "ImportaRegistros.h"

namespace soci {
class session;
}

namespace marvek::payroll {

enum class Catalogo25 { Departamentos, Puestos, Sucursales, CentrosDeCosto };

// "Departamentos", "Puestos", "Sucursales", "Centros de Costo".
std::string NombreCatalogo25(Catalogo25 catalogo);
// Whether the database is one of this system's older version: its Empresa
// table has the company name column.
bool EsMarvek25(soci::session& anterior);
// The old table whole, in key order.
TablaLeida LeeCatalogo25(soci::session& anterior, Catalogo25 catalogo);
ResultadoImportacion ImportaCatalogo25(soci::session& db, const TablaLeida& tabla, Catalogo25 catalogo,
                                       const Avance& avance);

}  // namespace marvek::payroll

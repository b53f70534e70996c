// The spreadsheet import: rows the operator typed or pasted into the grids
// of departments, positions and employees, each row one record on the shared
// importer. A row without a key is matched by its short key or RFC ("Clave
// Alfanumérica") or by its description or CURP ("Descripción"); unmatched,
// it gets a key after the highest existing one, so no existing record is
// overwritten by a generated key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "ImportaRegistros.h"
#include "Scope.h"

namespace soci {
class session;
}

namespace marvek::payroll {

enum class NoRepetir { ClaveAlfanumerica = 0, Descripcion = 1 };
enum class HojaCatalogo { Departamentos, Puestos };

struct ResultadoHoja {
  ResultadoImportacion resultado;
  std::vector<std::pair<std::size_t, int>> claves;  // row index, key used: written back into column A
};

const std::vector<std::string>& TitulosEmpleados();
const std::vector<std::string>& TitulosCatalogo(HojaCatalogo hoja);

// "F", "f", "Femenino" give "F"; "M", "m", "Masculino", empty or anything else "M".
std::string SexoHoja(const std::string& text);
// dd/MM/yyyy; empty gives 1 January 1960 12:00; anything else that is not a date: none.
std::optional<DateTime> FechaHoja(const std::string& text);
// The first of the keys "Generar Claves" writes: the highest existing key plus 1.
int PrimeraClaveLibre(soci::session& db, HojaCatalogo hoja);
int PrimeraClaveLibreEmpleados(soci::session& db);

ResultadoHoja ImportaCatalogoHoja(soci::session& db, HojaCatalogo hoja, const std::vector<employees::DbRow>& filas,
                                  NoRepetir modo, const Avance& avance);
ResultadoHoja ImportaEmpleadosHoja(soci::session& db, const std::vector<employees::DbRow>& filas, NoRepetir modo,
                                   const employees::OperatorScope& scope, const Avance& avance);

}  // namespace marvek::payroll

/*
 * Resolves a typed or chosen key to its description and puts both into a confirmed-key group. One
 * routine, TraeUbicacion, serves all the LocationKind constants, which carry the table, the
 * columns, the scope member and the message texts; vacation rules have a query and a routine of
 * their own. The two Read functions only query and let exceptions through, and the Trae functions
 * turn the outcome into log lines, messages and changes to the group.
 */
#include "LocationLookup.h"

#include "Bitacora.h"
#include "MainState.h"
#include "SqlCommand.h"
#include "ui/Ui.h"

namespace marvek::employees {

const LocationKind kDepartamento{"Departamentos", "ClaveDepartamento", "DescripcionDepartamento",
                                 &OperatorScope::departamento, "Solo puede definir empleados del departamento ",
                                 "La clave de departamento "};
const LocationKind kPuesto{"Puestos", "ClavePuesto", "DescripcionPuesto", &OperatorScope::puesto,
                           "Solo puede definir empleados del puesto ", "La clave de puesto "};
const LocationKind kSucursal{"Sucursales", "ClaveSucursal", "DescripcionSucursal", &OperatorScope::sucursal,
                             "Solo puede definir empleados de la Sucursal ", "La clave de sucursal "};
const LocationKind kCentroDeCosto{"CentrosDeCosto", "ClaveCentroDeCosto", "DescripcionCentroDeCosto",
                                  &OperatorScope::centroDeCosto, "Solo puede definir empleados del Centro de Costo ",
                                  "La clave de centro de costo "};
// The null scope makes TraeUbicacion skip the restriction test, so the empty refusal text is never
// shown.
const LocationKind kPlan{"PlanAsistenciaMaestro", "ClavePlan", "DescripcionPlan", nullptr, "",
                         "La clave del Plan de Asistencia "};

std::optional<std::string> ReadDescription(MainState& state, const LocationKind& kind, int key) {
  SqlCommand query;
  // Table and column names can't be bound as parameters, so they are joined into the text from the
  // constants above; the key itself is bound.
  query << "Select " << kind.descriptionColumn << " From " << kind.table << " Where " << kind.keyColumn
        << " = :Clave";
  query.Bind("Clave", key);
  const std::vector<DbRow> rows = query.Rows(state.Session());
  if (rows.empty()) return std::nullopt;
  return ui::ValueText(rows.front().front());
}

std::optional<std::string> ReadReglaDescription(MainState& state, int claveRegla) {
  // The join gives one row per detail line, each with the same description, so the first is
  // enough. Being a left join, it still finds a rule that has no detail.
  SqlCommand query("Select RM.DescripcionRegla From ReglaVacacionalMaestro RM "
                   "Left Join ReglaVacacionalDetalle RD ON (RM.ClaveRegla = RD.ClaveRegla) "
                   "Where RM.ClaveRegla = :ClaveRegla Order By RD.Antiguedad");
  query.Bind("ClaveRegla", claveRegla);
  const std::vector<DbRow> rows = query.Rows(state.Session());
  if (rows.empty()) return std::nullopt;
  return ui::ValueText(rows.front().front());
}

// Unlike TraeUbicacion, it gives key 0 no special meaning and looks it up like any other key.
bool TraeReglaVacacional(MainState& state, int k, ConfirmedKeyGroup& group) {
  std::optional<std::string> description;
  try {
    description = ReadReglaDescription(state, k);
  } catch (const std::exception& e) {
    // The failure goes to the log without a message box; the caller sees only false.
    RegistraError("Reglas de Vacaciones", "Error al leer las Reglas de Vacaciones", e.what());
    return false;
  }
  if (!description) {
    ui::MessageInformation("La Regla de Vacaciones no ha sido registrada", "Marvek");
    return false;
  }
  group.Confirm(k, *description);
  return true;
}

bool TraeUbicacion(MainState& state, const LocationKind& kind, int key, ConfirmedKeyGroup& group,
                   const std::string& logModule) {
  // Tested before the scope, so a restricted operator can still empty the field. The result is
  // false although nothing failed, because no key was confirmed.
  if (key == 0) {
    group.Clear();
    return false;
  }
  if (kind.scope) {
    const int restriction = OperatorScope::Of(state).*kind.scope;
    // A restriction of 0 or less means no limit. With restriction 3, key 5 is refused with the 3
    // in the message and key 3 goes on. Refused keys never reach the database, so the operator
    // isn't told whether they exist.
    if (restriction > 0 && key != restriction) {
      ui::MessageInformation(kind.refusal + std::to_string(restriction), "Marvek");
      return false;
    }
  }
  std::optional<std::string> description;
  try {
    description = ReadDescription(state, kind, key);
  } catch (const std::exception& e) {
    const std::string message = std::string("Error al leer la tabla ") + kind.table;
    RegistraError(logModule, message, e.what());
    ui::MessageError(message + ": " + e.what(), "Marvek");
    return false;
  }
  if (!description) {
    group.Clear();
    ui::MessageInformation(kind.notFound + std::to_string(key) + " no ha sido registrada", "Marvek");
    return false;
  }
  group.Confirm(key, *description);
  return true;
}

}  // namespace marvek::employees

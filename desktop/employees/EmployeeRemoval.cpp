/*
 * Deletes employees together with the rows that other tables hold under their key, and writes the
 * audit entries for it. SuprimeEmpleado wraps DeleteEmployeeRows in one transaction per employee,
 * and SuprimeEmpleados drives it over a selection, using CountReg and BiometricosZK to decide who
 * needs a second question. Employees already removed therefore stay removed when a later one is
 * declined, fails or is cancelled.
 */
#include "EmployeeRemoval.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "SqlCommand.h"
#include "Text.h"
#include "ui/Ui.h"

namespace marvek::employees {
namespace {

// Table and key column of every row that hangs on the employee key (fixed names).
struct KeyedTable {
  // Both names are pasted into the SQL text, because identifiers cannot be bound as parameters, so
  // they have to stay compile-time constants.
  const char* table;
  const char* keyColumn;
};
constexpr KeyedTable kEmployeeTables[] = {
    {"Empleados", "ClaveEmpleado"},          {"Asistencia", "ClaveEmpleado"},
    {"Checadas", "ID"},                      {"Incidencias", "ClaveEmpleado"},
    {"UsuariosTerminal", "ID"},              {"HVUsuariosTerminal", "ID"},
    {"Documentos", "ClaveEmpleado"},         {"DatosPersonales", "ClaveEmpleado"},
    {"DeportesEmpleado", "ClaveEmpleado"},   {"PasatiemposEmpleado", "ClaveEmpleado"},
    {"FichaMedica", "ClaveEmpleado"},        {"Escolaridad", "ClaveEmpleado"},
    {"Habilidades", "ClaveEmpleado"},        {"IdiomaEmpleado", "ClaveEmpleado"},
    {"SoftwareEmpleado", "ClaveEmpleado"},   {"HistoriaLaboral", "ClaveEmpleado"},
};

const char* const kTitulo = "Marvek ¡Advertencia!";

// No is the preselected answer, so a hasty Enter does not delete; an answer other than Yes counts
// as a refusal.
bool AskWarning(const std::string& text) {
  return ui::AskYesNo(text, kTitulo, ui::Answer::No, ui::MessageKind::Warning) == ui::Answer::Yes;
}

}  // namespace

std::string RemovalWarning(const std::string& question) {
  return "Esta opción borrará el historial del Empleado,\r\n"
         "Registro de Asistencia, Checadas, Incidencias, Registro Biométrico, etc.\r\n"
         "Si desea conservar el historial, solo cambie\r\n"
         "el estatus a baja o baja temporal.\r\n\r\n" +
         question;
}

void DeleteEmployeeRows(soci::session& db, int clave) {
  // Opens no transaction of its own: run outside one, a failure halfway would leave part of the
  // history deleted.
  for (const KeyedTable& t : kEmployeeTables) {
    SqlCommand del;
    del << "Delete From " << t.table << " Where " << t.keyColumn << " = :ClaveEmpleado";
    del.Bind("ClaveEmpleado", clave);
    del.Execute(db);
  }
}

bool SuprimeEmpleado(MainState& state, int clave) {
  const bool ok = EnTransaccion(state.Session(), "Empleados", "Error suprimir al Empleado en la DB",
                                [&] { DeleteEmployeeRows(state.Session(), clave); });
  if (!ok) {
    ErrorBox("Error al actualizar los datos");
    return false;
  }
  // Reached after the transaction succeeded, so a rolled-back removal leaves no audit entry.
  state.RegBitacora(3, Trim(std::string("Empleado " + std::to_string(clave)).substr(0, 120)));
  return true;
}

long long CountReg(MainState& state, int clave) {
  return Leido(state, "Empleados", "Error al leer la tabla Checadas", 0LL, [&] {
    SqlCommand query("Select Count(*) as Num From Checadas Where ID = :ClaveEmpleado");
    query.Bind("ClaveEmpleado", clave);
    return query.Scalar(state.Session());
  });
}

bool BiometricosZK(MainState& state, int clave) {
  return Leido(state, "Empleados", "Error al leer la tabla UsuariosTerminal", false, [&] {
    // The parenthesis opened here is closed after the loop. And binds tighter than Or, so without
    // it a template of another user would satisfy the condition.
    SqlCommand query("Select Count(*) From UsuariosTerminal Where ID = :ID And (Trim(Coalesce(TemplateFace, '')) <> ''");
    // Adds twenty columns, Template90 to Template109, to the face template; one filled column is
    // enough.
    for (int n = 90; n <= 109; ++n) {
      const std::string column = "Template" + std::to_string(n);
      query << " Or Trim(Coalesce(" << column << ", '')) <> ''";
    }
    query << ")";
    query.Bind("ID", clave);
    return query.Scalar(state.Session()) > 0;
  });
}

int SuprimeEmpleados(MainState& state, const std::vector<BulkRemovalRow>& rows, int listSize,
                     const std::function<bool()>& cancelled) {
  if (rows.empty()) {
    ui::ShowMessage("No ha seleccionado Empleados");
    return 0;
  }
  if (!AskWarning(RemovalWarning("¿Esta seguro de suprimir " + std::to_string(rows.size()) +
                                 " registros seleccionados?")))
    return 0;
  int removed = 0;
  for (const BulkRemovalRow& row : rows) {
    // The callback is optional, hence the test for an empty function before the call. Leaving the
    // loop still reaches the summary and the audit entry below.
    if (cancelled && cancelled()) break;
    const long long punches = CountReg(state, row.clave);
    const bool biometric = BiometricosZK(state, row.clave);
    if (punches > 0 || biometric) {
      std::string text = "El Empleado: " + std::to_string(row.clave) + "\r\n";
      if (punches > 0) text += "Tiene: " + std::to_string(punches) + " registros de asistencia\r\n";
      if (biometric) text += "Tiene: registros biométricos\r\n";
      // Declining skips this employee and goes on with the next one.
      if (!AskWarning(text + "¿Esta seguro continuar?")) continue;
    }
    SetMainStatus("Suprimiendo registro de empleado: " + std::to_string(row.position) + " de " +
                  std::to_string(listSize));
    // Lets the window repaint and handle clicks during the loop, so a cancel request can be seen
    // on the next pass.
    ui::ProcessMessages();
    if (SuprimeEmpleado(state, row.clave)) ++removed;
  }
  SetMainStatus("Fin del Proceso. Se suprimieron " + std::to_string(removed) + " empleados.");
  state.RegBitacora(4, "Suprimió " + std::to_string(removed) + " empleados");
  return removed;
}

}  // namespace marvek::employees

#include "Objects.h"

#include <stdexcept>

#include "Text.h"

namespace marvek::schema {
namespace {

template <typename T>
const T& FindByName(const std::vector<T>& items, std::string_view name, const char* what) {
  for (const T& item : items)
    if (EqualsNoCase(std::string(item.name), std::string(name))) return item;
  throw std::out_of_range(std::string(what) + " desconocido: " + std::string(name));
}

}  // namespace

const std::vector<GeneratorDef>& Generators() {
  static const std::vector<GeneratorDef> generators = {
      {"NumChecada", "Checadas", "NumChecada"},
      {"NumEvento", "Bitacora", "NumEvento"},
      {"NumChecadaComedor", "ChecadasComedor", "NumChecadaComedor"},
      {"NumRegFotoHuella", "RegFotoHuella", "NumReg"},
      {"NumIncidencia", "Incidencias", "NumIncidencia"},
      {"ID_Periodo", "Periodos", "ID"},
      {"NumAsistencia", "Asistencia", "NumAsistencia"},
      {"NumFoto", "Fotos", "NumFoto"},
      {"ClaveConsulta", "Consultas", "ClaveConsulta"},
      // The push manager numbers its queued users from it, so runs never collide on the key.
      {"TareaADMS", "UsersADMSPropagar", "Tarea"},
      // Punch downloads number their runs and their reads from these, so two desktops never share one.
      {"NumProgramaDia", "ProgramaDia", "ID_ProgramaDia"},
      {"NumProceso", "Procesos", "ID_Proceso"},
      // The access windows number the tasks they queue for terminals, so two operators never share one.
      {"NumTareasADMS", "TareasADMS", "ID"},
      // Terminal operation logs and punch-file runs, stored from several desktops at once.
      {"NumLog", "Logs", "NumLog"},
      {"NumKVProceso", "KVProcesos", "ID_Proceso"},
  };
  return generators;
}

const std::vector<IndexDef>& Indexes() {
  static const std::vector<IndexDef> indexes = {
      {"ID_IncidenciasClaveEmpleado", "Incidencias", {"ClaveEmpleado"}},
      {"ID_IncidenciasClaveIncidencia", "Incidencias", {"ClaveIncidencia"}},
      {"ID_IncidenciasFechaIncidencia", "Incidencias", {"FechaIncidencia"}},
      {"ID_ClaveCalendarioDetalle", "CalendarioDetalle", {"ClaveCalendario"}},
      {"ID_ReglaVacacionalDetalle", "ReglaVacacionalDetalle", {"ClaveRegla", "Antiguedad"}},
      {"ID_Asistencia", "Asistencia", {"ClaveEmpleado", "Fecha"}},
      {"ID_Referencia", "Empleados", {"Referencia"}},
      {"ID_Nombre", "Empleados", {"Nombre", "ApellidoPaterno", "ApellidoMaterno"}},
      {"ID_Fecha", "Festivos", {"Fecha"}},
      // Every registered punch first asks whether the employee already has one
      // that minute; without this index that look-up reads the whole table.
      {"ID_ChecadasEmpleadoFecha", "Checadas", {"ID", "Fecha"}},
      // Re-processing copies, reads and deletes an employee's period here, once per employee of a run.
      {"ID_ChecadasRepEmpleadoFecha", "ChecadasRep", {"ID", "Fecha"}},
  };
  return indexes;
}

const GeneratorDef& Generator(std::string_view name) { return FindByName(Generators(), name, "generador"); }
const IndexDef& Index(std::string_view name) { return FindByName(Indexes(), name, "índice"); }

std::string CreateRoleDdl() { return std::string("CREATE ROLE ") + kSuiteRole; }

std::string CreateGeneratorDdl(std::string_view generator) { return "CREATE GENERATOR " + std::string(generator); }

std::string GrantGeneratorDdl(std::string_view generator) {
  return "GRANT USAGE ON GENERATOR " + std::string(generator) + " TO ROLE " + kSuiteRole;
}

std::string CreateIndexDdl(const IndexDef& index) {
  std::string ddl = "CREATE INDEX " + std::string(index.name) + " ON " + std::string(index.table) + " (";
  for (size_t i = 0; i < index.columns.size(); ++i) ddl += (i ? ", " : "") + std::string(index.columns[i]);
  return ddl + ")";
}

}  // namespace marvek::schema

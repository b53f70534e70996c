/*
 * Rebuilds one employee's attendance by taking the stored punches out and registering them again
 * through the engine. The punches are saved to a text file and to ChecadasRep, then attendance and
 * punches are deleted, and the copies are fed back in time order. The database steps commit
 * separately, so a failure stops the chain but leaves earlier steps done. The order therefore
 * matters: nothing is deleted from Asistencia or Checadas until both copies exist.
 */
#include "ReprocesoPasos.h"

#include <soci/soci.h>

#include <filesystem>
#include <fstream>

#include "Bitacora.h"
#include "CalculaAsistencia.h"
#include "Clock.h"
#include "Fallos.h"
#include "ModuleWindow.h"
#include "Text.h"

namespace marvek {
namespace {

// Used for the text file and for both sides of the copy into ChecadasRep, which keeps source and
// target columns aligned. Foto is added only in the table copy.
constexpr const char* kColumnas =
    "NumChecada, ID, Status, Fecha, TipoChecada, Verificacion, WorkCode, ID_Programa, ID_ProgramaDia, ID_Proceso, "
    "Envios, FechaEnvio, TipoEnvio, Estacion, Serial, Modelo, IP";
// Bound values carry whole seconds: from after 00:00:01.000 of the first date to before the midnight
// after the last, which is the range to the millisecond.
constexpr const char* kEnRango = " Where ID = :ClaveEmpleado and Fecha > :FechaINI and Fecha < :FechaFIN";

// For 3 to 5 March it holds 3 March 00:00:01 and 6 March 00:00:00, both excluded by the
// comparisons. Keep it in a named variable: soci binds its fields by reference.
struct Limites {
  std::tm ini, fin;
  explicit Limites(const RangoReproceso& r)
      : ini(r.ini.DatePart().AddSeconds(1).ToTm()), fin(r.fin.DatePart().AddDays(1).ToTm()) {}
};

// A null gives empty text, so its field stays in the line and later columns do not shift.
std::string TextoDeColumna(const soci::row& r, std::size_t i) {
  if (r.get_indicator(i) == soci::i_null) return {};
  switch (r.get_properties(i).get_data_type()) {
    case soci::dt_date:
      return DateAt(r, i).Format("dd/MM/yyyy HH:mm:ss");
    case soci::dt_string:
      return TextAt(r, i);
    case soci::dt_double:
      return std::to_string(r.get<double>(i));
    default:
      return std::to_string(IntAt(r, i));
  }
}

// Runs a step in its own transaction; a failure is rolled back and logged.
bool Paso(soci::session& db, const std::function<void()>& work) {
  return EnTransaccion(db, "Reproceso", "Error UpdateReproceso: ", work);
}

}  // namespace

// 3 to 5 March becomes 3 March 00:00:01.001 to 5 March 23:59:59.999. Ending before midnight
// matters: Limites takes the date of fin and adds a day, so an end at midnight would reach one day
// too far.
RangoReproceso RangoReproceso::De(const DateTime& desde, const DateTime& hasta) {
  return {desde.DatePart().AddMs(1001), hasta.DatePart().AddDays(1).AddMs(-1)};
}

ReprocesoEmpleado::ReprocesoEmpleado(soci::session& db, CalculaAsistencia& engine, std::string carpeta)
    : db_(db), engine_(engine), carpeta_(std::move(carpeta)) {}

// Each step runs only if the one before returned true, so a failed copy prevents the deletions.
bool ReprocesoEmpleado::Ejecuta(int clave, const RangoReproceso& rango, bool modificados) {
  return GuardaArchivo(clave, rango) && UpdateReproceso(clave, rango) && DeleteAsistencia(clave, rango, modificados) &&
         DeleteChecadas(clave, rango) && ReprocesaPeriodo(clave, rango);
}

// The folder is joined to the name as it comes, so it must end with a separator.
bool ReprocesoEmpleado::GuardaArchivo(int clave, const RangoReproceso& rango) {
  // The key is in the name: without it two employees saved in the same millisecond of a minute
  // would share one name, and the second would be skipped without a word.
  const std::string path =
      carpeta_ + "Rep-" + Now().Format("yyyyMMddHHnnzzz") + "-" + std::to_string(clave) + ".txt";
  // An existing file is never overwritten; the employee is left untouched instead.
  if (std::filesystem::exists(path)) return false;
  std::string contenido;
  try {
    db_.commit();
    Limites l(rango);
    soci::rowset<soci::row> rs = (db_.prepare << std::string("Select ") + kColumnas + " From Checadas" + kEnRango +
                                                     " Order By Fecha",
                                  soci::use(clave, "ClaveEmpleado"), soci::use(l.ini, "FechaINI"),
                                  soci::use(l.fin, "FechaFIN"));
    for (const soci::row& r : rs) {
      for (std::size_t i = 0; i < r.size(); ++i) {
        if (i > 0) contenido += '\t';
        contenido += TextoDeColumna(r, i);
      }
      contenido += "\r\n";
    }
    // With no punches in the range no file is made, and Ejecuta stops before deleting, so the
    // stored attendance stays as it is.
    if (contenido.empty()) return false;
    // Binary mode keeps the line ends as written; text mode on Windows would turn \r\n into
    // \r\r\n.
    std::ofstream out(path, std::ios::binary);
    out << Utf8ToCp1252(contenido);
    // Buffered output can fail as late as the flush, and a file that did not open fails here too.
    // The throw ends in the catch below, which returns false and so blocks the deletions.
    if (!out.flush()) throw std::runtime_error("no se pudo escribir " + path);
    return true;
  } catch (const std::exception& e) {
    RegistraError("Reproceso Empleados", "Error al leer la tabla", e.what());
    return false;
  }
}

// Old copies of the range go first, so a repeated run does not leave punches twice. Both
// statements share a transaction: if the insert fails, the old copies return.
bool ReprocesoEmpleado::UpdateReproceso(int clave, const RangoReproceso& rango) {
  Limites l(rango);
  return Paso(db_, [&] {
    db_ << std::string("Delete From ChecadasRep") + kEnRango, soci::use(clave, "ClaveEmpleado"),
        soci::use(l.ini, "FechaINI"), soci::use(l.fin, "FechaFIN");
    db_ << std::string("Insert Into ChecadasRep (") + kColumnas + ", Foto) Select " + kColumnas +
               ", Foto From Checadas" + kEnRango,
        soci::use(clave, "ClaveEmpleado"), soci::use(l.ini, "FechaINI"), soci::use(l.fin, "FechaFIN");
  });
}

bool ReprocesoEmpleado::DeleteAsistencia(int clave, const RangoReproceso& rango, bool modificados) {
  // Attendance and incidences are matched by whole date, both ends included, while punches are
  // matched by time through Limites.
  std::tm desde = rango.ini.DatePart().ToTm(), hasta = rango.fin.DatePart().ToTm();
  Limites l(rango);
  return Paso(db_, [&] {
    // Only incidences with key 100 are removed; those with other keys in the range stay.
    db_ << "Delete From Incidencias Where ClaveEmpleado = :ClaveEmpleado and ClaveIncidencia = 100 and "
           "Cast(FechaIncidencia as Date) Between :Desde and :Hasta",
        soci::use(clave, "ClaveEmpleado"), soci::use(desde, "Desde"), soci::use(hasta, "Hasta");
    // Coalesce makes a null Modificado count as not adjusted, so such rows are deleted as well.
    db_ << std::string("Delete From Asistencia Where ClaveEmpleado = :ClaveEmpleado and Cast(Fecha as Date) Between "
                       ":Desde and :Hasta") +
               (modificados ? "" : " and Coalesce(Modificado, 0) = 0"),
        soci::use(clave, "ClaveEmpleado"), soci::use(desde, "Desde"), soci::use(hasta, "Hasta");
    // The adjusted days keep their planned times and lose their punches, which the feeding puts back.
    const char* slots[][2] = {{"StatusEntrada", "RegistroEntrada"},
                              {"StatusEntradaComida", "RegistroEntradaComida"},
                              {"StatusSalidaComida", "RegistroSalidaComida"},
                              {"StatusSalida", "RegistroSalida"}};
    // Rows are chosen by punch time, not by their own date. For a range starting 3 March, a row of
    // 2 March whose exit was punched on the 3rd at 02:00 has that exit reset, because that punch
    // is fed again.
    for (const auto& s : slots) {
      db_ << std::string("Update Asistencia Set ") + s[0] + " = 'N' Where ClaveEmpleado = :ClaveEmpleado and " + s[0] +
                 " = 'S' and " + s[1] + " > :FechaINI and " + s[1] + " < :FechaFIN",
          soci::use(clave, "ClaveEmpleado"), soci::use(l.ini, "FechaINI"), soci::use(l.fin, "FechaFIN");
    }
  });
}

// Uses the same bounds as the copy. The punches must be gone before the feeding, as the engine
// answers YaGuardada for one it already has.
bool ReprocesoEmpleado::DeleteChecadas(int clave, const RangoReproceso& rango) {
  Limites l(rango);
  return Paso(db_, [&] {
    db_ << std::string("Delete From Checadas") + kEnRango, soci::use(clave, "ClaveEmpleado"),
        soci::use(l.ini, "FechaINI"), soci::use(l.fin, "FechaFIN");
  });
}

bool ReprocesoEmpleado::ReprocesaPeriodo(int clave, const RangoReproceso& rango) {
  struct Copia {
    DateTime fecha;
    TRecordTerminal terminal;
  };
  // All copies are read into memory first, so the reading is over before the engine starts
  // writing.
  std::vector<Copia> copias;
  try {
    db_.commit();
    Limites l(rango);
    soci::rowset<soci::row> rs =
        (db_.prepare << std::string("Select Fecha, Verificacion, WorkCode, Serial, Modelo, IP, Estacion, ID_Programa, "
                                    "ID_ProgramaDia, ID_Proceso From ChecadasRep") +
                            kEnRango + " Order By Fecha",
         soci::use(clave, "ClaveEmpleado"), soci::use(l.ini, "FechaINI"), soci::use(l.fin, "FechaFIN"));
    for (const soci::row& r : rs) {
      // Fields are taken by position, so the indexes must follow the Select above.
      Copia c{DateAt(r, 0), {}};
      c.terminal.Verificacion = IntAt(r, 1);
      c.terminal.WorkCode = IntAt(r, 2);
      c.terminal.Serial = TextAt(r, 3);
      c.terminal.Modelo = TextAt(r, 4);
      c.terminal.IP = TextAt(r, 5);
      c.terminal.Estacion = IntAt(r, 6);
      c.terminal.ID_Programa = IntAt(r, 7);
      c.terminal.ID_ProgramaDia = IntAt(r, 8);
      c.terminal.ID_Proceso = IntAt(r, 9);
      copias.push_back(std::move(c));
    }
    db_.commit();
  } catch (const std::exception& e) {
    RegistraError("Reproceso Empleados", "Error al leer la tabla", e.what());
    return false;
  }
  const int n = static_cast<int>(copias.size());
  try {
    // Groups the punches of this employee into one load, which Confirma closes after the last of
    // them.
    CargaDeChecadas carga(engine_);
    // The copies come ordered by Fecha, so the engine receives them in the order they were
    // punched.
    for (int i = 0; i < n; ++i) {
      const Copia& c = copias[i];
      if (OnChecada) OnChecada(i + 1, n, c.fecha);
      // A failed registration is logged by the engine; the run goes on with the next punch.
      if (engine_.RegistraChecadaNueva(clave, c.terminal, c.fecha, origen::kManual) == ResultadoRegistro::YaGuardada)
        Mensajes.push_back("Ya existe un registro igual, Clave Empleado: " + std::to_string(clave) +
                           " Fecha: " + c.fecha.Format("dd/MM/yyyy HH:mm:ss"));
    }
    // A failed confirmation arrives as FalloConfirmacion, after the earlier deletions have already
    // been committed.
    carga.Confirma();
  } catch (const FalloConfirmacion&) {
    // Logged by the engine; the copies stay in ChecadasRep for another run.
    Mensajes.push_back("No se pudieron guardar las checadas reprocesadas, Clave Empleado: " + std::to_string(clave) +
                       ", consulte la bitácora");
    return false;
  }
  return true;
}

}  // namespace marvek

/*
 * Reads and writes the rows of Terminales through SOCI, by serial for terminals found on the
 * network and by station number for the registry form. Record joins the look-up by serial to an
 * update or an insert. Look-ups answer an empty optional when the read fails, so a caller can tell
 * a failure from a plain no. A transaction that is left by an exception before its commit is
 * rolled back by its destructor.
 */
#include "TerminalRegistry.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "StoredKey.h"

namespace marvek::discovery {

// The column name becomes part of the SQL text and also names the parameter: "Serial" gives Where
// Serial = :Serial. It must therefore be a fixed name from the code, while the key travels as a
// bound value.
template <class Key>
std::optional<bool> TerminalRegistry::Exists(const char* column, const Key& key) {
  try {
    int count = 0;
    soci::transaction tr(db_);
    db_ << std::string("Select Count(*) as Existe From Terminales Where ") + column + " = :" + column,
        soci::use(key, column), soci::into(count);
    tr.commit();
    return count > 0;
  } catch (const std::exception& e) {
    RegistraError(module_, "Error al leer la tabla Terminales", e.what());
    return std::nullopt;
  }
}

std::optional<bool> TerminalRegistry::ExisteSerial(const std::string& serial) { return Exists("Serial", serial); }

std::optional<std::pair<int, std::string>> TerminalRegistry::EstacionDeSerial(const std::string& serial) {
  try {
    int estacion = 0;
    std::string ip;
    soci::indicator ipNull = soci::i_ok;
    soci::transaction tr(db_);
    // Several rows may hold the same serial; the one with the lowest station number is answered.
    // The indicator lets a null IP through, which SOCI would otherwise report as an exception, and
    // it is answered as empty text.
    soci::statement st = (db_.prepare << "Select first 1 Estacion, IP From Terminales Where Serial = :Serial "
                                         "Order By Estacion",
                          soci::use(serial, "Serial"), soci::into(estacion), soci::into(ip, ipNull));
    const bool found = st.execute(true);
    tr.commit();
    if (!found) return std::nullopt;
    return std::pair(estacion, ipNull == soci::i_ok ? ip : std::string());
  } catch (const std::exception& e) {
    RegistraError(module_, "Error al leer la tabla Terminales", e.what());
    return std::nullopt;
  }
}

// An empty table gives 1, a highest station of 7 gives 8. The number is a proposal and reserves
// nothing.
std::optional<int> TerminalRegistry::MaxEstacion() {
  try {
    int next = 0;
    soci::transaction tr(db_);
    db_ << "Select cast(COALESCE(Max(Estacion),0) + 1 as integer) as Estacion From Terminales", soci::into(next);
    tr.commit();
    return next;
  } catch (const std::exception& e) {
    RegistraError(module_, "Error al leer la tabla Terminales", e.what());
    return std::nullopt;
  }
}

bool TerminalRegistry::InsertEstacion(const FoundTerminal& t) {
  try {
    soci::transaction tr(db_);
    int estacion = 0;
    // Worked out again inside the inserting transaction, rather than taken from an earlier
    // MaxEstacion whose answer may be out of date.
    db_ << "Select cast(COALESCE(Max(Estacion),0) + 1 as integer) From Terminales", soci::into(estacion);
    const std::string descripcion = "Estación " + std::to_string(estacion);
    const std::string password = t.password.empty() ? "0" : StoredKeyText(t.password);
    int port = t.port;
    db_ << "Insert Into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, Password) Values (:Estacion, "
           ":Descripcion, :IP, :Port, :Modelo, :Serial, :Password)",
        soci::use(estacion, "Estacion"), soci::use(descripcion, "Descripcion"), soci::use(t.ip, "IP"),
        soci::use(port, "Port"), soci::use(t.modelo, "Modelo"), soci::use(t.serial, "Serial"),
        soci::use(password, "Password");
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    RegistraError(module_, "Error al actualizar la Estación en la DB", e.what());
    return false;
  }
}

// Matches by serial, so rows sharing the serial all change. Station, description and port stay as
// they are, and true means that the statement ran, even if it matched no row.
bool TerminalRegistry::UpdateEstacion(const FoundTerminal& t) {
  try {
    soci::transaction tr(db_);
    // Without a typed key the Password column is left out of the statement, which keeps the stored
    // key.
    if (t.password.empty()) {
      db_ << "Update Terminales Set IP = :IP, Modelo = :Modelo Where Serial = :Serial", soci::use(t.ip, "IP"),
          soci::use(t.modelo, "Modelo"), soci::use(t.serial, "Serial");
    } else {
      const std::string password = StoredKeyText(t.password);
      db_ << "Update Terminales Set IP = :IP, Modelo = :Modelo, Password = :PasswordFB Where Serial = :Serial",
          soci::use(t.ip, "IP"), soci::use(t.modelo, "Modelo"), soci::use(password, "PasswordFB"),
          soci::use(t.serial, "Serial");
    }
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    RegistraError(module_, "Error al modificar la Estación en la DB", e.what());
    return false;
  }
}

RegistryWrite TerminalRegistry::Record(const FoundTerminal& terminal) {
  const std::optional<bool> exists = ExisteSerial(terminal.serial);
  // A failed look-up must not count as "not there", or a terminal already registered would be
  // inserted a second time.
  if (!exists) return RegistryWrite::Failed;
  if (*exists) return UpdateEstacion(terminal) ? RegistryWrite::Updated : RegistryWrite::Failed;
  return InsertEstacion(terminal) ? RegistryWrite::Inserted : RegistryWrite::Failed;
}

// Answers true as well when no row has that station; a caller that cares asks ExisteEstacion
// first.
bool TerminalRegistry::DeleteEstacion(int estacion) {
  try {
    soci::transaction tr(db_);
    db_ << "Delete From Terminales Where Estacion = :Estacion", soci::use(estacion, "Estacion");
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    RegistraError(module_, "Error al suprimir la Estación en la DB", e.what());
    return false;
  }
}

// Has no handler of its own: a database exception reaches the caller, while an empty optional
// means that the station does not exist.
std::optional<StationRow> TerminalRegistry::TraeEstacion(int estacion) {
  StationRow row;
  // One indicator per column, so that a null in the row does not make SOCI throw.
  soci::indicator i[6] = {};
  soci::transaction tr(db_);
  soci::statement st = (db_.prepare << "Select Descripcion, IP, Port, Modelo, Serial, Password From Terminales "
                                       "Where Estacion = :Estacion",
                        soci::use(estacion, "Estacion"), soci::into(row.descripcion, i[0]), soci::into(row.ip, i[1]),
                        soci::into(row.port, i[2]), soci::into(row.modelo, i[3]), soci::into(row.serial, i[4]),
                        soci::into(row.password, i[5]));
  const bool found = st.execute(true);
  tr.commit();
  if (!found) return std::nullopt;
  row.estacion = estacion;
  // A key this installation cannot read shows empty rather than as cipher text.
  row.password = PlainKeyText(row.password).value_or("");
  return row;
}

std::optional<bool> TerminalRegistry::ExisteEstacion(int estacion) { return Exists("Estacion", estacion); }

bool TerminalRegistry::SaveStation(const StationRow& row, bool exists) {
  try {
    soci::transaction tr(db_);
    int estacion = row.estacion, port = row.port;
    const std::string password = StoredKeyText(row.password);
    // Both statements use the same seven parameter names, so one list of bindings serves either,
    // although Estacion stands last in the update and first in the insert. Unlike UpdateEstacion,
    // this one writes the password column even when the field is empty.
    db_ << (exists ? "Update Terminales Set Descripcion = :Descripcion, IP = :IP, Port = :Port, Modelo = :Modelo, "
                     "Serial = :Serial, Password = :Password Where Estacion = :Estacion"
                   : "Insert Into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, Password) Values "
                     "(:Estacion, :Descripcion, :IP, :Port, :Modelo, :Serial, :Password)"),
        soci::use(estacion, "Estacion"), soci::use(row.descripcion, "Descripcion"), soci::use(row.ip, "IP"),
        soci::use(port, "Port"), soci::use(row.modelo, "Modelo"), soci::use(row.serial, "Serial"),
        soci::use(password, "Password");
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    RegistraError(module_, exists ? "Error al modificar la Estación en la DB" : "Error al actualizar la Estación en la DB",
                  e.what());
    return false;
  }
}

}  // namespace marvek::discovery

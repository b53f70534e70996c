#include "TerminalUserRows.h"

#include "Bitacora.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "SqlCommand.h"

namespace marvek::employees {
namespace {

bool Existe(MainState& state, const char* table, int clave, const char* message) {
  // A failed test answers false, so that an insert is attempted (and fails on the key when the row exists).
  return Leido(state, "Enroll", message, false, [&] {
    SqlCommand query;
    query << "Select Count(*) From " << table << " Where ID = :ID";
    query.Bind("ID", clave);
    return query.Scalar(state.Session()) > 0;
  });
}

bool InsertUsuario(MainState& state, int clave, const std::string& nombre, int claveDepartamento) {
  return EnTransaccion(state.Session(), "Enroll", "Error al actualizar el Usuario de la Terminal en la DB", [&] {
    SqlCommand insert(
        "Insert Into UsuariosTerminal(ID, Nombre, Password, ClaveRol, ClaveDepartamento, RFID, FotoActiva) "
        "Values(:ID, :Nombre, '', 0, :ClaveDepartamento, '', 1)");
    insert.Bind("ID", clave).Bind("Nombre", nombre).Bind("ClaveDepartamento", claveDepartamento);
    insert.Execute(state.Session());
  });
}

bool InsertUsuarioHV(MainState& state, int clave, const std::string& nombre) {
  return EnTransaccion(state.Session(), "Enroll", "Error al actualizar el Usuario de la Terminal HV en la DB", [&] {
    SqlCommand insert(
        "Insert Into HVUsuariosTerminal(ID, IDMask, Nombre, Password, Card, FechaINI, FechaFIN) "
        "Values(:ID, :IDMask, :Nombre, '', :Card, TIMESTAMP '2018-01-01 00:00:00.0010', "
        "TIMESTAMP '2037-12-31 23:59:59.9990')");
    const std::string decimal = std::to_string(clave);
    insert.Bind("ID", clave).Bind("IDMask", decimal).Bind("Nombre", nombre).Bind("Card", decimal);
    insert.Execute(state.Session());
  });
}

bool UpdateUsuarioHV(MainState& state, int clave, const std::string& nombre) {
  return EnTransaccion(state.Session(), "Enroll", "Error al actualizar el Usuario de la Terminal HV en la DB", [&] {
    SqlCommand update("Update HVUsuariosTerminal Set Nombre = :Nombre Where ID = :ID");
    update.Bind("Nombre", nombre).Bind("ID", clave);
    update.Execute(state.Session());
  });
}

}  // namespace

TerminalUserRowsResult AseguraUsuariosTerminal(MainState& state, int clave, const std::string& nombre,
                                               int claveDepartamento, bool renameHikvision) {
  TerminalUserRowsResult r;
  if (!Existe(state, "HVUsuariosTerminal", clave, "Error al leer la tabla HVUsuariosTerminal"))
    r.hikvision = InsertUsuarioHV(state, clave, nombre);
  else if (renameHikvision)
    r.hikvision = UpdateUsuarioHV(state, clave, nombre);
  if (!r.hikvision)
    EscribeBitacora(BitacoraEvento({"Empleados", "Error al inicializar al empleado en la tabla de HVUsuariosTerminal"}));
  if (!Existe(state, "UsuariosTerminal", clave, "Error al leer la tabla UsuariosTerminal")) {
    r.zkteco = InsertUsuario(state, clave, nombre, claveDepartamento);
    if (!r.zkteco)
      EscribeBitacora(BitacoraEvento({"Empleados", "Error al inicializar al empleado en la tabla de UsuariosTerminal"}));
  }
  return r;
}

std::string TerminalUserRowsFailure(const TerminalUserRowsResult& r) {
  std::string text;
  if (!r.hikvision) text += "Error al inicializar al empleado en la tabla de HVUsuariosTerminal\r\n";
  if (!r.zkteco) text += "Error al inicializar al empleado en la tabla de UsuariosTerminal\r\n";
  return text;
}

}  // namespace marvek::employees

/*
 * Runs an import described by an Importador, row by row, and gathers the counts and refusals for
 * the operator. ImportaRegistros wraps each row in a FilaLeida, asks for its key, turns away
 * repeated or refused ones, tests which tables already hold the key, and only then calls the
 * writer inside a transaction. The text paso travels with the writer and is set by EjecutaPaso
 * before a statement runs, so a failure is logged under the statement that caused it.
 */
#include "ImportaRegistros.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "Settings.h"
#include "Text.h"

namespace marvek::payroll {
namespace {

constexpr std::size_t kAvisosMostrados = 10;

bool Existe(soci::session& db, const Existencia& e, int clave) {
  int cuenta = 0;
  soci::transaction tr(db);
  db << "Select Count(*) as Existe From " + std::string(e.tabla) + " Where " + e.columna + " = :Clave",
      soci::use(clave, "Clave"), soci::into(cuenta);
  tr.commit();
  return cuenta > 0;
}

}  // namespace

std::string ResultadoImportacion::Resumen() const {
  return "Fin del Proceso: " + std::to_string(importados) + " importados, " + std::to_string(rechazados) +
         " rechazados";
}

std::string ResultadoImportacion::Detalle() const {
  std::string text = Resumen();
  for (std::size_t i = 0; i < avisos.size() && i < kAvisosMostrados; ++i) text += "\n" + avisos[i];
  // With 13 refusals the first 10 are listed, then "... y 3 más".
  if (avisos.size() > kAvisosMostrados) text += "\n... y " + std::to_string(avisos.size() - kAvisosMostrados) + " más";
  return text;
}

// Keeps a reference to the row, not a copy, so the row must outlive this object.
FilaLeida::FilaLeida(const TablaLeida& t, const employees::DbRow& row) : row_(row) {
  for (std::size_t i = 0; i < t.columnas.size(); ++i) indices_[ToUpperAscii(Trim(t.columnas[i]))] = i;
}

bool FilaLeida::Tiene(const char* columna) const { return indices_.count(ToUpperAscii(columna)) > 0; }

ui::Value FilaLeida::Valor(const char* columna) const {
  const auto it = indices_.find(ToUpperAscii(columna));
  return it == indices_.end() || it->second >= row_.size() ? ui::Value() : row_[it->second];
}

std::string FilaLeida::Texto(const char* columna) const {
  std::string text = ui::ValueText(Valor(columna));
  // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Cuts decoded characters, not bytes: the first 3 of "Peña" are "Peñ", where 3 bytes would split
// the ñ.
std::string FilaLeida::Primeros(const char* columna, std::size_t n) const {
  return EncodeUtf8(DecodeUtf8(Texto(columna)).substr(0, n));
}

int FilaLeida::Entero(const char* columna) const { return ToIntDef(Trim(Texto(columna)), 0); }

void EjecutaPaso(soci::session& db, const employees::SqlCommand& command, std::string& paso, const std::string& nombre) {
  paso = nombre;
  command.Execute(db);
}

void EscribeUsuarioTerminal(soci::session& db, int id, const std::string& nombre, int departamento, bool existe,
                            std::string& paso) {
  // An update also sets ClaveRol back to 0 and FotoActiva to 1.
  employees::SqlCommand ut(existe ? "Update UsuariosTerminal Set Nombre=:Nombre, ClaveRol=0, "
                                    "ClaveDepartamento=:ClaveDepartamento, FotoActiva=1 Where ID=:ID "
                                  : "Insert Into UsuariosTerminal (ID, Nombre, Password, ClaveRol, ClaveDepartamento, "
                                    "RFID, FotoActiva) Values (:ID, :Nombre, '', 0, :ClaveDepartamento, '', 1) ");
  ut.Bind("Nombre", nombre).Bind("ClaveDepartamento", departamento).Bind("ID", id);
  EjecutaPaso(db, ut, paso, existe ? "Error al actualizar en UsuariosTerminal" : "Error al insertar en UsuariosTerminal");
}

ResultadoImportacion ImportaRegistros(soci::session& db, const TablaLeida& t, const Importador& imp,
                                      const Avance& avance) {
  ResultadoImportacion r;
  std::map<int, std::string> tomadas;  // key -> the outside key that gave it
  const int n = static_cast<int>(t.filas.size());
  for (int i = 0; i < n; ++i) {
    if (avance) avance(i + 1, n);
    const FilaLeida fila(t, t.filas[i]);
    const std::optional<int> clave = imp.claveDe(fila);
    if (!clave) continue;
    const std::string origen = fila.Texto(imp.clave);
    const auto refuse = [&](const std::string& porque) {
      ++r.rechazados;
      r.avisos.push_back(std::string(imp.clave) + " " + origen + ": " + porque);
    };
    if (const auto tomada = tomadas.find(*clave); tomada != tomadas.end()) {
      refuse("da la clave " + std::to_string(*clave) + ", ya tomada de " + tomada->second);
      continue;
    }
    if (imp.rechazo)
      if (const auto porque = imp.rechazo(fila)) {
        refuse(*porque);
        continue;
      }
    std::vector<bool> existe;
    try {
      for (const Existencia& e : imp.existencias) existe.push_back(Existe(db, e, *clave));
    } catch (const std::exception& e) {
      // existe holds one answer per test that succeeded, so its size is the index of the one that
      // threw: one answer means the second test failed.
      const Existencia& fallo = imp.existencias.at(existe.size());
      RegistraError(fallo.modulo, fallo.mensaje, e.what());
      refuse(std::string("no se pudo saber si existe en ") + fallo.tabla);
      continue;
    }
    std::string paso;
    try {
      soci::transaction tr(db);
      imp.escribe(db, fila, *clave, existe, paso);
      tr.commit();
    } catch (const std::exception& e) {
      // Leaving the try block has rolled this record back, while records committed earlier stay.
      // The row counts neither as imported nor as refused.
      RegistraError(paso, "", e.what());
      r.error = e.what();
      return r;
    }
    // Recorded only after the commit, so a row refused above does not use up its key and a later
    // row may still take it.
    tomadas[*clave] = origen;
    ++r.importados;
  }
  return r;
}

}  // namespace marvek::payroll

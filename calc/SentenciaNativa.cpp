#include "SentenciaNativa.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <stdexcept>

namespace marvek {
namespace {

soci::firebird_session_backend& Conexion(soci::session& sql) {
  if (sql.get_backend_name() != "firebird") throw std::logic_error("la sesión no es de Firebird");
  return *static_cast<soci::firebird_session_backend*>(sql.get_backend());
}

// The session's open transaction, begun as the session begins its own when none is.
isc_tr_handle* Transaccion(soci::session& sql) { return Conexion(sql).current_transaction(); }

// The database's messages, one a line, as the session library gives them.
[[noreturn]] void LanzaError(const ISC_STATUS* status) {
  std::string mensaje;
  char linea[512];
  const ISC_STATUS* p = status;
  while (fb_interpret(linea, sizeof linea, &p) > 0) {
    if (!mensaje.empty()) mensaje += '\n';
    mensaje += linea;
  }
  throw soci::firebird_soci_error(mensaje, status);
}

XSQLDA* Descripcion(std::vector<char>& memoria) { return reinterpret_cast<XSQLDA*>(memoria.data()); }

std::vector<char> MemoriaPara(short n) {
  std::vector<char> memoria(XSQLDA_LENGTH(n < 1 ? 1 : n));
  XSQLDA* d = reinterpret_cast<XSQLDA*>(memoria.data());
  d->version = SQLDA_VERSION1;
  d->sqln = n < 1 ? 1 : n;
  return memoria;
}

}  // namespace

SentenciaNativa::SentenciaNativa(soci::session& sql, const std::string& texto) : sql_(sql) {
  auto& fb = Conexion(sql);
  ISC_STATUS_ARRAY status;
  if (isc_dsql_allocate_statement(status, &fb.dbhp_, &stmt_)) LanzaError(status);
  try {
    if (isc_dsql_prepare(status, Transaccion(sql), &stmt_, 0, texto.c_str(), SQL_DIALECT_V6, nullptr))
      LanzaError(status);
    descripcion_ = MemoriaPara(1);
    if (isc_dsql_describe_bind(status, &stmt_, SQL_DIALECT_V6, Descripcion(descripcion_))) LanzaError(status);
    const short n = Descripcion(descripcion_)->sqld;
    if (n > Descripcion(descripcion_)->sqln) {
      descripcion_ = MemoriaPara(n);
      if (isc_dsql_describe_bind(status, &stmt_, SQL_DIALECT_V6, Descripcion(descripcion_))) LanzaError(status);
    }
  } catch (...) {
    isc_dsql_free_statement(status, &stmt_, DSQL_drop);
    throw;
  }
}

SentenciaNativa::~SentenciaNativa() {
  ISC_STATUS_ARRAY status;
  if (stmt_ != 0) isc_dsql_free_statement(status, &stmt_, DSQL_drop);
}

void SentenciaNativa::Ejecuta(const std::vector<ValorNativo>& valores) {
  XSQLDA* d = Descripcion(descripcion_);
  if (static_cast<std::size_t>(d->sqld) != valores.size())
    throw std::logic_error("la sentencia espera " + std::to_string(d->sqld) + " valores");
  // The storage the parameters point to while the statement runs.
  std::vector<ISC_INT64> enteros(valores.size());
  std::vector<ISC_TIMESTAMP> fechas(valores.size());
  std::vector<std::tm> tms(valores.size());
  short sinNulo = 0;
  for (std::size_t i = 0; i < valores.size(); ++i) {
    XSQLVAR& v = d->sqlvar[i];
    const ValorNativo& valor = valores[i];
    v.sqlind = &sinNulo;
    v.sqlscale = 0;
    switch (valor.dato) {
      case Dato::Int:
      case Dato::Long:
        enteros[i] = valor.entero;
        v.sqltype = SQL_INT64 + 1;
        v.sqllen = sizeof(ISC_INT64);
        v.sqldata = reinterpret_cast<ISC_SCHAR*>(&enteros[i]);
        break;
      case Dato::Fecha:
        tms[i] = valor.fecha;
        isc_encode_timestamp(&tms[i], &fechas[i]);
        v.sqltype = SQL_TIMESTAMP + 1;
        v.sqllen = sizeof(ISC_TIMESTAMP);
        v.sqldata = reinterpret_cast<ISC_SCHAR*>(&fechas[i]);
        break;
      case Dato::Texto:
        if (valor.texto.size() > 32765) throw std::length_error("un texto de la sentencia es demasiado largo");
        v.sqltype = SQL_TEXT + 1;
        v.sqllen = static_cast<ISC_SHORT>(valor.texto.size());
        v.sqldata = const_cast<ISC_SCHAR*>(valor.texto.data());
        break;
    }
  }
  ISC_STATUS_ARRAY status;
  if (isc_dsql_execute(status, Transaccion(sql_), &stmt_, SQL_DIALECT_V6, d)) LanzaError(status);
}

}  // namespace marvek

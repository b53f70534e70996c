/*
 * Runs one custom SELECT through the Firebird C API, on an attachment of its own and in a
 * read-only transaction. EjecutaSoloLectura screens the text, rewrites its markers, attaches,
 * opens the attachment to cancelling and starts the time limit; Recorre then prepares, checks the
 * statement type, executes and fetches up to the row cap. CancelacionConsulta is the state that
 * the user's cancel, the time limit and the running query share, under one mutex. RecorreTexto,
 * which splits SQL into code, strings and comments, serves both the marker rewriting and the word
 * check.
 */
#include "ConsultaSoloLectura.h"

#include <ibase.h>

#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

#include "Database.h"
#include "Installation.h"
#include "Objects.h"
#include "Settings.h"
#include "Text.h"

namespace marvek::reports {
namespace {

// Callers make the API call inside the second argument. The vector is passed as a pointer and read
// only in here, after that call has filled it.
void Check(ISC_STATUS* status, bool failed) {
  if (failed) throw DatabaseError(FirebirdStatusText(status));
}

// The parameter block is a version byte followed by entries of a tag, one length byte and the
// value: "UTF8" goes in as its tag, 4 and four characters. One byte cannot hold a length above
// 255, so a longer value is refused instead of cut.
std::string Dpb(const ConnectionParams& params) {
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  auto add = [&](char tag, const std::string& value) {
    if (value.size() > 255) throw DatabaseError("Un valor de la conexión es demasiado largo");
    dpb += tag;
    dpb += static_cast<char>(value.size());
    dpb += value;
  };
  add(isc_dpb_user_name, Trim(params.user));
  add(isc_dpb_password, Trim(params.password));
  add(isc_dpb_lc_ctype, "UTF8");
  add(isc_dpb_sql_role_name, schema::kQueryRole);
  return dpb;
}

// The attachment, its transaction and its statement, released in reverse order.
struct Conexion {
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  isc_stmt_handle stmt = 0;
  // Runs on every way out, exceptions included; testing each handle releases just what had been
  // opened. The database goes last because it cannot be detached while its transaction is active.
  ~Conexion() {
    ISC_STATUS_ARRAY s{};
    if (stmt) isc_dsql_free_statement(s, &stmt, DSQL_drop);
    // Nothing of the transaction is kept, whatever the statement did.
    if (tr) isc_rollback_transaction(s, &tr);
    ForgetInterruptedCall();
    if (db) isc_detach_database(s, &db);
  }
};

// XSQLDA with room for n variables and buffers for their values.
struct Descriptor {
  // XSQLDA ends in an array that is allocated longer than declared, and XSQLDA_LENGTH gives the
  // bytes for n entries. sqln tells the server how many entries there is room for; sqld comes back
  // with how many it needs, which may be more.
  explicit Descriptor(int n) : raw(new char[XSQLDA_LENGTH(n > 0 ? n : 1)]()) {
    da()->version = SQLDA_VERSION1;
    da()->sqln = static_cast<short>(n > 0 ? n : 1);
  }
  XSQLDA* da() { return reinterpret_cast<XSQLDA*>(raw.get()); }
  std::unique_ptr<char[]> raw;
  // The sqldata and sqlind pointers of the variables lead into these vectors, so they must not be
  // resized once Prepara has run.
  std::vector<std::vector<char>> buffers;
  std::vector<short> nulls;
};

// The reply is the item byte, a two-byte length and the value, the numbers with their low byte
// first on every platform, hence isc_vax_integer. A reply without the item gives 0, which the
// caller refuses like any type other than a select.
int TipoDeSentencia(Conexion& c) {
  const char items[] = {isc_info_sql_stmt_type};
  char buffer[16] = {};
  Check(c.status, isc_dsql_sql_info(c.status, &c.stmt, sizeof items, items, sizeof buffer, buffer));
  if (buffer[0] != isc_info_sql_stmt_type) return 0;
  const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
  return static_cast<int>(isc_vax_integer(buffer + 3, length));
}

std::string LeeBlob(Conexion& c, ISC_QUAD id) {
  isc_blob_handle blob = 0;
  Check(c.status, isc_open_blob2(c.status, &c.db, &c.tr, &blob, &id, 0, nullptr));
  std::string data;
  char segment[8192];
  for (;;) {
    unsigned short got = 0;
    const ISC_STATUS r = isc_get_segment(c.status, &blob, &got, sizeof segment, segment);
    // A segment longer than the buffer comes in pieces marked isc_segment, which is no failure:
    // 20000 bytes arrive as 8192, 8192 and 3616. Other non-zero results end the loop.
    if (r != 0 && c.status[1] != isc_segment) break;
    data.append(segment, got);
  }
  // Only the end-of-blob code is a normal end. The close below uses a vector of its own, so
  // c.status still holds the read error for the exception.
  const bool ended = c.status[1] == isc_segstr_eof;
  ISC_STATUS_ARRAY s{};
  isc_close_blob(s, &blob);
  if (!ended) throw DatabaseError(FirebirdStatusText(c.status));
  return data;
}

// A value of the row buffer, which need not be aligned for its type.
template <class T>
T Lee(const char* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

// Firebird stores decimals as integers with a negative scale: 12345 with scale -2 is 123.45.
double Escalado(long long value, short scale) { return static_cast<double>(value) * std::pow(10.0, scale); }

ui::Value Numero(long long value, short scale) {
  // Whole numbers stay integers and so keep all their digits; only scaled ones become floating
  // point.
  if (scale == 0) return value;
  return Escalado(value, scale);
}

ui::Value Valor(Conexion& c, const XSQLVAR& v) {
  // The low bit of sqltype says that the column may be null, and only then does the indicator
  // count. The switch below masks that bit off to get the bare type.
  if ((v.sqltype & 1) && *v.sqlind < 0) return {};
  const char* data = v.sqldata;
  switch (v.sqltype & ~1) {
    case SQL_TEXT: {
      // A CHAR value comes padded with blanks to its length.
      std::string text(data, static_cast<std::size_t>(v.sqllen));
      // With blanks only, npos + 1 wraps to 0 and the text becomes empty.
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    }
    case SQL_VARYING: {
      // A VARCHAR carries its real length in front of the characters. Blanks at its end belong to
      // the value and stay.
      const short length = Lee<short>(data);
      return std::string(data + sizeof length, static_cast<std::size_t>(length));
    }
    case SQL_SHORT: return Numero(Lee<short>(data), v.sqlscale);
    case SQL_LONG: return Numero(Lee<ISC_LONG>(data), v.sqlscale);
    case SQL_INT64: return Numero(Lee<ISC_INT64>(data), v.sqlscale);
    case SQL_FLOAT: return static_cast<double>(Lee<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Lee<double>(data);
    case SQL_TIMESTAMP: {
      ISC_TIMESTAMP ts = Lee<ISC_TIMESTAMP>(data);
      std::tm t{};
      isc_decode_timestamp(&ts, &t);
      // std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
      // Fractions of a second are dropped.
      return ui::Moment{{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday}, {t.tm_hour, t.tm_min, t.tm_sec}};
    }
    case SQL_TYPE_DATE: {
      ISC_DATE d = Lee<ISC_DATE>(data);
      std::tm t{};
      isc_decode_sql_date(&d, &t);
      return ui::Moment{{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday}, {}};
    }
    case SQL_TYPE_TIME: {
      ISC_TIME tt = Lee<ISC_TIME>(data);
      std::tm t{};
      isc_decode_sql_time(&tt, &t);
      return ui::Time{t.tm_hour, t.tm_min, t.tm_sec};
    }
    case SQL_BOOLEAN: return data[0] != 0;
    case SQL_BLOB: {
      return LeeBlob(c, Lee<ISC_QUAD>(data));
    }
    // A type without a case of its own shows as an empty value and does not fail the query.
    default: return {};
  }
}

// sqllen of a VARCHAR leaves out its length prefix, so 20 characters need 22 bytes. A length of
// zero still gets one byte.
std::size_t Tamano(const XSQLVAR& v) {
  switch (v.sqltype & ~1) {
    case SQL_VARYING: return static_cast<std::size_t>(v.sqllen) + sizeof(short);
    default: return static_cast<std::size_t>(v.sqllen > 0 ? v.sqllen : 1);
  }
}

// Gives each described variable its value buffer and null indicator. Both vectors get their final
// size before the loop takes addresses, because growing them later would move what the descriptor
// points to. sqld must come from a describe that had enough room.
void Prepara(Descriptor& d) {
  XSQLDA* da = d.da();
  d.buffers.resize(static_cast<std::size_t>(da->sqld));
  d.nulls.assign(static_cast<std::size_t>(da->sqld), 0);
  for (int i = 0; i < da->sqld; ++i) {
    XSQLVAR& v = da->sqlvar[i];
    d.buffers[static_cast<std::size_t>(i)].assign(Tamano(v) + 8, 0);
    v.sqldata = d.buffers[static_cast<std::size_t>(i)].data();
    v.sqlind = &d.nulls[static_cast<std::size_t>(i)];
  }
}

// The cast matters: isalnum is undefined for negative values, which bytes above 127, such as those
// of UTF-8 accents, can have as plain char.
bool EsDeNombre(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$'; }

// The q opens a literal only where it does not end a longer word: in faq'x' it belongs to the
// name. The character after the quote is the delimiter and may not be blank.
bool EmpiezaLiteralQ(const std::string& sql, std::size_t i) {
  return (sql[i] == 'q' || sql[i] == 'Q') && (i == 0 || !EsDeNombre(sql[i - 1])) && i + 2 < sql.size() &&
         sql[i + 1] == '\'' && !std::isspace(static_cast<unsigned char>(sql[i + 2]));
}

// Brackets close with their partner, another delimiter with itself: q'{it's}' ends at }' and
// q'!a!' at !'.
char CierreDeQ(char open) {
  switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
  }
}

// The time-out: a watcher that stops the run when its time is up, unless the run ended first.
class Plazo {
public:
  Plazo(CancelacionConsulta& cancelacion, std::chrono::milliseconds tiempo)
      : thread_([this, &cancelacion, tiempo] {
          std::unique_lock lock(mutex_);
          // wait_for returns the predicate, so it is false only when the time ran out with the run
          // still going. The predicate also covers spurious wake-ups and a run that ended before
          // the wait began.
          if (!wake_.wait_for(lock, tiempo, [this] { return terminado_; })) cancelacion.VencePlazo();
        }) {}
  ~Plazo() {
    {
      // Setting the flag under the mutex keeps the watcher from missing it between its test and
      // its sleep. After the join no time-out can arrive any more.
      std::lock_guard lock(mutex_);
      terminado_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Plazo(const Plazo&) = delete;
  Plazo& operator=(const Plazo&) = delete;

private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool terminado_ = false;
  // Declared last: the thread starts in the constructor and uses the three members above, which
  // must exist by then.
  std::thread thread_;
};

// The attachment open to the cancel call for as long as it lives.
class RegistroCancelable {
public:
  RegistroCancelable(CancelacionConsulta& cancelacion, isc_db_handle* db) : cancelacion_(cancelacion) {
    // The handle's address is kept, so it must stay valid until Desconecta. The call comes from
    // another thread while the query's thread may be inside the server, hence a status vector of
    // its own.
    cancelacion_.Conecta([db] {
      ISC_STATUS_ARRAY s{};
      fb_cancel_operation(s, db, fb_cancel_raise);
    });
  }
  ~RegistroCancelable() { cancelacion_.Desconecta(); }
  RegistroCancelable(const RegistroCancelable&) = delete;
  RegistroCancelable& operator=(const RegistroCancelable&) = delete;

private:
  CancelacionConsulta& cancelacion_;
};

[[noreturn]] void Interrumpida(const CancelacionConsulta& cancelacion, const LimitesConsulta& limites) {
  if (cancelacion.PorPlazo())
    throw ConsultaInterrumpida("La consulta se detuvo al llegar al tiempo máximo de " +
                               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limites.tiempoMaximo).count()) +
                               " segundos");
  throw ConsultaInterrumpida("Consulta cancelada");
}

}  // namespace

bool CancelacionConsulta::Detenida() const {
  std::lock_guard lock(mutex_);
  return detenida_;
}

bool CancelacionConsulta::PorPlazo() const {
  std::lock_guard lock(mutex_);
  return plazo_;
}

// The first stop wins: a time-out after the user's cancel does not change the reason given.
// cancela_ runs under the mutex, so Desconecta cannot return, and the attachment cannot close,
// while a cancel is under way.
void CancelacionConsulta::Detiene(bool plazo) {
  std::lock_guard lock(mutex_);
  if (detenida_) return;
  detenida_ = true;
  plazo_ = plazo;
  if (cancela_) cancela_();
}

void CancelacionConsulta::Conecta(std::function<void()> cancela) {
  std::lock_guard lock(mutex_);
  cancela_ = std::move(cancela);
  // Delivers a stop that came before the attachment was open, which had no callback to run then.
  if (detenida_) cancela_();
}

void CancelacionConsulta::Desconecta() {
  std::lock_guard lock(mutex_);
  cancela_ = nullptr;
}

// A setting that is missing, zero or negative leaves the default that LimitesConsulta starts with.
LimitesConsulta LeeLimitesConsulta() {
  const Settings settings;
  LimitesConsulta limites;
  const int segundos = settings.GetInt("Consultas", "TiempoMaximo", 0);
  if (segundos > 0) limites.tiempoMaximo = std::chrono::seconds(segundos);
  const int filas = settings.GetInt("Consultas", "FilasMaximas", 0);
  if (filas > 0) limites.filasMaximas = static_cast<std::size_t>(filas);
  return limites;
}

// Works on a copy of the parameters, so the caller's connection keeps its own login. A failure to
// read the installation and an empty password both come out as DatabaseError, which leaves callers
// one type to handle.
ConnectionParams ConexionDeConsulta(ConnectionParams params, const std::string& login) {
  std::string password;
  try {
    password = CurrentInstallation().queryLoginPassword;
  } catch (const InstallationError& e) {
    throw DatabaseError(e.what());
  }
  if (password.empty())
    throw DatabaseError("Falta la contraseña de las consultas (PasswordConsultas) en " +
                        std::string(Installation::kFileName));
  params.user = login;
  params.password = password;
  return params;
}

// Passes the whole text on in order and without gaps, cut into code, strings and comments. code
// marks where the pending code began and i is the reading position. From select 'a:b' -- x come
// the code up to the quote, the string, a blank as code and the comment.
void RecorreTexto(const std::string& sql, const std::function<void(Tramo, std::string_view)>& tramo) {
  std::size_t i = 0, code = 0;
  const auto flushCode = [&] {
    if (i > code) tramo(Tramo::Codigo, std::string_view(sql).substr(code, i - code));
  };
  // Hands over the piece from i through its closing mark; one that is never closed runs to the end
  // of the text. Pending code must be flushed first, because code jumps past the piece here.
  const auto until = [&](Tramo kind, std::size_t from, const std::string& end) {
    const std::size_t stop = sql.find(end, from);
    const std::size_t last = stop == std::string::npos ? sql.size() : stop + end.size();
    tramo(kind, std::string_view(sql).substr(i, last - i));
    i = code = last;
  };
  while (i < sql.size()) {
    const char ch = sql[i];
    if (EmpiezaLiteralQ(sql, i)) {
      // q'<d>...<d>' ends only at its closing delimiter and a quote.
      flushCode();
      const char open = sql[i + 2];
      until(Tramo::Cadena, i + 3, std::string(1, CierreDeQ(open)) + "'");
    } else if (ch == '\'' || ch == '"') {
      flushCode();
      // A doubled quote needs no case of its own: 'it''s' comes out as two strings side by side.
      until(Tramo::Cadena, i + 1, std::string(1, ch));
    } else if (sql.compare(i, 2, "--") == 0) {
      flushCode();
      until(Tramo::Comentario, i + 2, "\n");
    } else if (sql.compare(i, 2, "/*") == 0) {
      flushCode();
      until(Tramo::Comentario, i + 2, "*/");
    } else {
      ++i;
    }
  }
  flushCode();
}

// The server's API takes only ? markers, so each :name in code becomes one and is counted. A
// repeated name counts again: a = :x or b = :x gives two. Strings and comments pass unchanged, as
// does a colon without a letter or underscore after it.
std::string MarcadoresPosicionales(const std::string& sql, int& parametros) {
  parametros = 0;
  std::string out;
  RecorreTexto(sql, [&](Tramo kind, std::string_view text) {
    if (kind != Tramo::Codigo) {
      out += text;
      return;
    }
    for (std::size_t i = 0; i < text.size();) {
      if (text[i] == ':' && i + 1 < text.size() &&
          (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '_')) {
        ++i;
        while (i < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '$'))
          ++i;
        out += '?';
        ++parametros;
      } else {
        out += text[i++];
      }
    }
  });
  return out;
}

// Strings are searched as well, so a literal containing one of the words is refused too. NEXT, two
// blanks, VALUE, a comment and FOR are reduced to "next value for" before the search.
bool UsaGeneradoresOBloques(const std::string& sql) {
  // The words as the server reads them: comments are blanks, quotes and runs of blanks do not count.
  std::string code;
  RecorreTexto(sql, [&](Tramo kind, std::string_view text) {
    if (kind == Tramo::Comentario) {
      if (!code.empty() && code.back() != ' ') code += ' ';
      return;
    }
    for (char ch : text) {
      if (ch == '"') continue;
      const bool blank = std::isspace(static_cast<unsigned char>(ch)) != 0;
      if (blank && (code.empty() || code.back() == ' ')) continue;
      code += blank ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
  });
  for (const char* word : {"gen_id", "next value for", "execute block", "execute statement"})
    if (code.find(word) != std::string::npos) return true;
  return false;
}

namespace {

// The statement on the open attachment: prepared, checked, run and fetched.
Consulta Recorre(Conexion& c, const std::string& texto, int parametros, const LimitesConsulta& limites,
                 const CancelacionConsulta& cancelacion) {
  // Read-only and read committed: the query sees the last committed version of a row even while
  // another transaction is changing it, and does not wait for locks.
  static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                             isc_tpb_nowait};
  Check(c.status, isc_start_transaction(c.status, &c.tr, 1, &c.db, static_cast<unsigned short>(sizeof tpb), tpb));
  Check(c.status, isc_dsql_allocate_statement(c.status, &c.db, &c.stmt));
  // There is room for one column at first. The prepare reports the real number in sqld, and only a
  // larger one needs a new descriptor and a second describe.
  Descriptor salida(1);
  Check(c.status, isc_dsql_prepare(c.status, &c.tr, &c.stmt, 0, texto.c_str(), SQL_DIALECT_V6, salida.da()));
  // The type comes from the server's own parse, after preparing and before executing, so an update
  // or a DDL statement ends here without having run.
  if (TipoDeSentencia(c) != isc_info_sql_stmt_select) throw ConsultaNoPermitida("Este comando no esta permitido");
  const int columnas = salida.da()->sqld;
  if (columnas > salida.da()->sqln) {
    salida = Descriptor(columnas);
    Check(c.status, isc_dsql_describe(c.status, &c.stmt, SQL_DIALECT_V6, salida.da()));
  }
  Prepara(salida);

  Descriptor entrada(parametros);
  ISC_LONG cien = 100;
  XSQLDA* in = nullptr;
  if (parametros > 0) {
    Check(c.status, isc_dsql_describe_bind(c.status, &c.stmt, SQL_DIALECT_V6, entrada.da()));
    if (entrada.da()->sqld > entrada.da()->sqln) {
      entrada = Descriptor(entrada.da()->sqld);
      Check(c.status, isc_dsql_describe_bind(c.status, &c.stmt, SQL_DIALECT_V6, entrada.da()));
    }
    in = entrada.da();
    // Every marker is sent as a nullable 32-bit integer, whatever type was described, and left to
    // the server to convert. All start as null; only the first has its indicator cleared and sends
    // 100.
    entrada.nulls.assign(static_cast<std::size_t>(in->sqld), -1);
    for (int i = 0; i < in->sqld; ++i) {
      XSQLVAR& v = in->sqlvar[i];
      v.sqlind = &entrada.nulls[static_cast<std::size_t>(i)];
      v.sqltype = static_cast<short>(SQL_LONG | 1);
      v.sqlscale = 0;
      v.sqllen = sizeof(ISC_LONG);
      v.sqldata = reinterpret_cast<char*>(&cien);
    }
    if (in->sqld > 0) entrada.nulls[0] = 0;
  }
  // A stop that came during the preparation may have had no call to interrupt, so it is looked for
  // once more before the query starts.
  if (cancelacion.Detenida()) Interrumpida(cancelacion, limites);
  Check(c.status, isc_dsql_execute(c.status, &c.tr, &c.stmt, SQL_DIALECT_V6, in));

  Consulta consulta;
  ResultadoConsulta& resultado = consulta.resultado;
  for (int i = 0; i < columnas; ++i) {
    const XSQLVAR& v = salida.da()->sqlvar[i];
    // The alias is not promised to end in a zero byte, so its length has to go along.
    resultado.columnas.emplace_back(v.aliasname, static_cast<std::size_t>(v.aliasname_length));
  }
  for (;;) {
    const ISC_STATUS r = isc_dsql_fetch(c.status, &c.stmt, SQL_DIALECT_V6, salida.da());
    // 100 is the fetch's normal end of rows; any other non-zero result is an error.
    if (r == 100) break;
    Check(c.status, r != 0);
    if (cancelacion.Detenida()) Interrumpida(cancelacion, limites);
    // One row past the cap tells that there were more.
    if (resultado.filas.size() == limites.filasMaximas) {
      // With a cap of 500, fetching the 501st row sets this and drops that row; exactly 500 rows
      // leave it false.
      consulta.recortada = true;
      break;
    }
    std::vector<ui::Value> fila;
    fila.reserve(static_cast<std::size_t>(columnas));
    // Values are copied out at once because the next fetch writes into the same buffers, and blobs
    // can only be read while the transaction is open.
    for (int i = 0; i < columnas; ++i) fila.push_back(Valor(c, salida.da()->sqlvar[i]));
    resultado.filas.push_back(std::move(fila));
  }
  return consulta;
}

}  // namespace

Consulta EjecutaSoloLectura(ConnectionParams params, const std::string& sql, const LimitesConsulta& limites,
                            CancelacionConsulta& cancelacion) {
  // Generators live outside transactions, so a read-only one would not keep
  // them; blocks could build such a statement out of pieces.
  if (UsaGeneradoresOBloques(sql)) throw ConsultaNoPermitida("Este comando no esta permitido");
  int parametros = 0;
  const std::string texto = MarcadoresPosicionales(sql, parametros);
  Conexion c;
  const std::string dpb = Dpb(params);
  const std::string service = params.Service();
  ForgetInterruptedCall();
  Check(c.status, isc_attach_database(c.status, 0, service.c_str(), &c.db, static_cast<short>(dpb.size()), dpb.data()));
  // Both end before the attachment does.
  const RegistroCancelable registro(cancelacion, &c.db);
  // The time starts to count here, so connecting is not part of it.
  const Plazo plazo(cancelacion, limites.tiempoMaximo);
  try {
    return Recorre(c, texto, parametros, limites, cancelacion);
  } catch (const DatabaseError&) {
    // The server's "operation was cancelled" is told as what stopped it.
    if (cancelacion.Detenida()) Interrumpida(cancelacion, limites);
    // An error with no stop asked for goes on unchanged, with the server's own text.
    throw;
  }
}

}  // namespace marvek::reports

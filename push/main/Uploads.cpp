#include "main/Uploads.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>

#include "Base64Codec.h"
#include "Clock.h"
#include "LineasDeTexto.h"
#include "Text.h"
#include "checadas/Registra.h"
#include "data/DataAdms.h"
#include "main/Fotos.h"
#include "main/HttpServer.h"
#include "main/Replies.h"
#include "main/Response.h"
#include "main/SerialCheck.h"
#include "main/ServerContext.h"
#include "tools/Address.h"
#include "tools/Bitacora.h"
#include "tools/Recorte.h"
#include "tools/TimeRoutines.h"

namespace marvek::push {
namespace {

void ReplyOk(httplib::Response& res) { ReplyLines(res, {"OK"}); }

// Whether a table of a push upload is named as the protocol names its tables: letters, digits and "_".
bool NombreDeTabla(const std::string& table) {
  constexpr std::size_t kLargoMaximo = 32;
  return !table.empty() && table.size() <= kLargoMaximo && std::all_of(table.begin(), table.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '_';
         });
}

void RefuseBusy(const char* label, const std::string& serial, httplib::Response& res) {
  Bitacora(label + std::string("hay ") + std::to_string(kMaxBatchesAtOnce) + " lotes en espera; el de " + serial +
           " se rechaza y la terminal lo enviará de nuevo");
  ReplyRefusal(res);
}

void iclock_cdata_attlog(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_cdata_attlog: ", res)) return;
  const std::string ip = GetIP(req);
  const std::string serial = Param(req, "SN");
  if (ctx.verbose) Bitacora("iclock_cdata_attlog: IP: " + ip + " Serial: " + serial);
  const std::string stamp = Param(req, "Stamp");
  const BatchGate::Pass pass(ctx.batchGate);
  if (!pass.Admitted()) return RefuseBusy("iclock_cdata_attlog: ", serial, res);
  if (!ProcesaChecadas(ctx.db, ip, serial, req.body, ctx.verbose, ClientGone, ctx.checadasPorTransaccion)) {
    Bitacora("iclock_cdata_attlog: el lote de " + serial + " no se pudo calcular; la terminal lo enviará de nuevo");
    return ReplyRefusal(res);
  }
  if (const std::string error = UpdateStamp(ctx.db, serial, stamp); !error.empty()) {
    Bitacora("iclock_cdata_attlog: " + error);
    return ReplyRefusal(res);
  }
  ReplyOk(res);
}

void iclock_cdata_photolog(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  const std::string serial = Param(req, "SN");
  const FotoSubida upload = LeeFotoSubida(req.body);
  // A name that can give no file or row is logged and acknowledged; a write or a row that failed is sent
  // again. The file goes first: a re-send overwrites it, while a row stored twice would stay twice.
  const std::string fileError = saveFilePhoto(upload.nombre, upload.foto, ctx.verbose);
  bool stored = fileError.empty() || NombreDeFoto(upload.nombre).empty();
  if (stored) {
    const std::string rowError = RegistraFoto(ctx.db, upload.nombre, serial, upload.foto);  // logs its own failure
    stored = rowError.empty() || !FotoConFechaYEmpleado(upload.nombre);
  }
  if (!stored) {
    Bitacora("iclock_cdata_photolog: la foto " + Recorta(upload.nombre) + " de " + Recorta(serial) +
             " no se guardó; la terminal la enviará de nuevo");
    return ReplyRefusal(res);
  }
  ReplyOk(res);
}

void iclock_cdata_post_3(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_cdata_post_3: ", res)) return;
  const std::string table = Param(req, "table");
  if (ctx.verbose) {
    Bitacora("iclock_cdata_post_3: " + table);
    Bitacora("iclock_cdata_post_3: " + req.body);
  }
  if (table == "rtlog") {
    res.status = 500;
    res.set_content("", kTextPlain);
    return;
  }
  ReplyOk(res);
}

// The packed time of a field; none when the number doesn't fit (it must not read as 0, the year 2000).
std::optional<DateTime> PackedTime(std::string_view text) {
  long long value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
    return std::nullopt;
  return OldDecodeTime(value);
}

// The value of a key=value field whose key is exactly key; empty otherwise.
std::string ValueOf(const std::string& field, const char* key) {
  const auto equal = field.find('=');
  if (equal == std::string::npos || field.compare(0, equal, key) != 0) return {};
  return field.substr(equal + 1);
}

void Transaction(ServerContext& ctx, const std::string& ip, const std::string& serial, const std::string& body,
                 httplib::Response& res) {
  const BatchGate::Pass pass(ctx.batchGate);
  if (!pass.Admitted()) return RefuseBusy("iclock_querydata: ", serial, res);
  const std::string records = formatRegs(body, ctx.verbose);
  const bool calculated = ProcesaChecadas(ctx.db, ip, serial, records, ctx.verbose, ClientGone, ctx.checadasPorTransaccion);
  LogEntry entry;
  entry.tipoLog = kLogChecadas;
  entry.descripcion = "Se leyerón " + std::to_string(Split(records, '\n').size() - 1) + " registros";
  entry.serial = serial;
  entry.fecha = Now();
  entry.ip = ip;
  if (const std::string error = Insert_log(ctx.db, entry); !error.empty())
    Bitacora("iclock_querydata|Insert_log: " + error);
  // The read task stays open while its punches are not calculated: the terminal is asked again.
  if (!calculated) return ReplyRefusal(res);
  if (const std::string error = UpdateTarea(ctx.db, serial, 0); !error.empty()) {
    Bitacora("iclock_querydata|UpdateTarea: " + error);
    Bitacora("iclock_querydata: " + error);
    return ReplyRefusal(res);
  }
  ReplyOk(res);
}

}  // namespace

std::string formatRegs(const std::string& text, bool verbose) {
  if (verbose) Bitacora("formatRegs");
  std::string records;
  for (const std::string& line : LineasDelTexto(text)) {
    const std::vector<std::string> fields = Split(line, '\t');
    if (fields.size() <= 2) continue;
    std::string pin = "0", eventType = "0", maskFlag = "0", temperature, when;
    bool hasTime = false, timeRefused = false;
    for (const std::string& field : fields) {
      const auto equal = field.find('=');
      const std::string key = field.substr(0, equal);
      const std::string value = equal == std::string::npos ? std::string() : field.substr(equal + 1);
      if (key == "time_second") {
        const std::optional<DateTime> decoded = PackedTime(value);
        timeRefused = !decoded;
        if (decoded) when = decoded->Format("yyyy-MM-dd HH:mm:ss");
        hasTime = true;
      } else if (key == "pin") {
        pin = value;
      } else if (key == "eventtype") {
        eventType = value;
      } else if (key == "maskflag") {
        maskFlag = value;
      } else if (key == "temperature") {
        temperature = value;
      }
    }
    if (pin == "0" || !hasTime) continue;
    if (timeRefused) {
      Bitacora("formatRegs: registro omitido, time_second fuera de rango: " + Recorta(line));
      continue;
    }
    records += pin + "\t" + when + "\t0\t" + eventType + "\t\t0\t0\t" + maskFlag + "\t" + temperature + "\n";
  }
  return records;
}

void savePhoto(ConnectionPool* db, const std::string& text, bool verbose) {
  if (verbose) Bitacora("savePhoto");
  const std::vector<std::string> fields = Split(text, '\t');
  if (fields.size() < 3) return;
  const std::string name = ValueOf(fields[0], "pin");
  const std::string serial = ValueOf(fields[1], "sn");
  // A three-field answer has no picture field.
  const std::string encoded = fields.size() > 3 ? ValueOf(fields[3], "photo") : std::string();
  if (encoded.empty()) return;
  std::string picture;
  try {
    picture = Base64Decode(encoded);
  } catch (const std::exception& e) {
    Bitacora(std::string("savePhoto: decode error: ") + e.what());
    return;
  }
  RegistraFoto(db, name, serial, picture);  // logs its own failure
}

void iclock_cdata_post(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_cdata_post: ", res)) return;
  const std::string table = Param(req, "table");
  if (ctx.verbose) Bitacora("iclock_cdata_post: " + table);
  std::cout << "==>" << table << std::endl;
  if (!SerialRegistrado(ctx, Param(req, "SN"), res)) return;
  if (StartsWith(table, "ATTLOG")) return iclock_cdata_attlog(ctx, req, res);
  if (StartsWith(table, "OPERLOG")) return iclock_cdata_operlog(ctx, req, res);
  if (StartsWith(table, "PHOTO")) return iclock_cdata_photolog(ctx, req, res);
  if (StartsWith(table, "rtlog")) return iclock_cdata_post_3(ctx, req, res);
  if (StartsWith(table, "BIODATA")) return iclock_cdata_biodata(ctx, req, res);
  if (StartsWith(table, "options") || StartsWith(table, "tabledata")) return ReplyOk(res);
  if (!NombreDeTabla(table)) {
    Bitacora("iclock_cdata_post: tabla ausente o ilegible: \"" + Recorta(table) + "\"");
    return ReplyUnreadable(res);
  }
  // A table the server does not keep (ATTPHOTO and the like) is answered as taken, or the terminal would
  // send it again on every cycle.
  Bitacora("iclock_cdata_post: la tabla " + table + " de " + Recorta(Param(req, "SN")) + " no se guarda");
  ReplyLines(res, {});
}

void iclock_fdata(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (ctx.verbose) Bitacora("iclock_fdata");
  if (!QueryReadable(req, "iclock_cdata_photolog: ", res)) return;
  if (!SerialRegistrado(ctx, Param(req, "SN"), res)) return;
  iclock_cdata_photolog(ctx, req, res);
}

void iclock_querydata(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_querydata: ", res)) return;
  const std::string ip = GetIP(req);
  const std::string serial = Param(req, "SN");
  const std::string table = Param(req, "tablename");
  if (ctx.verbose) Bitacora("iclock_querydata: IP: " + ip + " Serial: " + Recorta(serial) + " table: " + Recorta(table));
  if (!SerialRegistrado(ctx, serial, res)) return;
  if (table == "ATTPHOTO") {
    savePhoto(ctx.db, req.body, ctx.verbose);
    return ReplyLines(res, {"OK", "transaction=1"});
  }
  if (table == "transaction") return Transaction(ctx, ip, serial, req.body, res);
  bool stored = true;
  if (table == "user") stored = QueryDataUsers(ctx, serial, ip, req.body);
  if (table == "biophoto") stored = QueryDataBiophoto(ctx, req.body);
  if (!stored) return ReplyRefusal(res);
  ReplyOk(res);
}

}  // namespace marvek::push

#include "main/Handshake.h"

#include <httplib.h>

#include "Clock.h"
#include "Text.h"
#include "data/DataAdms.h"
#include "main/Replies.h"
#include "main/SerialCheck.h"
#include "main/ServerContext.h"
#include "tools/Address.h"
#include "tools/Bitacora.h"
#include "tools/Recorte.h"
#include "tools/TimeRoutines.h"

namespace marvek::push {
namespace {

void iclock_cdata_2(ServerContext& ctx, const std::string& serial, const std::string& pushver,
                    httplib::Response& res) {
  if (ctx.verbose) Bitacora("iclock_cdata_2:  Serial: " + serial + " ADMS ver.:" + pushver);
  const std::string error = UpdatePushver(ctx.db, serial, pushver);
  if (!error.empty()) Bitacora("UpdatePushver: " + error);
  ReplyLines(res, OptionsV2(serial, pushver, HandshakeStamp(Now())));
}

void iclock_cdata_3(ServerContext& ctx, const std::string& serial, const std::string& pushver,
                    httplib::Response& res) {
  if (ctx.verbose) Bitacora("iclock_cdata_3:  Serial: " + serial + " ADMS ver.:" + pushver);
  const std::string error = UpdatePushver(ctx.db, serial, pushver);
  if (!error.empty()) Bitacora("iclock_cdata_3: " + error);
  // The row may have gone since the first look.
  if (!EsSerialRegistrado(ctx, serial)) {
    ReplyRefusal(res);
    AnotaNoServido(ctx, "cdata Get, serial no registrado. Pushver: " + pushver + " Serial: " + Recorta(serial));
    return;
  }
  ReplyLines(res, OptionsV3(serial, pushver));
}

}  // namespace

std::int64_t HandshakeStamp(const DateTime& now) {
  return UnixSeconds(NormalizedDateTime(now.Year() - 7, now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second()));
}

std::string RegistryCode(const std::string& serial) { return "QELTOR" + serial; }

std::vector<std::string> OptionsV2(const std::string& serial, const std::string& pushver, std::int64_t stamp) {
  const bool first = StartsWith(pushver, "2.0.0");
  const std::string stampText = std::to_string(stamp);
  std::vector<std::string> lines = {"GET OPTION FROM: " + serial,
                                    "Stamp=" + stampText,
                                    "ErrorDelay=60",
                                    "Delay=10",
                                    "TransTimes=00:00;23:59",
                                    first ? "TransFlag=0000000000" : "TransFlag=",
                                    "Realtime=0",
                                    "Encrypt=0"};
  if (!first) {
    lines.push_back("ATTLOGStamp=" + stampText);
    lines.push_back("OPERLOGStamp=" + stampText);
    lines.push_back("ATTPHOTOStamp=" + stampText);
  }
  return lines;
}

std::vector<std::string> OptionsV3(const std::string& serial, const std::string& pushver) {
  return {"GET OPTION FROM: " + serial,
          "registry=ok",
          "RegistryCode=" + RegistryCode(serial),
          "ServerVersion=",
          "ServerName=",
          "PushProtVer=" + pushver,
          "ErrorDelay=60",
          "Delay=30",
          "RequestDelay=10",
          "TransTimes=00:00;23:59",
          "TransInterval=1",
          "TransTables=User Transaction",
          "TimeoutSec=10",
          "PushVersion=3.0",
          "Realtime=0",
          "Encrypt=0"};
}

void iclock_cdata(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_cdata:", res)) return;
  const std::string pushver = Param(req, "pushver");
  if (pushver.empty()) return ReplyRefusal(res);
  const std::string serial = Param(req, "SN");
  const bool registered = EsSerialRegistrado(ctx, serial);
  const std::string ip = GetIP(req);
  if (ctx.verbose) Bitacora("iclock_cdata: " + ip + " Serial: " + Recorta(serial) + " ADMS ver.:" + Recorta(pushver));
  LogEntry entry;
  entry.tipoLog = kLogComunicacion;
  entry.descripcion = "Comunicación con la terminal";
  entry.pushver = pushver;
  entry.serial = serial;
  entry.fecha = Now();
  entry.ip = ip;
  if (registered || ctx.desconocidos.Registrar(serial)) Insert_log(ctx.db, entry);
  if (!registered) {
    AnotaNoServido(ctx, "Serial no registrado: " + Recorta(serial));
    return ReplyRefusal(res);
  }
  if (pushver.front() == '2') return iclock_cdata_2(ctx, serial, pushver, res);
  if (StartsWith(pushver, "3.")) return iclock_cdata_3(ctx, serial, pushver, res);
  Bitacora("Vesión de ADMS no soportada: " + ip + " Serial: " + serial + " ADMS ver.:" + pushver);
  res.status = 500;
}

void iclock_registry(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_registry: ", res)) return;
  const std::string serial = Param(req, "SN");
  // A registry code is what a terminal shows as proof of registration: only
  // a registered terminal gets one.
  if (!EsSerialRegistrado(ctx, serial)) {
    AnotaNoServido(ctx, "Serial no registrado: " + Recorta(serial));
    return ReplyRefusal(res);
  }
  const std::string code = RegistryCode(serial);
  if (ctx.verbose) Bitacora("iclock_registry: " + code);
  res.set_header("RegistryCode", code);
  ReplyLines(res, {"RegistryCode=" + code});
}

void iclock_push(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_push: ", res)) return;
  if (ctx.verbose) Bitacora("iclock_push");
  ReplyLines(res, {"ServerVersion=3.2.14.1", "ServerName=MarvekZentrove", "ErrorDelay=60", "Delay=30",
                   "RequestDelay=30", "TransTimes=00:00;23:59", "TransInterval=1", "TransTables=User Transaction",
                   "RealTime=1", "TimeoutSec=10"});
}

void iclock_push_post(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_push_post: ", res)) return;
  if (ctx.verbose) Bitacora("iclock_push_post");
  ReplyLines(res,
             {"ServerVersion=", "ServerName=", "ErrorDelay=60", "Delay=10", "RequestDelay=10",
              "TransTimes=00:00;23:59", "TransInterval=1", "TransTables=User Transaction", "PushVersion=2.0",
              "RealTime=0", "TimeoutSec=10"},
             "application/push;charset=UTF-8");
}

void iclock_ping(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!QueryReadable(req, "iclock_ping: ", res)) return;
  if (ctx.verbose) Bitacora("iclock_ping");
  ReplyLines(res, {"OK"});
}

}  // namespace marvek::push

#include "main/Prueba.h"

#include <httplib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "checadas/Registra.h"
#include "main/Replies.h"
#include "main/ServerContext.h"
#include "tools/Address.h"
#include "tools/Bitacora.h"

namespace marvek::push {
namespace {

constexpr const char* kPruebaPage = R"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Prueba Registros</title>
</head>
<body>
<h2>Registro Manual</h2>
<form method="post" action="/prueba">
<label>ClaveEmpleado <input type="number" name="ClaveEmpleado" value="2"></label><br>
<label>Fecha <input type="date" name="Fecha" value="2021-11-16"></label><br>
<label>Hora <input type="time" name="Hora" value="08:02:10" step="1"></label><br>
<label>Temperatura <input type="text" name="Temperatura" value="37.6"></label><br>
<input type="submit" value="Ejecutar">
</form>
</body>
</html>
)";

}  // namespace

std::string PruebaRecord(const std::string& claveEmpleado, const std::string& fecha, const std::string& hora,
                         const std::string& temperatura) {
  return claveEmpleado + "\t" + fecha + " " + hora + ":00" + "\t0\t15\t\t0\t0\t255\t" + temperatura + "\t\n";
}

void test_checada(ServerContext& ctx, const httplib::Request& /*req*/, httplib::Response& res) {
  ProcesaChecadasTest(ctx.db, ctx.checadasPorTransaccion);
  res.status = 200;
}

void prueba(ServerContext& /*ctx*/, const httplib::Request& /*req*/, httplib::Response& res) {
  res.status = 200;
  res.set_content(kPruebaPage, "text/html; charset=utf-8");
}

void prueba_post(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (const auto error = FormError(req)) {
    Bitacora("prueba_post:" + *error);
    return ReplyUnreadable(res);
  }
  const std::string record = PruebaRecord(Param(req, "ClaveEmpleado"), Param(req, "Fecha"), Param(req, "Hora"),
                                          Param(req, "Temperatura"));
  const std::string ip = GetIP(req);
  ConnectionPool* db = ctx.db;
  const int porTransaccion = ctx.checadasPorTransaccion;
  ctx.batches.RunDetached(
      [db, ip, record, porTransaccion] { ProcesaChecadas(db, ip, "CL5Z203661031", record, true, {}, porTransaccion); });
  res.set_redirect("/prueba", 301);
}

void file_get(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  res.status = 200;
  res.set_content("<h1>Probando</h1>", "text/html; charset=utf-8");
  const std::string path = (ctx.workFolder / "prueba" / "prueba.dat").string();
  std::cout << "Paso 1" << std::endl;
  std::cout << "File: " << path << std::endl;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    std::cout << "Bitacora: " << std::strerror(errno) << std::endl;
    return;
  }
  std::ostringstream content;
  content << in.rdbuf();
  const std::string datos = content.str();
  std::cout << datos << std::endl;
  const std::string ip = GetIP(req);
  ConnectionPool* db = ctx.db;
  const bool verbose = ctx.verbose;
  const int porTransaccion = ctx.checadasPorTransaccion;
  ctx.batches.RunDetached([db, ip, datos, verbose, porTransaccion] {
    ProcesaChecadas(db, ip, "CC5B201160851", datos, verbose, {}, porTransaccion);
  });
}

}  // namespace marvek::push

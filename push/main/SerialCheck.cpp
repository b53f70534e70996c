#include "main/SerialCheck.h"

#include <httplib.h>

#include "data/DataAdms.h"
#include "data/Pool.h"
#include "main/Replies.h"
#include "main/ServerContext.h"
#include "tools/Bitacora.h"
#include "tools/Columna.h"
#include "tools/Recorte.h"

namespace marvek::push {

namespace {
constexpr std::size_t kLargoSerial = 100;  // Terminales.Serial VARCHAR(100)
}  // namespace

namespace {
bool BaseAusente(const ServerContext& ctx) { return ctx.db != nullptr && ctx.db->Ausente(); }
}  // namespace

bool EsSerialRegistrado(ServerContext& ctx, const std::string& serial) {
  if (!RevisaColumna(serial, kLargoSerial).empty()) return false;
  const DbResult<bool> exists = ExisteSerial(ctx.db, serial);
  if (exists.error.empty()) return exists.value;
  // While the database is away every terminal's every request fails here: counted, not logged each.
  if (BaseAusente(ctx)) ctx.db->CuentaRechazo();
  else Bitacora("ExisteSerial: " + Recorta(exists.error));
  return false;
}

void AnotaNoServido(ServerContext& ctx, const std::string& texto) {
  if (!BaseAusente(ctx)) Bitacora(texto);
}

bool SerialRegistrado(ServerContext& ctx, const std::string& serial, httplib::Response& res) {
  if (EsSerialRegistrado(ctx, serial)) return true;
  AnotaNoServido(ctx, "Serial no registrado: " + Recorta(serial));
  ReplyRefusal(res);
  return false;
}

}  // namespace marvek::push

#include "main/SerialCheck.h"

#include <httplib.h>

#include "data/DataAdms.h"
#include "main/Replies.h"
#include "main/ServerContext.h"
#include "tools/Bitacora.h"
#include "tools/Columna.h"
#include "tools/Recorte.h"

namespace marvek::push {

namespace {
constexpr std::size_t kLargoSerial = 100;  // Terminales.Serial VARCHAR(100)
}  // namespace

bool EsSerialRegistrado(ServerContext& ctx, const std::string& serial) {
  if (!RevisaColumna(serial, kLargoSerial).empty()) return false;
  const DbResult<bool> exists = ExisteSerial(ctx.db, serial);
  if (!exists.error.empty()) Bitacora("ExisteSerial: " + Recorta(exists.error));
  return exists.error.empty() && exists.value;
}

bool SerialRegistrado(ServerContext& ctx, const std::string& serial, httplib::Response& res) {
  if (EsSerialRegistrado(ctx, serial)) return true;
  Bitacora("Serial no registrado: " + Recorta(serial));
  ReplyRefusal(res);
  return false;
}

}  // namespace marvek::push

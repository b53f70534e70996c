#include "main/RevisaUsuario.h"

#include <limits>

#include "tools/Columna.h"

namespace marvek::push {
namespace {

constexpr std::size_t kLargoPassword = 40;  // UsuariosTerminal.Password VARCHAR(40)
constexpr std::size_t kLargoTarjeta = 20;   // UsuariosTerminal.RFID VARCHAR(20)

}  // namespace

std::string RevisaUsuario(const UploadedUser& user) {
  // The values of password and card are never shown, only what is wrong with them.
  if (std::string m = RevisaColumna(user.name, std::numeric_limits<std::size_t>::max()); !m.empty())
    return "el nombre " + m;
  if (std::string m = RevisaColumna(user.passwd, kLargoPassword); !m.empty()) return "la contraseña " + m;
  if (std::string m = RevisaColumna(user.card, kLargoTarjeta); !m.empty()) return "la tarjeta " + m;
  return {};
}

}  // namespace marvek::push

#include "RegistroArchivo.h"

#include <cctype>

#include "Aviso.h"
#include "ClaveDeEmpleado.h"
#include "Settings.h"
#include "Text.h"

namespace marvek {

namespace {

std::optional<int> Digitos(const std::string& texto, std::size_t desde, std::size_t cuantos) {
  if (texto.size() < desde + cuantos) return std::nullopt;
  int valor = 0;
  for (std::size_t i = desde; i < desde + cuantos; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(texto[i]))) return std::nullopt;
    valor = valor * 10 + (texto[i] - '0');
  }
  return valor;
}

}  // namespace

std::optional<DateTime> LeeHoraDeChecada(const std::string& t) {
  const auto anio = Digitos(t, 0, 4), mes = Digitos(t, 5, 2), dia = Digitos(t, 8, 2), hora = Digitos(t, 11, 2),
             minuto = Digitos(t, 14, 2), segundo = Digitos(t, 17, 2);
  if (!anio || !mes || !dia || !hora || !minuto || !segundo) return std::nullopt;
  return DateTime::TryFromParts(*anio, *mes, *dia, *hora, *minuto, *segundo);
}

RegistroArchivo LeeRegistro(const std::string& linea) {
  if (Trim(linea).empty()) throw std::invalid_argument("línea vacía");
  std::vector<std::string> campos = Split(linea, '\t');
  if (campos.size() < 4) throw std::invalid_argument("tiene menos de cuatro campos");
  // "4x5" is no employee 0, nor " 3" employee 3: the key is read as the push server reads it, untrimmed.
  const std::optional<int> clave = ClaveDeEmpleado(campos[0]);
  if (!clave) throw std::invalid_argument("clave de empleado inválida \"" + Recorta(campos[0]) + "\"");
  for (auto& c : campos) c = Trim(c);
  RegistroArchivo r;
  r.ClaveEmpleado = *clave;
  r.HoraLeida = campos[1];
  r.Checada = LeeHoraDeChecada(campos[1]);
  r.TipoChecada = ToIntDef(campos[3], 0);
  if (campos.size() >= 9) r.Temperatura = campos[8];
  return r;
}

}  // namespace marvek

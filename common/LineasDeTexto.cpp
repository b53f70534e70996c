#include "LineasDeTexto.h"

#include <streambuf>

namespace marvek {
namespace {

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// A read-only stream buffer over text held elsewhere, so that a body is read without a copy.
class VistaDeTexto : public std::streambuf {
public:
  explicit VistaDeTexto(std::string_view texto) {
    char* inicio = const_cast<char*>(texto.data());  // only ever read
    setg(inicio, inicio, inicio + texto.size());
  }
};

}  // namespace

bool LectorDeLineas::Siguiente(std::string& linea) {
  using Rasgos = std::char_traits<char>;
  linea.clear();
  std::streambuf* buffer = in_.rdbuf();
  Rasgos::int_type c = buffer->sbumpc();
  if (Rasgos::eq_int_type(c, Rasgos::eof())) {
    in_.setstate(std::ios::eofbit);
    return false;
  }
  while (!Rasgos::eq_int_type(c, Rasgos::eof()) && c != '\n' && c != '\r') {
    linea.push_back(Rasgos::to_char_type(c));
    c = buffer->sbumpc();
  }
  if (c == '\r' && buffer->sgetc() == '\n') buffer->sbumpc();
  if (primera_ && linea.starts_with(kMarcaUtf8)) linea.erase(0, kMarcaUtf8.size());
  primera_ = false;
  return true;
}

std::vector<std::string> LineasDelTexto(std::string_view texto) {
  VistaDeTexto vista(texto);
  std::istream in(&vista);
  LectorDeLineas lector(in);
  std::vector<std::string> lineas;
  for (std::string linea; lector.Siguiente(linea);) lineas.push_back(std::move(linea));
  return lineas;
}

}  // namespace marvek

/*
 * Queues the row writes of a step as statement pointers with their values and turns them into one
 * EXECUTE BLOCK text. Junta counts how deep the steps are nested, Anota fills the queue, and Envia
 * empties it when the outermost step ends or when it is called earlier. Envia takes the text and
 * types of each queued statement, has TextoDelBloque renumber the parameters, and runs the result
 * through a prepared block kept per text. The order of the queue decides both the order of the
 * statements and that of the values.
 */
#include "EscriturasJuntas.h"

#include <soci/soci.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace marvek {
namespace {

// Each text parameter takes up to 4,002 bytes of the block's message, which
// the server bounds at 64 KB: more texts than this go one statement at a time.
constexpr std::size_t kTextosPorBloque = 8;

const char* Declaracion(Dato dato) {
  switch (dato) {
    case Dato::Int: return "INTEGER";
    case Dato::Long: return "BIGINT";
    case Dato::Fecha: return "TIMESTAMP";
    // 1,000 characters of up to 4 bytes plus a 2-byte length make the 4,002 bytes behind
    // kTextosPorBloque; change both together.
    case Dato::Texto: return "VARCHAR(1000) CHARACTER SET UTF8";
  }
  return "INTEGER";
}

// The cast matters: isalpha and isalnum are undefined for a negative char, which a UTF-8 byte can
// be.
bool EmpiezaNombre(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool SigueNombre(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text with each colon-named parameter outside quotes turned into the
// block's :P<n>, numbered on from siguiente.
std::string Renombra(const std::string& texto, std::size_t& siguiente) {
  std::string renombrado;
  bool entreComillas = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    // A doubled quote inside a literal flips the flag twice, so the text after it still counts as
    // quoted.
    if (c == '\'') entreComillas = !entreComillas;
    if (entreComillas || c != ':' || i + 1 >= texto.size() || !EmpiezaNombre(texto[i + 1])) {
      renombrado += c;
      continue;
    }
    // A name used twice gets two numbers, so values are matched by position, not by name. With
    // siguiente at 2, "A = :X, B = :Y" becomes "A = :P2, B = :P3" and siguiente ends at 4.
    renombrado += ":P" + std::to_string(siguiente++);
    while (i + 1 < texto.size() && SigueNombre(texto[i + 1])) ++i;
  }
  return renombrado;
}

// The statement of the block that failed, from the line the server names (the
// block's first line declares it, each statement has a line of its own).
const std::string* SentenciaDeLaLinea(const std::vector<std::string>& textos, const std::string& mensaje) {
  const std::string marca = "At block line: ";
  const auto donde = mensaje.find(marca);
  if (donde == std::string::npos) return nullptr;
  const long linea = std::strtol(mensaje.c_str() + donde + marca.size(), nullptr, 10);
  if (linea < 2 || static_cast<std::size_t>(linea - 2) >= textos.size()) return nullptr;
  return &textos[static_cast<std::size_t>(linea - 2)];
}

std::size_t Textos(const std::vector<Dato>& tipos) {
  std::size_t n = 0;
  for (Dato d : tipos) n += d == Dato::Texto;
  return n;
}

}  // namespace

// Judges by the first word alone, in upper case so that "insert" matches too; an empty text gives
// false.
bool EsEscrituraDeFilas(const std::string& texto) {
  std::size_t i = 0;
  while (i < texto.size() && std::isspace(static_cast<unsigned char>(texto[i]))) ++i;
  std::string palabra;
  for (; i < texto.size() && std::isalpha(static_cast<unsigned char>(texto[i])); ++i)
    palabra += static_cast<char>(std::toupper(static_cast<unsigned char>(texto[i])));
  return palabra == "INSERT" || palabra == "UPDATE" || palabra == "DELETE" || palabra == "MERGE";
}

std::string TextoDelBloque(const std::vector<std::string>& textos, const std::vector<std::vector<Dato>>& tipos) {
  std::string declaraciones, cuerpo;
  std::size_t siguiente = 0;
  for (std::size_t t = 0; t < textos.size(); ++t) {
    const std::size_t primero = siguiente;
    cuerpo += Renombra(textos[t], siguiente) + ";\n";
    // A mismatch would shift the values of the statements that follow, so it stops before anything
    // is sent.
    if (siguiente - primero != tipos.at(t).size())
      throw std::logic_error("los parámetros no corresponden a la sentencia: " + textos[t]);
    for (std::size_t i = primero; i < siguiente; ++i)
      declaraciones += (i ? ", P" : "P") + std::to_string(i) + " " + Declaracion(tipos[t][i - primero]) + " = ?";
  }
  return "EXECUTE BLOCK" + (declaraciones.empty() ? std::string() : " (" + declaraciones + ")") + " AS BEGIN\n" +
         cuerpo + "END";
}

EscriturasJuntas::~EscriturasJuntas() = default;

// Keeps only the address of the statement, which must stay alive until Envia or until the queue is
// dropped.
void EscriturasJuntas::Anota(Sentencia& sentencia, std::vector<ValorNativo> valores) {
  pendientes_.push_back({&sentencia, std::move(valores)});
}

void EscriturasJuntas::Envia() {
  if (pendientes_.empty()) return;
  // The queue is emptied before anything runs, so a failure below leaves nothing to be sent a
  // second time.
  const std::vector<Escritura> escrituras = std::move(pendientes_);
  pendientes_.clear();
  std::vector<std::string> textos;
  std::vector<std::vector<Dato>> tipos;
  std::vector<ValorNativo> valores;
  std::size_t textosDeValor = 0;
  for (const Escritura& e : escrituras) {
    textos.push_back(e.sentencia->Texto());
    tipos.push_back(e.sentencia->Tipos());
    textosDeValor += Textos(tipos.back());
    valores.insert(valores.end(), e.valores.begin(), e.valores.end());
  }
  // Exactly 8 text values still go as a block; with 9 the writes run one by one, in the same
  // order.
  if (escrituras.size() == 1 || textosDeValor > kTextosPorBloque) {
    for (const Escritura& e : escrituras) e.sentencia->EjecutaCon(e.valores);
    return;
  }
  const std::string texto = TextoDelBloque(textos, tipos);
  try {
    // The key includes the declared types, so one entry always fits its values. If preparing
    // throws, the entry stays null and the next call tries again.
    auto& bloque = bloques_[texto];
    if (!bloque) bloque = std::make_unique<SentenciaNativa>(sql_, texto);
    AnotaEjecucion();
    bloque->Ejecuta(valores);
  } catch (soci::soci_error& e) {
    // Named as a lone statement's failure is: by the statement that failed.
    if (const std::string* fallida = SentenciaDeLaLinea(textos, e.get_error_message()))
      e.add_context("while executing \"" + *fallida + "\"");
    throw;
  }
}

void EscriturasJuntas::Junta(const std::function<void()>& escrituras) {
  ++juntando_;
  try {
    escrituras();
  } catch (...) {
    if (--juntando_ == 0) pendientes_.clear();
    throw;
  }
  // The count drops before sending, so a failure in Envia doesn't leave later writes waiting. A
  // nested step sends nothing itself.
  if (--juntando_ == 0) Envia();
}

}  // namespace marvek

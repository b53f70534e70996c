#include "Sentencia.h"

#include <atomic>
#include <stdexcept>

#include "EscriturasJuntas.h"
#include "QuietClose.h"
#include "THorario.h"

namespace marvek {

namespace {

std::atomic<std::uint64_t> ejecuciones{0}, siguientes{0};

}  // namespace

CuentaDeSentencias SentenciasEjecutadas() {
  return {ejecuciones.load(std::memory_order_relaxed), siguientes.load(std::memory_order_relaxed)};
}

void AnotaEjecucion() { ejecuciones.fetch_add(1, std::memory_order_relaxed); }

Sentencia::Sentencia(soci::session& sql, std::string texto, std::vector<Dato> parametros,
                     std::vector<Dato> columnas)
    : sql_(sql), texto_(std::move(texto)), tipos_(parametros), st_(sql) {
  parametros_.resize(parametros.size());
  for (std::size_t i = 0; i < parametros.size(); ++i) parametros_[i].dato = parametros[i];
  columnas_.resize(columnas.size());
  for (std::size_t i = 0; i < columnas.size(); ++i) columnas_[i].dato = columnas[i];
}

// A statement kept prepared outlives the connection's loss, and its plain destructor would throw then.
Sentencia::~Sentencia() { CloseStatementQuietly(sql_, st_); }

void Sentencia::Prepara() {
  // The storage vectors never grow after this point, so the bound references stay valid.
  for (auto& c : columnas_) {
    switch (c.dato) {
      case Dato::Int: st_.exchange(soci::into(c.i, c.ind)); break;
      case Dato::Long: st_.exchange(soci::into(c.l, c.ind)); break;
      case Dato::Fecha: st_.exchange(soci::into(c.t, c.ind)); break;
      case Dato::Texto: st_.exchange(soci::into(c.s, c.ind)); break;
    }
  }
  for (auto& p : parametros_) {
    switch (p.dato) {
      case Dato::Int: st_.exchange(soci::use(p.i)); break;
      case Dato::Long: st_.exchange(soci::use(p.l)); break;
      case Dato::Fecha: st_.exchange(soci::use(p.t)); break;
      case Dato::Texto: st_.exchange(soci::use(p.s)); break;
    }
  }
  st_.alloc();
  st_.prepare(texto_);
  st_.define_and_bind();
  preparada_ = true;
}

Sentencia& Sentencia::Int(std::size_t i, std::int64_t v) {
  auto& p = parametros_.at(i);
  if (p.dato == Dato::Long)
    p.l = v;
  else
    p.i = static_cast<int>(v);
  return *this;
}

Sentencia& Sentencia::Fecha(std::size_t i, const DateTime& v) {
  parametros_.at(i).t = v.ToTm();
  return *this;
}

Sentencia& Sentencia::Cadena(std::size_t i, const std::string& v) {
  parametros_.at(i).s = v;
  return *this;
}

void Sentencia::Ejecuta() {
  if (juntas_ && juntas_->Juntando()) {
    // Only rows' writes go in a block; anything else (a savepoint, a change of the tables) runs alone.
    if (EsEscrituraDeFilas(texto_)) {
      juntas_->Anota(*this, Valores());
      return;
    }
    juntas_->Envia();
  }
  Corre();
}

void Sentencia::Corre() {
  AnotaEjecucion();
  if (!preparada_) Prepara();
  st_.execute(true);
}

std::vector<ValorNativo> Sentencia::Valores() const {
  std::vector<ValorNativo> valores(parametros_.size());
  for (std::size_t i = 0; i < parametros_.size(); ++i) {
    const Valor& p = parametros_[i];
    ValorNativo& v = valores[i];
    v.dato = p.dato;
    v.entero = p.dato == Dato::Long ? p.l : p.i;
    v.fecha = p.t;
    v.texto = p.s;
  }
  return valores;
}

void Sentencia::EjecutaCon(const std::vector<ValorNativo>& valores) {
  for (std::size_t i = 0; i < parametros_.size() && i < valores.size(); ++i) {
    Valor& p = parametros_[i];
    p.i = static_cast<int>(valores[i].entero);
    p.l = valores[i].entero;
    p.t = valores[i].fecha;
    p.s = valores[i].texto;
  }
  Corre();
}

bool Sentencia::Abre() {
  if (juntas_) juntas_->Envia();
  ejecuciones.fetch_add(1, std::memory_order_relaxed);
  if (!preparada_) Prepara();
  return st_.execute(true);
}

bool Sentencia::Siguiente() {
  siguientes.fetch_add(1, std::memory_order_relaxed);
  return st_.fetch();
}

std::int64_t Sentencia::ColInt(std::size_t i) const {
  const auto& c = columnas_.at(i);
  if (c.ind == soci::i_null) return 0;
  return c.dato == Dato::Long ? c.l : c.i;
}

DateTime Sentencia::ColFecha(std::size_t i) const {
  const auto& c = columnas_.at(i);
  if (c.ind == soci::i_null) return FechaVacia();
  return DateTime::FromTm(c.t);
}

std::string Sentencia::ColTexto(std::size_t i) const {
  const auto& c = columnas_.at(i);
  return c.ind == soci::i_null ? std::string() : c.s;
}

void LeeVentanas(const Sentencia& s, std::size_t primera, THorario& h) {
  int* ventanas[] = {&h.EntradaAntes,       &h.EntradaDespues,       &h.SalidaAntes,       &h.SalidaDespues,
                     &h.EntradaComidaAntes, &h.EntradaComidaDespues, &h.SalidaComidaAntes, &h.SalidaComidaDespues};
  for (std::size_t i = 0; i < 8; ++i) *ventanas[i] = static_cast<int>(s.ColInt(primera + i));
}

char Sentencia::ColLetra(std::size_t i) const {
  const std::string s = ColTexto(i);
  return s.empty() ? kStatusVacio : s[0];
}

}  // namespace marvek

// A statement prepared once on a session and run many times: its parameters
// and result columns are bound to storage held here, so each run only sets
// values. Parameters follow their placeholders' order in the text.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "DateTime.h"

namespace marvek {

enum class Dato { Int, Long, Fecha, Texto };

// How many times the prepared statements of the process ran and read a row
// after their first, for the benchmarks' statements per punch.
struct CuentaDeSentencias {
  std::uint64_t Ejecuciones = 0;
  std::uint64_t Siguientes = 0;
};
CuentaDeSentencias SentenciasEjecutadas();
// Counts a statement run outside these objects (a block of joined writes).
void AnotaEjecucion();

class EscriturasJuntas;
struct ValorNativo;

class Sentencia {
public:
  Sentencia(soci::session& sql, std::string texto, std::vector<Dato> parametros, std::vector<Dato> columnas = {});
  ~Sentencia();
  Sentencia(const Sentencia&) = delete;
  Sentencia& operator=(const Sentencia&) = delete;

  const std::string& Texto() const { return texto_; }

  Sentencia& Int(std::size_t i, std::int64_t v);
  Sentencia& Fecha(std::size_t i, const DateTime& v);
  Sentencia& Cadena(std::size_t i, const std::string& v);

  // Runs a statement without result rows. It does not ask how many rows
  // changed: that costs the server another round trip on every run. Inside
  // a step of joined writes it waits to go with the step's others.
  void Ejecuta();
  // Runs a query and reads its first row; false when it has none. The writes
  // of a step waiting to go are sent first.
  bool Abre();
  // Reads the next row; false at the end.
  bool Siguiente();

  // Columns of the current row; a null reads as 0, an empty text or the empty-slot date.
  std::int64_t ColInt(std::size_t i) const;
  DateTime ColFecha(std::size_t i) const;
  std::string ColTexto(std::size_t i) const;
  char ColLetra(std::size_t i) const;

  // The joined writes of the connection this statement's writes wait in.
  void EnviaCon(EscriturasJuntas* juntas) { juntas_ = juntas; }
  const std::vector<Dato>& Tipos() const { return tipos_; }

private:
  friend class EscriturasJuntas;
  // The values set for the parameters, and a run with values taken that way.
  std::vector<ValorNativo> Valores() const;
  void EjecutaCon(const std::vector<ValorNativo>& valores);

  struct Valor {
    Dato dato = Dato::Int;
    int i = 0;
    long long l = 0;
    std::tm t{};
    std::string s;
    soci::indicator ind = soci::i_ok;
  };
  void Prepara();
  void Corre();

  soci::session& sql_;
  std::string texto_;
  std::vector<Valor> parametros_;
  std::vector<Valor> columnas_;
  std::vector<Dato> tipos_;
  soci::statement st_;
  bool preparada_ = false;
  EscriturasJuntas* juntas_ = nullptr;
};

struct THorario;
// The eight window widths of a schedule, read from consecutive columns in the
// order EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues,
// EntradaComidaAntes, EntradaComidaDespues, SalidaComidaAntes, SalidaComidaDespues.
void LeeVentanas(const Sentencia& s, std::size_t primera, THorario& h);

}  // namespace marvek

// Punches of open, control and rest days, and punches stored as not valid.
#include <soci/soci.h>

#include "EscribeDia.h"
#include "SentenciasPreparadas.h"
#include "checadas/Calculo.h"

namespace marvek::push {

// Adds a punch to an existing day row, numAsistencia. The minutes are worked out before the
// writes, from entrada to this punch.
void UpdateAbierto(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, int numAsistencia,
                   const DateTime& checada, int tipo, const std::string& temperatura, const RecordTerminal& rt,
                   const TiempoExtra& te, int tipoFestivo, int tipoDia, const DateTime& entrada) {
  // Stays empty unless CierreAbiertoFestivo accepts the day and holiday types; RegistraAbierto
  // receives it either way.
  std::optional<MinutosDia> festivo;
  // The push server counts the worked minutes with their sign (MinutesBetween).
  if (CierreAbiertoFestivo(tipoDia, tipoFestivo, te))
    festivo = MinutosAbiertoFestivo(MinutesBetween(entrada, checada), te);
  s.JuntaEscrituras([&] {
    GuardaChecada(s, lote, claveEmpleado, checada, tipo, temperatura, rt);
    RegistraAbierto(s, numAsistencia, tipo, checada, festivo);
  });
}

// Writes the punch row alone and leaves the day rows as they are, so there is no second write to
// join.
void NoValida(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
              const std::string& temperatura, const RecordTerminal& rt) {
  GuardaChecada(s, lote, claveEmpleado, checada, tcNoValida, temperatura, rt);
}

// The same punch is stored as tcEntrada and opens the new day row, both inside one JuntaEscrituras
// call.
void InsertAbierto(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
                   const std::string& temperatura, const RecordTerminal& rt, int tipoDia, const THorario& ho) {
  s.JuntaEscrituras([&] {
    GuardaChecada(s, lote, claveEmpleado, checada, tcEntrada, temperatura, rt);
    InsertaDiaAbierto(s, claveEmpleado, checada, ho, tipoDia);
  });
}

}  // namespace marvek::push

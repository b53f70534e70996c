#include "data/Sanciones.h"

#include <string>

#include "SentenciasPreparadas.h"

#include "data/Rows.h"

namespace marvek::push {
namespace {
constexpr const char* kLateDay = "A.ClaveEmpleado = :Clave AND A.Retardo > A.Tolerancia AND A.Entrada BETWEEN :Desde AND :Hasta";
}  // namespace

PeriodoRetardos CalculaPeriodos(SentenciasPreparadas& s, const DateTime& fecha, int periodoRetardos) {
  Sentencia& q = s.Prepara(
      "SELECT FIRST 1 CAST(FechaINI AS TIMESTAMP), CAST(FechaFIN AS TIMESTAMP), COUNT(*) FROM Periodos "
      "WHERE :Fecha BETWEEN FechaINI AND FechaFIN AND TipoPeriodo = :Tipo GROUP BY FechaINI, FechaFIN",
      {Dato::Fecha, Dato::Int}, {Dato::Fecha, Dato::Fecha, Dato::Long});
  q.Fecha(0, fecha.DatePart()).Int(1, periodoRetardos);
  PeriodoRetardos period;
  if (!q.Abre() || q.ColInt(2) <= 0) return period;
  period.existe = true;
  period.fechaINI = q.ColFecha(0).DatePart();
  period.fechaFIN = q.ColFecha(1).DatePart().AddSeconds(23 * 3600 + 59 * 60 + 59);
  return period;
}

int NumRetardos(SentenciasPreparadas& s, int claveEmpleado, const PeriodoRetardos& pe) {
  Sentencia& q = s.Prepara(std::string("SELECT COUNT(*) FROM Asistencia A WHERE ") + kLateDay,
                           {Dato::Int, Dato::Fecha, Dato::Fecha}, {Dato::Long});
  q.Int(0, claveEmpleado).Fecha(1, pe.fechaINI).Fecha(2, pe.fechaFIN);
  return q.Abre() ? static_cast<int>(q.ColInt(0)) : 0;
}

void SuprimeIncidenciasPorRetardos(SentenciasPreparadas& s, int claveEmpleado, const PeriodoRetardos& pr) {
  s.Prepara("DELETE FROM Incidencias WHERE ClaveEmpleado = :Clave AND ClaveIncidencia = 100 "
            "AND FechaIncidencia BETWEEN :Desde AND :Hasta",
            {Dato::Int, Dato::Fecha, Dato::Fecha})
      .Int(0, claveEmpleado)
      .Fecha(1, pr.fechaINI)
      .Fecha(2, pr.fechaFIN)
      .Ejecuta();
  for (const char* column : {"ClaveIncidencia_1", "ClaveIncidencia_2"}) {
    s.Prepara(std::string("UPDATE Asistencia SET ") + column + " = 0 WHERE ClaveEmpleado = :Clave AND " + column +
                  " = 100 AND CAST(Entrada AS DATE) BETWEEN :Desde AND :Hasta",
              {Dato::Int, Dato::Fecha, Dato::Fecha})
        .Int(0, claveEmpleado)
        .Fecha(1, pr.fechaINI)
        .Fecha(2, pr.fechaFIN)
        .Ejecuta();
  }
}

std::vector<AsistenciaConRetardo> GetIncidenciasPorRetardos(SentenciasPreparadas& s, int claveEmpleado,
                                                            const PeriodoRetardos& pr) {
  Sentencia& q = s.Prepara(std::string("SELECT A.NumAsistencia, A.Entrada, A.Retardo, A.Tolerancia, "
                                       "A.ClaveIncidencia_1, A.ClaveIncidencia_2 FROM Asistencia A WHERE ") +
                               kLateDay + " ORDER BY A.Entrada",
                           {Dato::Int, Dato::Fecha, Dato::Fecha}, Columnas({Enteros(1), {Dato::Fecha}, Enteros(4)}));
  q.Int(0, claveEmpleado).Fecha(1, pr.fechaINI).Fecha(2, pr.fechaFIN);
  std::vector<AsistenciaConRetardo> days;
  for (bool hay = q.Abre(); hay; hay = q.Siguiente()) {
    RowReader r(q);
    AsistenciaConRetardo d;
    d.numAsistencia = r.Int();
    d.entrada = r.Time();
    d.retardo = r.Int();
    d.tolerancia = r.Int();
    d.claveIncidencia1 = r.Int();
    d.claveIncidencia2 = r.Int();
    days.push_back(d);
  }
  return days;
}

bool JustificaRetardo(SentenciasPreparadas& s, int claveIncidencia) {
  Sentencia& q = s.Prepara("SELECT CAST(Tipo AS INTEGER) FROM CatalogoIncidencias WHERE ClaveIncidencia = :Clave",
                           {Dato::Int}, {Dato::Int});
  q.Int(0, claveIncidencia);
  return q.Abre() && q.ColInt(0) != 2;
}

void UpdateIncidenciaRetardos(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, int numAsistencia) {
  const DateTime day = fecha.DatePart();
  s.Prepara("DELETE FROM Incidencias WHERE ClaveEmpleado = :Clave AND Incidencia = 'A' AND FechaIncidencia = :Fecha",
            {Dato::Int, Dato::Fecha})
      .Int(0, claveEmpleado)
      .Fecha(1, day)
      .Ejecuta();
  s.Prepara("INSERT INTO Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, Tipo, ClaveEmpleado, "
            "FechaIncidencia, LoginAplico) VALUES (NEXT VALUE FOR NumIncidencia, 'A', 100, 1, :Clave, :Fecha, "
            "'VAVO DOV')",
            {Dato::Int, Dato::Fecha})
      .Int(0, claveEmpleado)
      .Fecha(1, day)
      .Ejecuta();
  s.Prepara("UPDATE Asistencia SET ClaveIncidencia_1 = 100 WHERE ClaveEmpleado = :Clave AND NumAsistencia = :Num",
            {Dato::Int, Dato::Int})
      .Int(0, claveEmpleado)
      .Int(1, numAsistencia)
      .Ejecuta();
}

}  // namespace marvek::push

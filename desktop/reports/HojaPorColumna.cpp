/*
 * Turns the day rows of the attendance query into one sheet line per employee. CreaHoja first
 * groups row numbers by employee and date, then walks the days of the range; Lee unpacks a day's
 * first row, and DiaNormal or OtroDia turns it into the cell text while adding to the employee's
 * Cuentas. Query order therefore matters: the first row of a day decides its cell. Minutes are
 * summed as numbers and become hours at the end.
 */
#include "HojaPorColumna.h"

#include <cstdio>
#include <utility>
#include <map>

#include "Text.h"
#include "Tools.h"

namespace marvek::reports {
namespace {

// Longest cell, in bytes. Two punch lines of 16 and the two-character break take 34 and fit; a
// description above a punch line has 22 left before the end of the times is cut.
constexpr std::size_t kAnchoCelda = 40;

// One day's row as the sheet reads it.
struct DiaLeido {
  std::string tipo, status;
  bool entrada = false, salida = false;
  std::string horaEntrada, horaSalida, horaComidaInicio, horaComidaFin;
  long long tipoIncidenciaA = -1, claveIncidenciaA = 0;
  std::string cortaA, largaA;
  long long retardo = 0, tolerancia = 0, extraAutorizado = 0;
};

// A null moment gives an empty text, which LineaDeChecadas later writes as "00:00".
std::string Hora(const ui::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return "";
  return MomentoDe(v).Format("HH:mm");
}

DiaLeido Lee(const Resultado& r, std::size_t i) {
  const auto texto = [&](const char* c) { return ui::ValueText(r.Valor(i, c)); };
  const auto numero = [&](const char* c) { return ui::ValueToInt(r.Valor(i, c)); };
  DiaLeido d;
  d.tipo = texto("Tipo");
  d.status = texto("Status");
  d.entrada = texto("StatusEntrada") == "S";
  d.salida = texto("StatusSalida") == "S";
  d.horaEntrada = Hora(r.Valor(i, "RegistroEntrada"));
  d.horaSalida = Hora(r.Valor(i, "RegistroSalida"));
  d.horaComidaInicio = Hora(r.Valor(i, "RegistroEntradaComida"));
  d.horaComidaFin = Hora(r.Valor(i, "RegistroSalidaComida"));
  d.tipoIncidenciaA = numero("IATipo");
  d.claveIncidenciaA = numero("ClaveIncidenciaA");
  d.cortaA = texto("DescripcionIncidenciaCortaA");
  d.largaA = texto("DescripcionIncidenciaA");
  d.retardo = numero("MinutosRetardo");
  d.tolerancia = numero("EntradaTolerancia");
  d.extraAutorizado = numero("TiempoEA");
  return d;
}

// What a day with one punch appends: the punch line with "00:00" for the missing one.
std::string UnaChecada(const DiaLeido& d) {
  if (d.entrada && !d.salida) return kSaltoDeCelda + LineaDeChecadas(d.horaEntrada, "");
  if (d.salida && !d.entrada) return kSaltoDeCelda + LineaDeChecadas("", d.horaSalida);
  return "";
}

// Totals of one employee over the range, with extra in minutes. A day need not count as worked or
// absent: a normal day without punches but with an incidence of a type other than 3 adds to
// neither.
struct Cuentas {
  long long retardos = 0, extra = 0, laborados = 0, faltas = 0;
};

// A normal or vacation day: its first row alone makes the cell.
std::string DiaNormal(const DiaLeido& d, Cuentas& c) {
  // The tolerance itself is still on time: with 10 minutes allowed, 10 late is not counted and 11
  // is.
  if (d.retardo > d.tolerancia) ++c.retardos;
  c.extra += d.extraAutorizado;
  const bool conIncidencia = d.claveIncidenciaA >= 1;
  std::string celda;
  if (d.entrada && d.salida) {
    // An incidence of type 3 overrides the punches: its short name takes the first line, the lunch
    // line is dropped and the day does not count as worked.
    if (d.tipoIncidenciaA == 3) {
      celda = d.cortaA + kSaltoDeCelda + LineaDeChecadas(d.horaEntrada, d.horaSalida);
    } else {
      celda = LineaDeChecadas(d.horaEntrada, d.horaSalida) + kSaltoDeCelda +
              LineaDeChecadas(d.horaComidaInicio, d.horaComidaFin);
      ++c.laborados;
    }
  } else {
    // With no punch at all UnaChecada adds nothing, so the cell is just the incidence or the
    // status.
    celda = (conIncidencia ? d.cortaA : d.status) + UnaChecada(d);
  }
  // Vacation days also come through here but never count as absences. On a normal day type 3
  // counts whatever the status; any other incidence excuses it, so "Falta" with such an incidence
  // adds nothing.
  if (d.tipo == "Normal") {
    if (d.tipoIncidenciaA == 3)
      ++c.faltas;
    else if (!conIncidencia && (d.status == "Falta" || d.status == "Sin Entrada" || d.status == "Sin Salida"))
      ++c.faltas;
  }
  return celda;
}

// Any other kind of day: every row adds its overtime, the first makes the cell.
std::string OtroDia(const DiaLeido& d, Cuentas& c) {
  std::string celda = d.tipo;
  const bool conIncidencia = d.claveIncidenciaA >= 1;
  if (d.tipo == "Abierto") celda = conIncidencia ? d.cortaA : d.status;
  // Kinds other than "Control de Asistencia" finish inside this block and need both punches to
  // count as worked. A rest day punched 08:00 to 17:00 reads "Desc. Trab." above its times.
  if (d.tipo != "Control de Asistencia") {
    if (d.entrada && d.salida) {
      if (d.tipo == "Descanso") celda = "Desc. Trab.";
      celda += kSaltoDeCelda + LineaDeChecadas(d.horaEntrada, d.horaSalida);
      ++c.laborados;
    } else {
      celda += UnaChecada(d);
    }
    return celda;
  }
  celda = d.status;
  // Counted from the status before an incidence can replace the text, so the absence stands even
  // when the cell shows the incidence. "Falta Justificada" is only shortened, not counted.
  if (celda == "Falta") ++c.faltas;
  if (celda == "Falta Justificada") celda = "Falta Just.";
  if (conIncidencia) celda = Trim(d.cortaA).empty() ? d.largaA : d.cortaA;
  if (d.entrada && d.salida) {
    celda += kSaltoDeCelda + LineaDeChecadas(d.horaEntrada, d.horaSalida);
    ++c.laborados;
  } else if (d.entrada || d.salida) {
    celda += UnaChecada(d);
    // For this kind of day a single punch is enough to count as worked.
    ++c.laborados;
  }
  return celda;
}

}  // namespace

std::string LineaDeChecadas(const std::string& primera, const std::string& segunda) {
  char text[64];
  // "08:00" and an empty second time give " 08:00     00:00". snprintf cuts longer input to the
  // buffer and still terminates it.
  std::snprintf(text, sizeof text, " %-5s     %s", (primera.empty() ? "00:00" : primera.c_str()),
                (segunda.empty() ? "00:00" : segunda.c_str()));
  return text;
}

std::vector<FilaHoja> CreaHoja(const Resultado& r, const DateTime& primerDia, int dias,
                               const std::function<std::int64_t(long long)>& tiempoLaborado) {
  std::vector<FilaHoja> hoja;
  // The rows of each employee and day, in query order.
  std::map<long long, std::map<std::int64_t, std::vector<std::size_t>>> porDia;
  for (std::size_t i = 0; i < r.filas.size(); ++i) {
    const long long clave = ui::ValueToInt(r.Valor(i, "ClaveEmpleado"));
    // This test must come before the porDia[clave] below, which creates the entry; so an employee
    // gets one line even when the rows are not contiguous.
    if (porDia.find(clave) == porDia.end()) {
      FilaHoja fila;
      fila.claveEmpleado = clave;
      fila.nombre = ui::ValueText(r.Valor(i, "Nombre"));
      hoja.push_back(std::move(fila));
    }
    // The time of day is dropped so that the key equals the one built from d0 in the lookup below.
    porDia[clave][MomentoDe(r.Valor(i, "Fecha")).DatePart().Ms()].push_back(i);
  }
  const DateTime d0 = primerDia.DatePart();
  for (FilaHoja& fila : hoja) {
    const auto& delEmpleado = porDia[fila.claveEmpleado];
    Cuentas c;
    fila.dias.assign(static_cast<std::size_t>(std::max(0, dias)), "");
    for (int k = 0; k < dias; ++k) {
      const auto found = delEmpleado.find(d0.AddDays(k).Ms());
      // Days are looked up from the range, so rows dated outside it add to no total, though their
      // employee still has a line.
      if (found == delEmpleado.end()) continue;
      const DiaLeido primero = Lee(r, found->second.front());
      std::string celda;
      if (primero.tipo == "Normal" || primero.tipo == "Vacaciones") {
        celda = DiaNormal(primero, c);
      } else {
        celda = OtroDia(primero, c);
        // Later rows of the day bring only their overtime: 30 minutes in the first and 45 in the
        // second add 75.
        for (std::size_t j = 1; j < found->second.size(); ++j) c.extra += Lee(r, found->second[j]).extraAutorizado;
      }
      if (celda.size() > kAnchoCelda) celda.resize(kAnchoCelda);
      fila.dias[static_cast<std::size_t>(k)] = celda;
    }
    fila.retardos = c.retardos;
    fila.tiempoExtra = MinutosAHoras(c.extra);
    fila.laborados = c.laborados;
    fila.faltas = c.faltas;
    fila.tiempoLaborado = MinutosAHoras(tiempoLaborado(fila.claveEmpleado));
  }
  return hoja;
}

}  // namespace marvek::reports

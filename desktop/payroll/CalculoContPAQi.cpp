/*
 * Turns the payroll days into movements, each a key and a value for one employee and date, and
 * later fills in their descriptions. CalculaMovimientos goes through the days once and may add
 * several movements for one day; Horas carries the overtime total from day to day. The days must
 * come grouped by employee, because a change of employee is what resets that total.
 */
#include "CalculoContPAQi.h"

#include "Text.h"

namespace marvek::payroll {
namespace {

constexpr int kFaltaPorRetardos = 100;
constexpr int kVacaciones = 200;

// The overtime split of one employee: A hours so far, L the double hours of the period.
class Horas {
public:
  // Keeps a reference, so the options must outlive this object.
  Horas(const OpcionesContPAQi& o) : o_(o) {}
  void Empleado() { acumuladas_ = 0; }

  // Splits the day's hours at the limit. With a limit of 9 and 7 hours so far, a day of 4 gives 2
  // double and 2 triple; reaching exactly 9 is still double. The total grows even when a kind is
  // switched off, so the switch drops movements without moving the limit.
  template <class Append>
  void Dia(double v, Append append) {
    const double l = o_.horasDobles;
    if (acumuladas_ >= l) {
      if (o_.triples) append(o_.claveTriple, v);
    } else if (acumuladas_ + v > l) {
      if (o_.dobles) append(o_.claveDoble, l - acumuladas_);
      if (o_.triples) append(o_.claveTriple, v - (l - acumuladas_));
    } else if (o_.dobles) {
      append(o_.claveDoble, v);
    }
    acumuladas_ += v;
  }

private:
  const OpcionesContPAQi& o_;
  double acumuladas_ = 0;
};

}  // namespace

// 75 minutes give 1.25 with decimals and 1.15 without: 1 hour plus 15 minutes over 100.
double ValorRetardo(int minutos, bool decimales) {
  return decimales ? Redondea4(minutos / 60.0) : minutos / 60 + (minutos % 60) / 100.0;
}

std::vector<Movimiento> CalculaMovimientos(const std::vector<DiaNomina>& dias, const DateTime& hoy,
                                           const OpcionesContPAQi& o) {
  std::vector<Movimiento> movimientos;
  Horas horas(o);
  int empleado = -1;
  for (const DiaNomina& d : dias) {
    if (d.claveEmpleado != empleado) {
      empleado = d.claveEmpleado;
      horas.Empleado();
    }
    const auto append = [&](const std::string& clave, double valor, const std::string& incidencia = {}) {
      // The value is a currency of four decimals.
      movimientos.push_back(
          {d.claveEmpleado, d.nombre, d.fecha.DatePart(), clave, incidencia, Redondea4(valor), d.referencia});
    };
    const std::string status = StatusDelDia(d, hoy);
    // Days with incidence kFaltaPorRetardos are left out here; the late-arrival branch below
    // handles them when the status is "Asistencia".
    if (o.faltas && d.claveIncidencia != kFaltaPorRetardos &&
        (status == "Falta" || status == "Sin Entrada" || status == "Sin Salida"))
      append(o.claveAusentismo, 1);
    // Only minutes beyond the tolerance count: a delay equal to it adds nothing. The value is the
    // time late, or a plain 1 per late arrival when retardosHorasMinutos is off.
    if (o.retardos && status == "Asistencia" && d.retardo > d.tolerancia) {
      if (d.claveIncidencia == kFaltaPorRetardos && !o.incidenciasVarias)
        append(o.claveAusentismo, 1);
      else
        append(o.claveRetardos, o.retardosHorasMinutos ? ValorRetardo(d.retardo, o.fraccionesDecimales) : 1);
    }
    if (o.diasTrabajados && status == "Asistencia") append(o.claveDiasTrabajados, 1);
    if (o.incidenciasVarias && status == "Vacaciones")
      append(d.claveIncidencia == kVacaciones ? o.claveVacaciones : d.cortaA, 1, d.descripcionA);
    if (o.incidenciasVarias && d.claveIncidenciaA > 0 && (d.tipoA == 0 || d.tipoA == 3 || d.tipoA == 4))
      append(d.cortaA, 1, d.descripcionA);
    if (d.tiempoExtraAutorizado > 0 && (o.dobles || o.triples)) {
      const double v = HorasDelDia(d.tiempoExtraAutorizado, o.redondeo, o.fraccionesDecimales);
      if (v > 0) horas.Dia(v, [&](const std::string& clave, double valor) { append(clave, valor); });
    }
  }
  return movimientos;
}

void DescribeMovimientos(std::vector<Movimiento>& movimientos, const OpcionesContPAQi& o,
                         const std::function<std::string(const std::string& clave)>& descripcion) {
  // claveVacaciones is not in this list: vacation movements keep the incidence's own text unless
  // their key equals one of these.
  for (const std::string* campo :
       {&o.claveAusentismo, &o.claveRetardos, &o.claveDiasTrabajados, &o.claveDoble, &o.claveTriple}) {
    const std::string clave = Trim(*campo);
    const std::string texto = descripcion(clave);
    for (Movimiento& m : movimientos)
      if (Trim(m.claveIncidencia) == clave) m.incidencia = texto;
  }
}

}  // namespace marvek::payroll

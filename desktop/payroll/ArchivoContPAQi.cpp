/*
 * Turns a list of movements into fixed-width text lines: an "E" line that opens each employee's
 * block and a "D" line for each movement. Linea pads every value to its field and notes the ones
 * that do not fit. Lines and rejections are returned side by side, so a result with rejections
 * still holds all its lines, and the caller has to look at both.
 */
#include "ArchivoContPAQi.h"

#include <cmath>

#include "NumerosRegionales.h"
#include "Text.h"

namespace marvek::payroll {
namespace {

std::string Blancos(std::size_t n) { return std::string(n, ' '); }

// Builds one line field by field; a value longer than its field is noted and not written.
class Linea {
public:
  // Keeps references to the movement and the rejection list, so a Linea must not outlive either;
  // here each one lives for a single expression.
  Linea(const Movimiento& m, std::vector<std::string>& rechazos) : m_(m), rechazos_(rechazos) {}

  Linea& Fijo(const std::string& text) {
    text_ += text;
    return *this;
  }
  Linea& Izquierda(const std::string& value, std::size_t ancho, const char* campo) {
    return Campo(value, ancho, campo, false);
  }
  Linea& Derecha(const std::string& value, std::size_t ancho, const char* campo) {
    return Campo(value, ancho, campo, true);
  }
  std::string Texto() const { return text_; }

private:
  Linea& Campo(const std::string& value, std::size_t ancho, const char* campo, bool derecha) {
    // Counts characters and not bytes, so accents do not shift the columns: "Peña" is four
    // characters in five bytes and gets three blanks in a field of seven.
    const std::size_t largo = Utf8Length(value);
    if (largo > ancho) {
      rechazos_.push_back("Empleado " + std::to_string(m_.claveEmpleado) + " " + m_.nombre + ": el campo \"" + campo +
                          "\" tiene " + std::to_string(largo) + " caracteres y caben " + std::to_string(ancho) +
                          " (" + value + ")");
      // Blanks of the full width keep the fields behind it in their columns.
      text_ += Blancos(ancho);
      return *this;
    }
    text_ += derecha ? Blancos(ancho - largo) + value : value + Blancos(ancho - largo);
    return *this;
  }

  const Movimiento& m_;
  std::vector<std::string>& rechazos_;
  std::string text_;
};

std::string LineaE(const Movimiento& m, const EncabezadoContPAQi& e, std::vector<std::string>& rechazos) {
  std::string clave = std::to_string(m.claveEmpleado);
  // The reference replaces the employee number as the key. An empty one is noted as a rejection,
  // and its line is still written with seven blanks.
  if (e.usarReferencia) {
    clave = Trim(m.referencia);
    if (clave.empty())
      rechazos.push_back("Empleado " + std::to_string(m.claveEmpleado) + " " + m.nombre + ": no tiene Referencia");
  }
  return Linea(m, rechazos).Fijo("E").Fijo(Blancos(7)).Izquierda(clave, 7, "Clave").Fijo(Blancos(88)).Texto();
}

std::string LineaD(const Movimiento& m, const EncabezadoContPAQi& e, std::vector<std::string>& rechazos) {
  // Late arrivals are written as a whole count unless the header asks for hours and minutes: 3.9
  // becomes 3, with the fraction cut and not rounded. Other values go out with two decimals and
  // the header's separator.
  const bool cuenta = !e.retardosHorasMinutos && Trim(m.claveIncidencia) == Trim(e.claveRetardos);
  const std::string valor = cuenta ? std::to_string(static_cast<long long>(std::trunc(m.valor)))
                                   : NumeroFijo(m.valor, 2, e.separador);
  return Linea(m, rechazos)
      .Fijo("D ")
      .Izquierda(Trim(e.tipoNomina), 23, "Tipo Nómina")
      .Derecha(std::to_string(e.periodo), 3, "Período")
      .Fijo(" 2")
      .Fijo(Blancos(19))
      .Izquierda(Trim(m.claveIncidencia), 34, "Clave Incidencia")
      .Derecha(valor, 15, "Valor")
      .Fijo(" ")
      .Fijo(m.fecha.Format("dd/MM/yyyy") + ",00:0")
      .Fijo(" ")
      .Fijo(m.fecha.Format("yyyy"))
      .Fijo(" ")
      .Fijo(Blancos(27))
      .Texto();
}

}  // namespace

std::string NombreMovimientos(int periodo) { return "MovimientoDYH_" + std::to_string(periodo) + ".txt"; }

LineasContPAQi LineasMovimientos(const std::vector<Movimiento>& movimientos, const EncabezadoContPAQi& e) {
  LineasContPAQi out;
  for (std::size_t i = 0; i < movimientos.size(); ++i) {
    const Movimiento& m = movimientos[i];
    // Compares with the previous movement only, so the list must come grouped by employee: 7, 7, 9
    // gives E D D E D, while 7, 9, 7 would open employee 7 twice.
    if (i == 0 || m.claveEmpleado != movimientos[i - 1].claveEmpleado) out.lineas.push_back(LineaE(m, e, out.rechazos));
    out.lineas.push_back(LineaD(m, e, out.rechazos));
  }
  return out;
}

}  // namespace marvek::payroll

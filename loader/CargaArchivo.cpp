// Loading one punch file: its header, then each record line handed to the
// engine unless its punch is stored already. A line that cannot be read is
// refused and the load goes on; a registration that stored nothing is a
// failed record. The records share the run's transactions; the file goes only
// when every record is stored and committed.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "Aviso.h"
#include "CalculaAsistencia.h"
#include "CalendarioFechas.h"
#include "ConexionPerdida.h"
#include "Fallos.h"
#include "LineasDeTexto.h"
#include "Quelmo.h"
#include "RegistroArchivo.h"
#include "Settings.h"
#include "Text.h"

namespace marvek {

namespace {

// What became of one record line.
enum class Registro { Guardado, Pendiente, Fallido, Rechazado };

// The engine logs a failed registration and goes on; a lost connection must
// stop the load instead, so a failure is followed by a look at the connection,
// which throws when it is gone.
void SigueConectado(CalculaAsistencia& motor) {
  motor.Prepara("SELECT 1 FROM RDB$DATABASE", {}, {Dato::Int}).Abre();
}

Registro Rechaza(int numero, const std::string& motivo) {
  Avisa("Línea " + std::to_string(numero) + " rechazada: " + motivo);
  return Registro::Rechazado;
}

// Stores the record's punch unless it is stored already; a registration that
// stored nothing is a failed record.
Registro CargaRegistro(CalculaAsistencia& motor, TRecordTerminal& terminal, const std::string& linea, int numero) {
  RegistroArchivo r;
  try {
    r = LeeRegistro(linea);
  } catch (const std::invalid_argument& e) {
    return Rechaza(numero, e.what());
  }
  if (!r.Checada) return Rechaza(numero, "fecha y hora inválida \"" + Recorta(r.HoraLeida) + "\"");
  if (FueraDelCalendario(*r.Checada))
    return Rechaza(numero, std::string(kFueraDelCalendario) + " \"" + Recorta(r.HoraLeida) + "\"");
  const std::string clave = std::to_string(r.ClaveEmpleado);
  if (!ExisteClaveEmpleado(motor, r.ClaveEmpleado)) {
    Avisa("El empleado " + clave + " no ha sido dado de alta");
    return Registro::Pendiente;
  }
  if (!TienePlan(motor, r.ClaveEmpleado)) {
    Avisa("El empleado " + clave + " no tiene un Plan de Asistencia");
    return Registro::Pendiente;
  }
  if (r.ClaveEmpleado <= 0) return Registro::Guardado;
  terminal.TipoChecada = r.TipoChecada;
  // The check and the registration hold the employee's turn, so another loader
  // or the push server beside this one cannot store the same punch twice.
  if (motor.RegistraChecadaNueva(r.ClaveEmpleado, terminal, *r.Checada, origen::kCargador) ==
      ResultadoRegistro::Fallida)
    SigueConectado(motor);
  if (!motor.ExisteChecada(r.ClaveEmpleado, *r.Checada)) {
    Avisa("Línea " + std::to_string(numero) + ": la checada del empleado " + clave + " del " +
          r.Checada->Format("yyyy-MM-dd HH:mm:ss") + " no se registró");
    return Registro::Fallido;
  }
  if (!r.Temperatura.empty()) motor.UpdateTemperatura(r.ClaveEmpleado, r.Temperatura, *r.Checada);
  return Registro::Guardado;
}

class Cuenta {
public:
  void Suma(Registro r) {
    if (r == Registro::Pendiente) pendiente_ = true;
    if (r == Registro::Fallido) ++resultado_.Fallidos;
    if (r == Registro::Rechazado) ++resultado_.Rechazadas;
  }
  ResultadoCarga Fin(bool detenida) const {
    ResultadoCarga r = resultado_;
    if (detenida) r.Fin = Carga::Detenida;
    else if (r.Fallidos > 0 || r.Rechazadas > 0) r.Fin = Carga::ConFallos;
    else if (pendiente_) r.Fin = Carga::Pendiente;
    return r;
  }

private:
  ResultadoCarga resultado_;
  bool pendiente_ = false;
};

ResultadoCarga SinEncabezado() {
  ResultadoCarga r;
  r.Fin = Carga::EncabezadoInvalido;
  return r;
}

// The punch description of the file's terminal; none (logged) when the header is unusable.
std::optional<TRecordTerminal> LeeEncabezado(LectorDeLineas& lineas, CalculaAsistencia& motor, const std::string& ruta,
                                             const ModoCarga& modo) {
  std::string serial, ip, programaDia = "0", proceso = "0";
  lineas.Siguiente(serial);
  lineas.Siguiente(ip);
  if (modo.LineasEncabezado == 4) {
    lineas.Siguiente(programaDia);
    lineas.Siguiente(proceso);
  }
  if (Trim(serial).empty() || Trim(ip).empty()) {
    Avisa("Archivo inválido: " + ruta);
    return std::nullopt;
  }
  TRecordTerminal terminal;
  terminal.Serial = serial;
  terminal.Modelo = modo.Modelo;
  terminal.IP = ip;
  terminal.ID_ProgramaDia = ToIntDef(Trim(programaDia), 0);
  terminal.ID_Proceso = ToIntDef(Trim(proceso), 0);
  if (modo.BuscaEstacion) {
    terminal.Estacion = GetEstacion(motor, serial);
    if (terminal.Estacion == 0) {
      Avisa("El número de serie no esta registrado");
      return std::nullopt;
    }
  }
  return terminal;
}

// The employees of a stretch of record lines; lines that cannot be read name none.
std::vector<int> Claves(const std::vector<std::pair<int, std::string>>& tramo) {
  std::vector<int> claves;
  for (const auto& [numero, linea] : tramo) {
    if (Trim(linea).empty()) continue;
    try {
      const RegistroArchivo r = LeeRegistro(linea);
      if (r.ClaveEmpleado > 0) claves.push_back(r.ClaveEmpleado);
    } catch (const std::invalid_argument&) {
      // Refused with its line when its turn comes.
    }
  }
  return claves;
}

// The record lines from line number `primera` on, in the file's order, a run's share of lines at a time: the
// share's employees are taken first, in key order, as every program takes them, so that its records share
// one transaction. Blank lines count as refused only when a record follows them, so a file may end with some.
void CargaRegistros(LectorDeLineas& lineas, CalculaAsistencia& motor, TRecordTerminal& terminal, int primera,
                    Cuenta& cuenta) {
  const std::size_t porTransaccion = static_cast<std::size_t>(ChecadasPorTransaccion());
  std::vector<std::pair<int, std::string>> tramo;
  std::vector<int> vacias;
  std::string linea;
  int numero = primera;
  for (bool quedan = true; quedan;) {
    tramo.clear();
    while (tramo.size() < porTransaccion && (quedan = lineas.Siguiente(linea))) tramo.emplace_back(numero++, linea);
    motor.TomaEmpleados(Claves(tramo));
    for (const auto& [n, l] : tramo) {
      if (Trim(l).empty()) {
        vacias.push_back(n);
        continue;
      }
      for (int vacia : vacias) cuenta.Suma(CargaRegistro(motor, terminal, "", vacia));
      vacias.clear();
      try {
        cuenta.Suma(CargaRegistro(motor, terminal, l, n));
      } catch (...) {
        // An error the engine passes on stops the load at this record.
        cuenta.Suma(Registro::Fallido);
        throw;
      }
    }
  }
}

void BorraArchivo(const std::string& ruta) {
  std::error_code ec;
  if (!std::filesystem::exists(ruta, ec)) return;
  if (!std::filesystem::remove(ruta, ec) && ec) Avisa("No se pudo borrar el archivo " + ruta + ": " + ec.message());
}

}  // namespace

ResultadoCarga LoadAttendanceFile(soci::session&, CalculaAsistencia& motor, const std::string& ruta,
                                  const ModoCarga& modo) {
  Cuenta cuenta;
  bool detenida = false;
  {
    CargaDeChecadas carga(motor);
    std::ifstream in(ruta, std::ios::binary);
    try {
      if (!in) throw std::runtime_error("no se pudo abrir " + ruta + ": " + std::strerror(errno));
      LectorDeLineas lineas(in);
      std::optional<TRecordTerminal> terminal = LeeEncabezado(lineas, motor, ruta, modo);
      if (!terminal) return SinEncabezado();
      CargaRegistros(lineas, motor, *terminal, modo.LineasEncabezado + 1, cuenta);
      if (in.bad()) throw std::runtime_error("error al leer " + ruta);
      // The file may go only once every punch it gave is committed.
      carga.Confirma();
    } catch (const FalloConfirmacion& e) {
      Avisa(std::string("No se pudieron guardar las checadas: ") + e.what());
      detenida = true;
    } catch (const std::exception& e) {
      Avisa(EsConexionPerdida(e) ? "Se perdió la conexión con la base de datos; la carga se detiene: " + std::string(e.what())
                                 : std::string("Error, al abrir el archivo de datos: ") + e.what());
      detenida = true;
    }
  }
  const ResultadoCarga r = cuenta.Fin(detenida);
  if (r.Fallidos > 0 || r.Rechazadas > 0 || detenida)
    Avisa("Registros que fallaron: " + std::to_string(r.Fallidos) + "; líneas rechazadas: " +
          std::to_string(r.Rechazadas) + "; se conserva el archivo " + ruta);
  if (r.Fin == Carga::Completa) BorraArchivo(ruta);
  return r;
}

}  // namespace marvek

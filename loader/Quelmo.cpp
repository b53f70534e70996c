#include "Quelmo.h"

#include <soci/soci.h>

#include <filesystem>
#include <fstream>

#include "Bitacora.h"
#include "CalculaAsistencia.h"
#include "DeteccionAnterior.h"
#include "Fallos.h"
#include "RegistroArchivo.h"
#include "Settings.h"
#include "Text.h"

namespace marvek {

namespace {

constexpr ModoCarga kModos[] = {
    {'W', "velquora.ini", "Login", false, 2, "Web", true},
    {'D', "Marvek.ini", "UserName", true, 4, "Suprema", true},
    {'A', "velquora.ini", "Login", false, 4, "Web", true},
    {'M', "velquora.ini", "Login", false, 4, "Manual", false},
    {'S', "Marvek.ini", "UserName", true, 2, "Web", true},
};

const char* const kTienePlan = "Select ClavePlan From Empleados Where ClaveEmpleado = :ClaveEmpleado ";
const char* const kExisteEmpleado =
    "Select cast(Count(*) as integer) as Existe From Empleados Where ClaveEmpleado = :ClaveEmpleado ";
const char* const kEstacion = "Select Estacion From Terminales Where Serial = :Serial ";

// Runs a check's query; a failure is logged under the check's label and answers 0.
template <class F>
int Consulta(const char* etiqueta, F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|" + etiqueta + "|Error: " + e.what());
    return 0;
  }
}

int PrimerEntero(Sentencia& s) {
  int valor = 0;
  bool primera = true;
  for (bool fila = s.Abre(); fila; fila = s.Siguiente()) {
    if (primera) valor = static_cast<int>(s.ColInt(0));
    primera = false;
  }
  return valor;
}

bool LeeLinea(std::istream& in, std::string& linea) {
  if (!std::getline(in, linea)) return false;
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  return true;
}

}  // namespace

std::optional<ModoCarga> BuscaModo(const std::string& letra) {
  for (const auto& m : kModos)
    if (letra.size() == 1 && letra[0] == m.Letra) return m;
  return std::nullopt;
}

std::string LimpiaRuta(std::string ruta) {
  std::erase(ruta, '"');
  if (ruta.size() >= 2 && ruta.front() == '\\' && ruta.back() == '\\') ruta = ruta.substr(1, ruta.size() - 2);
  return ruta;
}

bool TienePlan(CalculaAsistencia& motor, int clave) {
  return Consulta("Tiene Plan", [&] {
           return PrimerEntero(motor.Prepara(kTienePlan, {Dato::Int}, {Dato::Int}).Int(0, clave));
         }) > 0;
}

bool ExisteClaveEmpleado(CalculaAsistencia& motor, int clave) {
  return Consulta("Existe Empleado", [&] {
           return PrimerEntero(motor.Prepara(kExisteEmpleado, {Dato::Int}, {Dato::Int}).Int(0, clave));
         }) > 0;
}

int GetEstacion(CalculaAsistencia& motor, const std::string& serial) {
  return Consulta("Existe Terminal", [&] {
    return PrimerEntero(motor.Prepara(kEstacion, {Dato::Texto}, {Dato::Int}).Cadena(0, Trim(serial)));
  });
}

Carga LoadAttendanceFile(soci::session&, CalculaAsistencia& motor, const std::string& ruta, const ModoCarga& modo) {
  bool completa = true;
  {
    std::ifstream in(ruta, std::ios::binary);
    try {
      if (!in) throw std::runtime_error("no se pudo abrir " + ruta);
      std::string serial, ip, programaDia = "0", proceso = "0";
      LeeLinea(in, serial);
      LeeLinea(in, ip);
      if (modo.LineasEncabezado == 4) {
        LeeLinea(in, programaDia);
        LeeLinea(in, proceso);
      }
      if (Trim(serial).empty() || Trim(ip).empty()) {
        EscribeBitacora(BitacoraStamp() + "|Archivo inválido: " + ruta);
        return Carga::EncabezadoInvalido;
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
          EscribeBitacora(BitacoraStamp() + "|El número de serie no esta registrado");
          return Carga::EncabezadoInvalido;
        }
      }
      std::string linea;
      while (LeeLinea(in, linea)) {
        const RegistroArchivo r = LeeRegistro(linea);
        const std::string clave = std::to_string(r.ClaveEmpleado);
        if (!ExisteClaveEmpleado(motor, r.ClaveEmpleado)) {
          EscribeBitacora(BitacoraStamp() + "|El empleado " + clave + " no ha sido dado de alta");
          completa = false;
          continue;
        }
        if (!TienePlan(motor, r.ClaveEmpleado)) {
          EscribeBitacora(BitacoraStamp() + "|El empleado " + clave + " no tiene un Plan de Asistencia");
          completa = false;
          continue;
        }
        if (!r.Checada) {
          completa = false;
          continue;
        }
        if (r.ClaveEmpleado <= 0) continue;
        terminal.TipoChecada = r.TipoChecada;
        if (!motor.RegistraChecadaNueva(r.ClaveEmpleado, terminal, *r.Checada, origen::kCargador)) completa = false;
        if (!r.Temperatura.empty()) motor.UpdateTemperatura(r.ClaveEmpleado, r.Temperatura, *r.Checada);
      }
      if (in.bad()) throw std::runtime_error("error al leer " + ruta);
    } catch (const std::exception& e) {
      EscribeBitacora(BitacoraStamp() + "|Error, al abrir el archivo de datos: " + e.what());
      return Carga::Detenida;
    }
  }
  std::error_code ec;
  if (!completa) return Carga::Pendiente;
  if (std::filesystem::exists(ruta, ec)) std::filesystem::remove(ruta, ec);
  return Carga::Completa;
}

int EjecutaQuelmo(const std::vector<std::string>& argumentos) {
  if (argumentos.size() < 2) return 2;
  const auto modo = BuscaModo(argumentos[0]);
  if (!modo) {
    EscribeBitacora(BitacoraStamp() + "|Parámetros incorrectos");
    return 2;
  }
  try {
    const std::string ruta = LimpiaRuta(argumentos[1]);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruta, ec)) {
      EscribeBitacora(BitacoraStamp() + "|El Archivo " + ruta + " no existe");
      return 1;
    }
    auto sql = ConnectFromIni(*modo);
    if (!sql) return 1;
    CalculaAsistencia motor(*sql, std::make_unique<DeteccionAnterior>());
    const Carga carga = LoadAttendanceFile(*sql, motor, ruta, *modo);
    return carga == Carga::Completa || carga == Carga::Pendiente ? 0 : 1;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|Error: " + e.what());
    return 1;
  }
}

}  // namespace marvek

#include "Quelmo.h"

#include <soci/soci.h>

#include <filesystem>
#include <iostream>

#include "Aviso.h"
#include "CalculaAsistencia.h"
#include "ConexionPerdida.h"
#include "DeteccionAnterior.h"
#include "QuietClose.h"
#include "Text.h"

namespace marvek {

namespace {

constexpr ModoCarga kModos[] = {
    {'W', "velquora.ini", "Login", 2, "Web", true},
    {'D', "Marvek.ini", "UserName", 4, "Suprema", true},
    {'A', "velquora.ini", "Login", 4, "Web", true},
    {'M', "velquora.ini", "Login", 4, "Manual", false},
    {'S', "Marvek.ini", "UserName", 2, "Web", true},
};

const char* const kUso =
    "uso: quelmo MODO ARCHIVO\n"
    "  Carga un archivo de checadas de una terminal y calcula la asistencia de cada checada nueva.\n"
    "  MODO     W, A o M: conexión de velquora.ini; D o S: conexión de Marvek.ini\n"
    "           encabezado de 2 líneas (número de serie, IP) en W y S; de 4 en D, A y M\n"
    "           (además ID_ProgramaDia e ID_Proceso); M no exige que la terminal esté registrada\n"
    "  ARCHIVO  tras el encabezado, una checada por línea, campos separados por tabuladores:\n"
    "           clave del empleado, \"aaaa-mm-dd hh:mm:ss\", -, tipo de checada, ..., temperatura (campo 9)\n"
    "  Los archivos de configuración están junto al ejecutable, sección [Firebird]: Server, DataBase,\n"
    "  Login (velquora.ini) o UserName (Marvek.ini), Password cifrada, Port; scripts/new-program-folder\n"
    "  crea ambos. Los avisos se escriben en Bitacora/Bitacora.txt y en la salida de errores.\n"
    "  El archivo se borra cuando todas sus checadas quedaron guardadas.\n"
    "  Salida: 0 cargado (o en espera de empleados por dar de alta), 1 no se cargó por completo,\n"
    "  2 argumentos incorrectos.\n";

const char* const kEstacion = "Select Estacion From Terminales Where Serial = :Serial ";

// Runs a check's query; a failure is logged under the check's label and answers 0.
// A lost connection goes on to stop the load: every later record would fail too.
template <class F>
int Consulta(const char* etiqueta, F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    if (EsConexionPerdida(e)) throw;
    Avisa(std::string(etiqueta) + "|Error: " + e.what());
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

// Both checks read the employee's plan, which a load reads once per employee.
bool TienePlan(CalculaAsistencia& motor, int clave) {
  return Consulta("Tiene Plan", [&] { return motor.PlanDelEmpleado(clave).ClavePlan; }) > 0;
}

bool ExisteClaveEmpleado(CalculaAsistencia& motor, int clave) {
  return Consulta("Existe Empleado", [&] { return motor.PlanDelEmpleado(clave).Existe ? 1 : 0; }) > 0;
}

int GetEstacion(CalculaAsistencia& motor, const std::string& serial) {
  return Consulta("Existe Terminal", [&] {
    return PrimerEntero(motor.Prepara(kEstacion, {Dato::Texto}, {Dato::Int}).Cadena(0, Trim(serial)));
  });
}

int EjecutaQuelmo(const std::vector<std::string>& argumentos) {
  if (argumentos.size() < 2) {
    std::cerr << kUso;
    return 2;
  }
  const auto modo = BuscaModo(argumentos[0]);
  if (!modo) {
    Avisa("Parámetros incorrectos");
    std::cerr << kUso;
    return 2;
  }
  try {
    const std::string ruta = LimpiaRuta(argumentos[1]);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruta, ec)) {
      Avisa("El Archivo " + ruta + " no existe");
      return 1;
    }
    auto sql = ConnectFromIni(*modo);
    if (!sql) return 1;
    Carga fin = Carga::Detenida;
    {
      CalculaAsistencia motor(*sql, std::make_unique<DeteccionAnterior>());
      motor.GuardaChecadasSinHorario(true);
      fin = LoadAttendanceFile(*sql, motor, ruta, *modo).Fin;
    }
    // The connection may be gone: its plain destructor would end the program.
    CloseSessionQuietly(std::move(sql));
    return fin == Carga::Completa || fin == Carga::Pendiente ? 0 : 1;
  } catch (const std::exception& e) {
    Avisa(std::string("Error: ") + e.what());
    return 1;
  }
}

}  // namespace marvek

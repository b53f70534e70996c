// A seeded database ready for the engine, with helpers that build schedules,
// plans and employees and read back the days and punches the engine wrote.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CalculaAsistencia.h"
#include "DateTime.h"
#include "THorario.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"

namespace soci {
class session;
}

namespace marvek::test {

struct Turno {
  std::string Entrada = "09:00", Salida = "18:00", EntradaComida = "14:00", SalidaComida = "15:00";
  int Tipo = 0;
  int EntradaAntes = 60, EntradaDespues = 60, SalidaAntes = 300, SalidaDespues = 300;
  int EntradaComidaAntes = 30, EntradaComidaDespues = 30, SalidaComidaAntes = 30, SalidaComidaDespues = 30;
  int Tolerancia = 0;
  int MinutosPorTrabajar = 540, MinutosParaComida = 60;
  int SalidaAutomatica = 0;
  int EstanciaMinima = 5;
  int ComidaAbierta = 0, ComidaAbiertaHora = 0, ComidaAbiertaMinutos = 0;
};

// A 19:00-23:00 shift with lunch 21:00-21:30, for dates planned with a second shift.
Turno TurnoDeLaNoche();

struct Empleado {
  int Clave = 1;
  int Plan = 0;
  TTiempoExtra Extra{};
  TRetardos Retardos{};
  int HorarioNocturno = 0, NocturnoDespues = 18, NocturnoAntes = 12;
};

struct DiaLeido {
  int NumAsistencia = 0, Tipo = 0, ClaveHorario = 0, Modificado = 0;
  DateTime Fecha, Entrada, Salida, EntradaComida, SalidaComida;
  DateTime RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida;
  std::string Status;  // entry, lunch start, lunch end, exit: "SNNS"
  int Retardo = 0, Tolerancia = 0, MinutosTrabajados = 0, MinutosDeComida = 0, TiempoExtra = 0,
      TiempoExtraAutorizado = 0, ClaveIncidencia1 = 0;
};

struct ChecadaLeida {
  DateTime Fecha;
  int TipoChecada = 0;
  std::string Serial, Modelo, IP;
  int Estacion = 0;
  std::string Temperatura;
};

DateTime T(const std::string& text);  // "2024-03-04 09:00[:ss]"

// The seeded copy comes from the database tool; the engine also reads the
// columns of Empleados and Checadas that the main program's upgrade adds at
// its first login.
void AgregaColumnasDeActualizacion(soci::session& sql,
                                   const std::vector<std::string>& tablas = {"Empleados", "Checadas"});

class BaseCalculo {
public:
  BaseCalculo();
  ~BaseCalculo();

  soci::session& Sql() { return *sql_; }
  CalculaAsistencia& Motor() { return *motor_; }
  const SeededDatabase& Db() const { return db_; }
  const TempDir& Carpeta() const { return carpeta_; }

  int CreaHorario(const Turno& turno);
  // A plan with the schedule on every date of the range.
  int CreaPlan(int claveHorario, const DateTime& desde, int dias, int deteccionAutomatica = 0);
  void AgregaAlPlan(int clavePlan, int claveHorario, const DateTime& fecha);
  // A calendar of weekday rows (1 Monday) grouped into a detection plan.
  int CreaPlanConDeteccion(const std::vector<std::pair<int, int>>& diaYHorario);
  void CreaEmpleado(const Empleado& e);
  void CreaFestivo(const DateTime& fecha);
  void CreaIncidencia(int clave, const DateTime& fecha, int claveIncidencia, const std::string& slot = "A");
  void CreaPeriodo(int tipo, const DateTime& ini, const DateTime& fin);
  void QuitaFechas(const DateTime& desde, const DateTime& hasta);

  void Registra(int clave, const std::string& cuando, int origen = 0);
  std::vector<DiaLeido> Dias(int clave);
  DiaLeido Dia(int clave, const DateTime& fecha);  // fails the test when not exactly one
  std::vector<ChecadaLeida> Checadas(int clave);
  int Cuenta(const std::string& fromWhere);
  std::string Bitacora() const;

  TRecordTerminal Terminal;

private:
  TempDir carpeta_;
  SeededDatabase db_;
  std::unique_ptr<soci::session> sql_;
  std::unique_ptr<CalculaAsistencia> motor_;
  int siguienteClave_ = 9000;
};

}  // namespace marvek::test

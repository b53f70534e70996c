// What the report tests share: the module fixture with a plan of our own,
// employees, attendance rows, incidences and holidays written directly, and
// an attendance report window loaded over a range.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DateTime.h"
#include "ModuleFixture.h"
#include "ReporteAsistencia.h"

namespace marvek::test {

struct Empleado {
  int clave;
  std::string nombre, paterno, materno;
  int plan = 90;
  int departamento = 1;
  DateTime contratacion = DateTime::FromParts(2000, 1, 1);
  int status = 0;
};

struct Registro {  // one attendance row
  int horario;
  char entrada, salida;
  int retardo = 0, tolerancia = 0;
  int minutos = 480, comida = 0;
};

class ReportsTest : public ModuleTest {
 protected:
  ReportsTest();

  // Day n of the fixture range (n = 0 .. 29), which ends the day before today.
  DateTime Dia(int n) const { return base_.AddDays(n); }
  void AddEmpleado(const Empleado& e);
  // The employee's plan 90 on that day follows that schedule.
  void PlanDia(int dia, int horario);
  void AddAsistencia(int empleado, int dia, const Registro& r);
  void AddIncidencia(int empleado, int dia, char letra, int clave);
  void AddFestivo(int dia);
  // A window loaded over days from..to of the range.
  std::unique_ptr<reports::TfraReporteAsistencia> Reporte();
  void Carga(reports::TfraReporteAsistencia& r, int desde, int hasta);
  // Status of an employee's rows on a day, in order.
  static std::vector<std::string> Status(const reports::TfraReporteAsistencia& r, int empleado, const DateTime& dia);

  DateTime base_;
  int numAsistencia_ = 1, numIncidencia_ = 1;
};

}  // namespace marvek::test

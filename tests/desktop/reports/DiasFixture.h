// What the tests of the day reports, the summaries, the sheet by column and
// today's board share: the report fixture with attendance rows of any shape
// (punches, flags, expected times, lunch and overtime), and a report frame
// loaded over days of the fixture range.
#pragma once

#include <string>
#include <vector>

#include "ReportFrame.h"
#include "ReportsFixture.h"

namespace marvek::test {

struct Jornada {  // one attendance row of an employee's day
  int horario = 2;
  std::string entrada = "08:00:00", salida = "16:00:00";  // the punches, on the day (a salida before the entrada: next day)
  char se = 'S', ss = 'S', sec = 'N', ssc = 'N';
  std::string esperada = "08:00:00";  // the expected entry
  std::string comidaInicio = "13:00:00", comidaFin = "13:30:00";
  int retardo = 0, tolerancia = 10;
  int minutos = 480, comida = 0, extra = 0, extraAutorizado = 0;
  int modificado = 0;
  int dias = 0;  // whole days the exit punch lies after the day
};

class DiasTest : public ReportsTest {
 protected:
  // A moment on day n of the range at "HH:MM:SS".
  DateTime A(int dia, const std::string& hora) const;
  void AddJornada(int empleado, int dia, const Jornada& j) { AddJornadaEn(empleado, Dia(dia), j); }
  // The same on any calendar day.
  void AddJornadaEn(int empleado, const DateTime& dia, const Jornada& j);
  void DescontarComida(int empleado);
  void Ejecuta(const std::string& sql);
  // Loads the frame over days desde..hasta with a current period.
  static void Carga(reports::TReportFrame& r, const DateTime& desde, const DateTime& hasta);
  void Carga(reports::TReportFrame& r, int desde, int hasta) { Carga(r, Dia(desde), Dia(hasta)); }
  // One column of the loaded result as texts, for the rows of an employee.
  static std::vector<std::string> Columna(const reports::TReportFrame& r, const std::string& columna, int empleado);
  // The day numbers (of the fixture range) of an employee's rows.
  std::vector<int> Dias(const reports::TReportFrame& r, int empleado) const;
  // The grid cell's text under a caption, on the first grid row of that employee and day.
  static std::string Celda(const reports::TReportFrame& r, const std::string& caption, int empleado, const DateTime& dia);
};

}  // namespace marvek::test

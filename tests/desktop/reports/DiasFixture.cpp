/*
 * Stores attendance rows directly in the test database, loads a report frame over a span of days
 * and turns its result into texts and day numbers that a test can compare. A test writes its rows
 * first, then calls Carga, then reads, because the readers look only at what the frame holds at
 * that moment. The writing helpers end by committing and at once opening a new transaction, so
 * their data is committed before the load and the next helper has a transaction to work in.
 */
#include "DiasFixture.h"

namespace marvek::test {

DateTime DiasTest::A(int dia, const std::string& hora) const {
  const int h = std::stoi(hora.substr(0, 2)), m = std::stoi(hora.substr(3, 2)), s = std::stoi(hora.substr(6, 2));
  return Dia(dia).AddHours(h).AddMinutes(m).AddSeconds(s);
}

void DiasTest::AddJornadaEn(int empleado, const DateTime& fecha, const Jornada& j) {
  const auto a = [&](int dias, const std::string& hora) {
    return fecha.DatePart().AddDays(dias).AddHours(std::stoi(hora.substr(0, 2))).AddMinutes(std::stoi(hora.substr(3, 2)))
        .AddSeconds(std::stoi(hora.substr(6, 2)));
  };
  // Only the exit uses j.dias: with dias 1 and salida "06:00:00" it falls at 06:00 of the
  // following day, while the entry, the expected entry and lunch stay on the day itself.
  std::tm day = fecha.DatePart().ToTm(), in = a(0, j.entrada).ToTm(), out = a(j.dias, j.salida).ToTm(),
          expected = a(0, j.esperada).ToTm(), li = a(0, j.comidaInicio).ToTm(), lo = a(0, j.comidaFin).ToTm();
  // Stays 0 when the schedule key has no row in Horarios.
  int tipo = 0;
  Db() << "Select Tipo From Horarios Where ClaveHorario = :h", soci::use(j.horario, "h"), soci::into(tipo);
  const std::string se(1, j.se), ss(1, j.ss), sec(1, j.sec), ssc(1, j.ssc);
  const int num = numAsistencia_++;
  // The exit punch is bound twice, as RegistroSalida and as the expected Salida, so only the entry
  // can differ from its expected time.
  Db() << "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, Tipo, ClavePlan, ClaveHorario, Fecha, "
          "RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida, Entrada, Salida, "
          "StatusEntrada, StatusSalida, StatusEntradaComida, StatusSalidaComida, Retardo, Tolerancia, "
          "MinutosTrabajados, MinutosDeComida, TiempoExtra, TiempoExtraAutorizado, Modificado) Values (:n, :e, :t, 90, "
          ":h, :f, :ri, :ro, :rli, :rlo, :ei, :eo, :se, :ss, :sec, :ssc, :re, :to, :mt, :mc, :te, :tea, :mo)",
      soci::use(num, "n"), soci::use(empleado, "e"), soci::use(tipo, "t"), soci::use(j.horario, "h"),
      soci::use(day, "f"), soci::use(in, "ri"), soci::use(out, "ro"), soci::use(li, "rli"), soci::use(lo, "rlo"),
      soci::use(expected, "ei"), soci::use(out, "eo"), soci::use(se, "se"), soci::use(ss, "ss"),
      soci::use(sec, "sec"), soci::use(ssc, "ssc"), soci::use(j.retardo, "re"), soci::use(j.tolerancia, "to"),
      soci::use(j.minutos, "mt"), soci::use(j.comida, "mc"), soci::use(j.extra, "te"),
      soci::use(j.extraAutorizado, "tea"), soci::use(j.modificado, "mo");
  Db().commit();
  Db().begin();
}

void DiasTest::DescontarComida(int empleado) {
  Db() << "Update Empleados Set DescontarComida = 1 Where ClaveEmpleado = :e", soci::use(empleado, "e");
  Db().commit();
  Db().begin();
}

void DiasTest::Ejecuta(const std::string& sql) {
  Db() << sql;
  Db().commit();
  Db().begin();
}

void DiasTest::Carga(reports::TReportFrame& r, const DateTime& desde, const DateTime& hasta) {
  r.NumPeriodo = 1;
  r.dtFechaINI->SetDate(ToUiDate(desde));
  r.dtFechaFIN->SetDate(ToUiDate(hasta));
  r.btnRefresh->Click();
}

std::vector<std::string> DiasTest::Columna(const reports::TReportFrame& r, const std::string& columna, int empleado) {
  std::vector<std::string> out;
  const reports::Resultado& d = r.Datos();
  for (std::size_t i = 0; i < d.filas.size(); ++i)
    if (ui::ValueToInt(d.Valor(i, "ClaveEmpleado")) == empleado) out.push_back(ui::ValueText(d.Valor(i, columna)));
  return out;
}

// Both dates are cut to midnight before subtracting: a row two days after base_ gives 2, whatever
// its time. Order and repeats follow the result.
std::vector<int> DiasTest::Dias(const reports::TReportFrame& r, int empleado) const {
  std::vector<int> out;
  const reports::Resultado& d = r.Datos();
  for (std::size_t i = 0; i < d.filas.size(); ++i)
    if (ui::ValueToInt(d.Valor(i, "ClaveEmpleado")) == empleado)
      out.push_back(static_cast<int>((reports::MomentoDe(d.Valor(i, "Fecha")).DatePart().Ms() - base_.DatePart().Ms()) /
                                     DateTime::kMsPerDay));
  return out;
}

// The index found in the data is used as the grid row, so grid and result must keep the same
// order. The text returned without a match tells a missing row from an empty cell.
std::string DiasTest::Celda(const reports::TReportFrame& r, const std::string& caption, int empleado,
                            const DateTime& dia) {
  const reports::Resultado& d = r.Datos();
  const int columna = r.gcAsistencia->ColumnByCaption(caption);
  for (std::size_t i = 0; i < d.filas.size(); ++i)
    if (ui::ValueToInt(d.Valor(i, "ClaveEmpleado")) == empleado &&
        reports::MomentoDe(d.Valor(i, "Fecha")).DatePart() == dia.DatePart())
      return ui::ValueText(r.gcAsistencia->Cell(static_cast<int>(i), columna));
  return "(sin fila)";
}

}  // namespace marvek::test

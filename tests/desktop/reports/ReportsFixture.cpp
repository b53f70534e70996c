/*
 * Prepares the database for attendance report tests and offers helpers that insert rows, load the
 * report and read its status column. The constructor creates plan 90 and the incidence classes
 * first, and the later inserts of planned days and attendance rely on that plan. Each insert
 * commits and opens a new transaction, so the report reads stored rows. A test normally adds
 * employees, planned days and attendance, then calls Carga, and Status reads what that load left
 * in the report.
 */
#include "ReportsFixture.h"

#include "Clock.h"

namespace marvek::test {

// Removes the holidays from 30 days ago to 5 days ahead, so that those in the range are the ones a
// test adds itself.
ReportsTest::ReportsTest() {
  base_ = Today().AddDays(-30);
  std::tm ini = base_.ToTm(), fin = Today().AddDays(5).ToTm();
  Db() << "Delete From Festivos Where Fecha Between :a and :b", soci::use(ini, "a"), soci::use(fin, "b");
  Db() << "Insert Into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) Values (90, 'Plan de prueba')";
  Db() << "Update Horarios Set Registros = 1 Where ClaveHorario = 7";
  // Incidences of each kind 0..4.
  for (int tipo = 0; tipo <= 4; ++tipo) {
    // Keys run from 900 to 904 and the last digit is the kind, so a test wanting kind 3 uses 903.
    const int clave = 900 + tipo;
    const std::string d = "Clase " + std::to_string(tipo);
    Db() << "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionIncidenciaCorta, Tipo) "
            "Values (:c, :d, :d2, :t)",
        soci::use(clave, "c"), soci::use(d, "d"), soci::use(d, "d2"), soci::use(tipo, "t");
  }
  Db().commit();
  Db().begin();
}

void ReportsTest::AddEmpleado(const Empleado& e) {
  std::tm hired = e.contratacion.ToTm();
  // A bound value must outlive the statement, which runs at the end of the expression.
  const std::string referencia = "R" + std::to_string(e.clave);
  Db() << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, "
          "ClavePlan, Status, FechaDeContratacion, Referencia) Values (:c, :n, :p, :m, :d, :pl, :st, :f, :r)",
      soci::use(e.clave, "c"), soci::use(e.nombre, "n"), soci::use(e.paterno, "p"), soci::use(e.materno, "m"),
      soci::use(e.departamento, "d"), soci::use(e.plan, "pl"), soci::use(e.status, "st"), soci::use(hired, "f"),
      soci::use(referencia, "r");
  Db().commit();
  Db().begin();
}

void ReportsTest::PlanDia(int dia, int horario) {
  std::tm day = Dia(dia).ToTm();
  // The ID follows from the day, day 0 being 1, so a plan takes one schedule per day number.
  const int id = dia + 1;
  Db() << "Insert Into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
          "Values (90, :id, :f, :h, 0)",
      soci::use(id, "id"), soci::use(day, "f"), soci::use(horario, "h");
  Db().commit();
  Db().begin();
}

// Entry and exit are fixed at 08:00 and 16:00, both as expected and as registered. The delay,
// tolerance and minutes come from the caller and are not worked out from those times.
void ReportsTest::AddAsistencia(int empleado, int dia, const Registro& r) {
  std::tm day = Dia(dia).ToTm(), in = Dia(dia).AddMs(8 * DateTime::kMsPerHour).ToTm(),
          out = Dia(dia).AddMs(16 * DateTime::kMsPerHour).ToTm();
  // The kind is copied from the schedule into the attendance row; it stays 0 if the schedule does
  // not exist.
  int tipo = 0;
  Db() << "Select Tipo From Horarios Where ClaveHorario = :h", soci::use(r.horario, "h"), soci::into(tipo);
  // The flags are single characters, turned into named strings that outlive the statement binding
  // them.
  const std::string se(1, r.entrada), ss(1, r.salida);
  const int num = numAsistencia_++;
  Db() << "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, Tipo, ClavePlan, ClaveHorario, Fecha, "
          "RegistroEntrada, RegistroSalida, Entrada, Salida, StatusEntrada, StatusSalida, Retardo, Tolerancia, "
          "MinutosTrabajados, MinutosDeComida) Values (:n, :e, :t, 90, :h, :f, :ri, :ro, :ei, :eo, :se, :ss, :re, :to, "
          ":mt, :mc)",
      soci::use(num, "n"), soci::use(empleado, "e"), soci::use(tipo, "t"), soci::use(r.horario, "h"),
      soci::use(day, "f"), soci::use(in, "ri"), soci::use(out, "ro"), soci::use(in, "ei"), soci::use(out, "eo"),
      soci::use(se, "se"), soci::use(ss, "ss"), soci::use(r.retardo, "re"), soci::use(r.tolerancia, "to"),
      soci::use(r.minutos, "mt"), soci::use(r.comida, "mc");
  Db().commit();
  Db().begin();
}

void ReportsTest::AddIncidencia(int empleado, int dia, char letra, int clave) {
  std::tm day = Dia(dia).ToTm();
  const std::string l(1, letra);
  // The counter gives each incidence its own number, so several can fall on the same employee and
  // day.
  const int num = numIncidencia_++;
  Db() << "Insert Into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
          "Values (:n, :l, :c, :e, :f)",
      soci::use(num, "n"), soci::use(l, "l"), soci::use(clave, "c"), soci::use(empleado, "e"), soci::use(day, "f");
  Db().commit();
  Db().begin();
}

void ReportsTest::AddFestivo(int dia) {
  std::tm day = Dia(dia).ToTm();
  Db() << "Insert Into Festivos (Fecha, DescripcionFestivo, Tipo) Values (:f, 'Festivo de prueba', 0)",
      soci::use(day, "f");
  Db().commit();
  Db().begin();
}

std::unique_ptr<reports::TfraReporteAsistencia> ReportsTest::Reporte() {
  return std::make_unique<reports::TfraReporteAsistencia>(state_);
}

// The period number and both dates must be in place before the click, which is what loads the
// report.
void ReportsTest::Carga(reports::TfraReporteAsistencia& r, int desde, int hasta) {
  r.NumPeriodo = 1;
  r.dtFechaINI->SetDate(ToUiDate(Dia(desde)));
  r.dtFechaFIN->SetDate(ToUiDate(Dia(hasta)));
  r.btnRefresh->Click();
}

// Gives one text per matching row, so a day with two shifts gives two and a day not listed gives
// none. Dates are compared without their time of day.
std::vector<std::string> ReportsTest::Status(const reports::TfraReporteAsistencia& r, int empleado,
                                             const DateTime& dia) {
  std::vector<std::string> out;
  const reports::Resultado& d = r.Datos();
  for (std::size_t i = 0; i < d.filas.size(); ++i) {
    if (ui::ValueToInt(d.Valor(i, "ClaveEmpleado")) != empleado) continue;
    if (reports::MomentoDe(d.Valor(i, "Fecha")).DatePart() != dia.DatePart()) continue;
    out.push_back(ui::ValueText(d.Valor(i, "Status")));
  }
  return out;
}

}  // namespace marvek::test

#include "BaseCalculo.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <sstream>

#include "AppPath.h"
#include "Tables.h"
#include "Text.h"
#include "support/Catalog.h"

namespace marvek::test {

namespace {

std::tm Tm(const DateTime& d) { return d.ToTm(); }

}  // namespace

void AgregaColumnasDeActualizacion(soci::session& sql, const std::vector<std::string>& tablas) {
  for (const auto& added : schema::UpgradeAddedColumns()) {
    const std::string table(added.table);
    if (std::find(tablas.begin(), tablas.end(), table) == tablas.end()) continue;
    bool existe = false;
    for (const auto& c : CatalogColumns(sql, ToUpperAscii(table)))
      if (EqualsNoCase(c.name, std::string(added.column.name))) existe = true;
    if (existe) continue;
    sql << schema::AddColumnDdl(schema::Table(table), added.column);
    sql.commit();
  }
}

DateTime T(const std::string& text) { return DateTime::Parse(text); }

BaseCalculo::BaseCalculo() {
  PrepareProgramFolder(carpeta_);
  sql_ = db_.Open();
  AgregaColumnasDeActualizacion(*sql_);
  // Each test sets out its own calendar of holidays and periods.
  *sql_ << "delete from Festivos";
  *sql_ << "delete from Periodos";
  for (int d = 0; d < 400; ++d) {
    std::tm f = Tm(T("2024-02-20").AddDays(d));
    *sql_ << "update or insert into Fechas (Fecha) values (:f) matching (Fecha)", soci::use(f);
  }
  sql_->commit();
  motor_ = std::make_unique<CalculaAsistencia>(*sql_);
  Terminal.Serial = "SN-1";
  Terminal.Modelo = "Modelo";
  Terminal.IP = "127.0.0.1";
  Terminal.Estacion = 3;
}

BaseCalculo::~BaseCalculo() {
  // What the engine logged tells why a scenario went wrong.
  if (::testing::Test::HasFailure()) std::cerr << "Bitacora:\n" << Bitacora() << "\n";
  motor_.reset();
  sql_.reset();
}

Turno TurnoDeLaNoche() {
  Turno noche;
  noche.Entrada = "19:00";
  noche.Salida = "23:00";
  noche.EntradaComida = "21:00";
  noche.SalidaComida = "21:30";
  return noche;
}

int BaseCalculo::CreaHorario(const Turno& t) {
  const int clave = ++siguienteClave_;
  std::tm e = Tm(T("2000-01-01 " + t.Entrada)), s = Tm(T("2000-01-01 " + t.Salida)),
          ec = Tm(T("2000-01-01 " + t.EntradaComida)), sc = Tm(T("2000-01-01 " + t.SalidaComida));
  *sql_ << "insert into Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, "
           "SalidaComida, EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, "
           "EntradaComidaDespues, SalidaComidaAntes, SalidaComidaDespues, HorarioDeComidaAbierto, "
           "HorarioDeComidaAbiertoHora, HorarioDeComidaAbiertoMinutos, Tolerancia, MinutosPorTrabajar, "
           "MinutosParaComida, SalidaAutomatica, EstanciaMinima) values (:c, 'Prueba', :tipo, cast(:e as time), "
           "cast(:s as time), cast(:ec as time), cast(:sc as time), :ea, :ed, :sa, :sd, :eca, :ecd, :sca, :scd, "
           ":ca, :cah, :cam, :tol, :mpt, :mpc, :sauto, :est)",
      soci::use(clave), soci::use(t.Tipo), soci::use(e), soci::use(s), soci::use(ec), soci::use(sc),
      soci::use(t.EntradaAntes), soci::use(t.EntradaDespues), soci::use(t.SalidaAntes), soci::use(t.SalidaDespues),
      soci::use(t.EntradaComidaAntes), soci::use(t.EntradaComidaDespues), soci::use(t.SalidaComidaAntes),
      soci::use(t.SalidaComidaDespues), soci::use(t.ComidaAbierta), soci::use(t.ComidaAbiertaHora),
      soci::use(t.ComidaAbiertaMinutos), soci::use(t.Tolerancia), soci::use(t.MinutosPorTrabajar),
      soci::use(t.MinutosParaComida), soci::use(t.SalidaAutomatica), soci::use(t.EstanciaMinima);
  sql_->commit();
  return clave;
}

int BaseCalculo::CreaPlan(int claveHorario, const DateTime& desde, int dias, int deteccionAutomatica) {
  const int plan = ++siguienteClave_;
  *sql_ << "insert into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan, DeteccionAutomatica) values (:p, "
           "'Plan de prueba', :d)",
      soci::use(plan), soci::use(deteccionAutomatica);
  sql_->commit();
  for (int d = 0; d < dias; ++d) AgregaAlPlan(plan, claveHorario, desde.AddDays(d));
  return plan;
}

void BaseCalculo::AgregaAlPlan(int plan, int claveHorario, const DateTime& fecha) {
  std::tm f = Tm(fecha.DatePart());
  *sql_ << "insert into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
           "select :p, coalesce(max(ID), 0) + 1, :f, :h, 0 from PlanAsistenciaDetalle where ClavePlan = :p2",
      soci::use(plan), soci::use(f), soci::use(claveHorario), soci::use(plan);
  sql_->commit();
}

int BaseCalculo::CreaPlanConDeteccion(const std::vector<std::pair<int, int>>& diaYHorario) {
  const int plan = ++siguienteClave_;
  const int calendario = ++siguienteClave_;
  *sql_ << "insert into CalendarioMaestro (ClaveCalendario, DescripcionCalendario) values (:c, 'Cal')",
      soci::use(calendario);
  for (const auto& [dia, horario] : diaYHorario)
    *sql_ << "insert into CalendarioDetalle (ClaveCalendario, ClaveHorario, Semana, Dia) values (:c, :h, 1, :d)",
        soci::use(calendario), soci::use(horario), soci::use(dia);
  *sql_ << "insert into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan, DeteccionAutomatica) values (:p, "
           "'Deteccion', 1)",
      soci::use(plan);
  *sql_ << "insert into GrupoCalendario (ID, ClavePlan, ClaveCalendario) values (1, :p, :c)", soci::use(plan),
      soci::use(calendario);
  sql_->commit();
  return plan;
}

void BaseCalculo::CreaEmpleado(const Empleado& e) {
  *sql_ << "insert into Empleados (ClaveEmpleado, Nombre, ClavePlan, TiempoExtraAntes, TiempoExtraDespues, "
           "TiempoExtraEnCualquierDia, TiempoExtraAutomatico, RedondeoTiempoExtra, ControlDeRetardos, "
           "NumeroDeRetardos, PeriodoRetardos, HorarioNocturno, AbiertoNocturnoDespues, AbiertoNocturnoAntes) "
           "values (:c, 'Prueba', :p, :a, :d, :cd, :au, :r, :cr, :nr, :pr, :hn, :nd, :na)",
      soci::use(e.Clave), soci::use(e.Plan), soci::use(e.Extra.TiempoExtraAntes),
      soci::use(e.Extra.TiempoExtraDespues), soci::use(e.Extra.TiempoExtraEnCualquierDia),
      soci::use(e.Extra.TiempoExtraAutomatico), soci::use(e.Extra.RedondeoTiempoExtra),
      soci::use(e.Retardos.ControlDeRetardos), soci::use(e.Retardos.NumeroDeRetardos),
      soci::use(e.Retardos.PeriodoRetardos), soci::use(e.HorarioNocturno), soci::use(e.NocturnoDespues),
      soci::use(e.NocturnoAntes);
  sql_->commit();
}

void BaseCalculo::CreaFestivo(const DateTime& fecha) {
  std::tm f = Tm(fecha.DatePart());
  *sql_ << "insert into Festivos (Fecha, DescripcionFestivo, Tipo) values (:f, 'Festivo', 1)", soci::use(f);
  sql_->commit();
}

void BaseCalculo::CreaIncidencia(int clave, const DateTime& fecha, int claveIncidencia, const std::string& slot) {
  std::tm f = Tm(fecha.DatePart());
  *sql_ << "insert into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
           "values (gen_id(NumIncidencia, 1), :s, :k, :c, :f)",
      soci::use(slot), soci::use(claveIncidencia), soci::use(clave), soci::use(f);
  sql_->commit();
}

void BaseCalculo::CreaPeriodo(int tipo, const DateTime& ini, const DateTime& fin) {
  std::tm a = Tm(ini.DatePart()), b = Tm(fin.DatePart());
  *sql_ << "insert into Periodos (ID, FechaINI, FechaFIN, TipoPeriodo, NumPeriodo) "
           "select coalesce(max(ID), 0) + 1, :a, :b, :t, 1 from Periodos",
      soci::use(a), soci::use(b), soci::use(tipo);
  sql_->commit();
}

void BaseCalculo::QuitaFechas(const DateTime& desde, const DateTime& hasta) {
  std::tm a = Tm(desde.DatePart()), b = Tm(hasta.DatePart());
  *sql_ << "delete from Fechas where Fecha between :a and :b", soci::use(a), soci::use(b);
  sql_->commit();
}

void BaseCalculo::Registra(int clave, const std::string& cuando, int origen) {
  motor_->RegistraChecada(clave, Terminal, T(cuando), origen);
}

std::vector<DiaLeido> BaseCalculo::Dias(int clave) {
  sql_->commit();  // see what other connections committed since
  soci::rowset<soci::row> rs = (sql_->prepare << "select NumAsistencia, Tipo, ClaveHorario, Modificado, Fecha, "
                                                 "Entrada, Salida, EntradaComida, SalidaComida, RegistroEntrada, "
                                                 "RegistroSalida, RegistroEntradaComida, RegistroSalidaComida, "
                                                 "StatusEntrada || StatusEntradaComida || StatusSalidaComida || "
                                                 "StatusSalida, Retardo, Tolerancia, MinutosTrabajados, "
                                                 "MinutosDeComida, TiempoExtra, TiempoExtraAutorizado, "
                                                 "ClaveIncidencia_1 from Asistencia where ClaveEmpleado = :c "
                                                 "order by Entrada, NumAsistencia",
                                soci::use(clave));
  std::vector<DiaLeido> dias;
  for (const soci::row& r : rs) {
    DiaLeido d;
    d.NumAsistencia = r.get<int>(0);
    d.Tipo = r.get<int>(1);
    d.ClaveHorario = r.get<int>(2);
    d.Modificado = r.get<int>(3);
    d.Fecha = DateTime::FromTm(r.get<std::tm>(4));
    DateTime* fechas[] = {&d.Entrada, &d.Salida, &d.EntradaComida, &d.SalidaComida, &d.RegistroEntrada,
                          &d.RegistroSalida, &d.RegistroEntradaComida, &d.RegistroSalidaComida};
    for (int i = 0; i < 8; ++i) *fechas[i] = DateTime::FromTm(r.get<std::tm>(5 + i));
    d.Status = r.get<std::string>(13);
    int* numeros[] = {&d.Retardo, &d.Tolerancia, &d.MinutosTrabajados, &d.MinutosDeComida, &d.TiempoExtra,
                      &d.TiempoExtraAutorizado, &d.ClaveIncidencia1};
    for (int i = 0; i < 7; ++i) *numeros[i] = r.get<int>(14 + i);
    dias.push_back(d);
  }
  return dias;
}

DiaLeido BaseCalculo::Dia(int clave, const DateTime& fecha) {
  std::vector<DiaLeido> deLaFecha;
  for (const auto& d : Dias(clave))
    if (d.Fecha == fecha.DatePart()) deLaFecha.push_back(d);
  EXPECT_EQ(deLaFecha.size(), 1u) << "días del " << fecha.ToIso();
  return deLaFecha.empty() ? DiaLeido{} : deLaFecha.front();
}

std::vector<ChecadaLeida> BaseCalculo::Checadas(int clave) {
  sql_->commit();
  soci::rowset<soci::row> rs = (sql_->prepare << "select Fecha, TipoChecada, Serial, Modelo, IP, Estacion, "
                                                 "Temperatura from Checadas where ID = :c order by Fecha",
                                soci::use(clave));
  std::vector<ChecadaLeida> checadas;
  for (const soci::row& r : rs)
    checadas.push_back({DateTime::FromTm(r.get<std::tm>(0)), r.get<int>(1), r.get<std::string>(2),
                        r.get<std::string>(3), r.get<std::string>(4), r.get<int>(5), r.get<std::string>(6)});
  return checadas;
}

int BaseCalculo::Cuenta(const std::string& fromWhere) {
  sql_->commit();
  return CountRows(*sql_, fromWhere);
}

std::string BaseCalculo::Bitacora() const {
  std::ifstream in(carpeta_.File("Bitacora/Bitacora.txt"), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return Cp1252ToUtf8(s.str());  // the log is written in the Windows code page
}

}  // namespace marvek::test

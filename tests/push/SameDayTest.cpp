// The desktop engine and the push server create and fill days through the
// same routines: on the same seeded plans, the same punches leave the same
// days and punch types behind, whichever engine registered them.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BaseCalculo.h"
#include "CargaDeChecadas.h"
#include "support/BordesDelCalendario.h"
#include "support/RelojFijo.h"
#include "checadas/Registra.h"
#include "data/Pool.h"

namespace marvek::test {
namespace {

// The dates of these cases lie in 2024: the clock stands a little after them.
const char* const kAhora = "2024-03-20 12:00";

struct Caso {
  const char* what;
  int clave;
  std::vector<std::string> punches;
  // A date outside the employee's plan, where the engines part as their rules do: the push server opens
  // days of kind -1 on it (these, "entry-exit worked"), the desktop engine (the loader) stores no day
  // there and logs "Sin Plan de Asistencia".
  const char* sinPlan = nullptr;
  std::vector<std::string> abiertosDelPush = {};
  // Punches per batch (per file of the loader); 0: all of them in one.
  std::size_t porLote = 0;
  // The worked minutes of the employee's days, in their order, when the case names them.
  std::vector<int> trabajados = {};
};

// What a day row holds, except its number and the times of its creation that
// it keeps: the registrations of open slots, and the planned lunch of an open day.
std::string Huella(const DiaLeido& d) {
  const std::string& st = d.Status;  // entry, lunch start, lunch end, exit
  auto registro = [&](std::size_t slot, const DateTime& t) {
    return st.size() > slot && st[slot] == 'S' ? t.ToIso() : "-";
  };
  auto comida = [&](const DateTime& t) { return d.Tipo == 0 ? t.ToIso() : "-"; };
  return d.Fecha.ToIso() + " tipo " + std::to_string(d.Tipo) + " horario " + std::to_string(d.ClaveHorario) +
         " modificado " + std::to_string(d.Modificado) + " plan " + d.Entrada.ToIso() + " " + d.Salida.ToIso() + " " +
         comida(d.EntradaComida) + " " + comida(d.SalidaComida) + " registros " + registro(0, d.RegistroEntrada) +
         " " + registro(1, d.RegistroEntradaComida) + " " + registro(2, d.RegistroSalidaComida) + " " +
         registro(3, d.RegistroSalida) + " " + st + " retardo " + std::to_string(d.Retardo) + " tolerancia " +
         std::to_string(d.Tolerancia) + " trabajados " + std::to_string(d.MinutosTrabajados) + " comida " +
         std::to_string(d.MinutosDeComida) + " extra " + std::to_string(d.TiempoExtra) + "/" +
         std::to_string(d.TiempoExtraAutorizado);
}

std::vector<std::string> Resultado(BaseCalculo& base, int clave) {
  std::vector<std::string> r;
  for (const DiaLeido& d : base.Dias(clave)) r.push_back(Huella(d));
  for (const ChecadaLeida& c : base.Checadas(clave))
    r.push_back("checada " + c.Fecha.ToIso() + " tipo " + std::to_string(c.TipoChecada));
  return r;
}

// The lines of a result that are not of that date (all of them without one).
std::vector<std::string> FueraDe(const std::vector<std::string>& resultado, const char* fecha) {
  if (fecha == nullptr) return resultado;
  std::vector<std::string> r;
  for (const std::string& linea : resultado)
    if (linea.rfind(fecha, 0) != 0 && linea.rfind(std::string("checada ") + fecha, 0) != 0) r.push_back(linea);
  return r;
}

// The open days of kind -1 on that date: "entry-exit worked".
std::vector<std::string> Abiertos(BaseCalculo& base, int clave, const char* fecha) {
  std::vector<std::string> r;
  for (const DiaLeido& d : base.Dias(clave))
    if (d.Fecha.Format("yyyy-MM-dd") == fecha && d.Tipo == -1)
      r.push_back(d.RegistroEntrada.Format("HH:mm") + "-" +
                  (d.Status.size() > 3 && d.Status[3] == 'S' ? d.RegistroSalida.Format("HH:mm") : "") + " " +
                  std::to_string(d.MinutosTrabajados));
  return r;
}

Empleado Con(int clave, int plan) {
  Empleado e;
  e.Clave = clave;
  e.Plan = plan;
  return e;
}

// The same plans and employees on each database, in the same order, so that their keys agree.
std::vector<Caso> Siembra(BaseCalculo& b) {
  const DateTime lunes = T("2024-03-04 00:00");
  const int normal = b.CreaHorario({});
  const int plan = b.CreaPlan(normal, lunes, 7);
  Turno manana;
  manana.Entrada = "06:00";
  manana.Salida = "14:00";
  manana.EntradaComida = "10:00";
  manana.SalidaComida = "10:30";
  manana.SalidaAntes = manana.SalidaDespues = 30;
  manana.MinutosPorTrabajar = 480;
  Turno tarde = manana;
  tarde.Entrada = "14:00";
  tarde.Salida = "22:00";
  tarde.EntradaComida = "18:00";
  tarde.SalidaComida = "18:30";
  const int dosTurnos = b.CreaPlan(b.CreaHorario(manana), lunes, 7);
  b.AgregaAlPlan(dosTurnos, b.CreaHorario(tarde), T("2024-03-05 00:00"));
  Turno noche = manana;
  noche.Entrada = "22:00";
  noche.Salida = "06:00";
  noche.EntradaComida = "02:00";
  noche.SalidaComida = "02:30";
  const int deteccion = b.CreaPlanConDeteccion({{1, b.CreaHorario(manana)}, {1, b.CreaHorario(noche)}});
  Turno abierto;
  abierto.Tipo = 1;
  const int planAbierto = b.CreaPlan(b.CreaHorario(abierto), lunes, 7);
  Turno descanso;
  descanso.Tipo = 3;
  const int planDescanso = b.CreaPlan(b.CreaHorario(descanso), lunes, 7);
  Turno automatica;
  automatica.SalidaAutomatica = 1;
  const int planAutomatica = b.CreaPlan(b.CreaHorario(automatica), lunes, 7);
  b.CreaFestivo(T("2024-03-08 00:00"));

  const std::vector<std::pair<int, int>> empleados = {
      {701, plan},        {702, plan},         {703, dosTurnos},       {704, deteccion}, {705, deteccion},
      {706, planAbierto}, {707, planDescanso}, {708, planAutomatica}, {709, plan},      {710, plan},
      {711, plan},        {712, planDescanso}, {713, planDescanso},   {714, planDescanso}};
  for (const auto& [clave, p] : empleados) b.CreaEmpleado(Con(clave, p));
  b.CreaIncidencia(710, T("2024-03-07 00:00"), kIncidenciaVacaciones);
  return {
      {"a whole day with lunch and overtime", 701,
       {"2024-03-04 08:40", "2024-03-04 14:05", "2024-03-04 14:58", "2024-03-04 19:10"}},
      {"late entry, early exit, repeated punch", 702,
       {"2024-03-05 09:12", "2024-03-05 09:12:40", "2024-03-05 17:30"}},
      {"the plan's second shift of the date gets its day", 703, {"2024-03-05 05:58", "2024-03-05 14:01"}},
      {"detection takes the shift whose window holds the punch", 704, {"2024-03-04 05:30", "2024-03-04 14:02"}},
      {"detection of a night shift ends the next morning", 705, {"2024-03-04 21:55"}},
      {"an open day: a punch inside the minimum stay, then the exit", 706,
       {"2024-03-06 08:00", "2024-03-06 08:03", "2024-03-06 17:30"}},
      {"a rest day is all overtime", 707, {"2024-03-06 09:00", "2024-03-06 13:40"}},
      {"the automatic exit", 708, {"2024-03-07 08:58"}},
      {"a holiday", 709, {"2024-03-08 09:00", "2024-03-08 13:00"}},
      {"a vacation day", 710, {"2024-03-07 09:30", "2024-03-07 13:20"}},
      {"a day with a plan, then one past its end", 711,
       {"2024-03-05 08:00", "2024-03-05 13:00", "2024-03-05 14:00", "2024-03-05 19:00", "2024-03-12 08:00",
        "2024-03-12 13:00", "2024-03-12 14:00", "2024-03-12 19:00"},
       "2024-03-12",
       {"08:00-13:00 300", "14:00-19:00 300"}},
      {"a rest day with two pairs", 712,
       {"2024-03-07 08:00", "2024-03-07 13:00", "2024-03-07 14:00", "2024-03-07 19:00"}, nullptr, {}, 0,
       {300, 300}},
      {"a rest day with three pairs", 713,
       {"2024-03-07 08:00", "2024-03-07 10:00", "2024-03-07 11:00", "2024-03-07 13:00", "2024-03-07 14:00",
        "2024-03-07 19:00"},
       nullptr, {}, 0, {120, 120, 300}},
      {"a rest day whose pairs come in separate batches", 714,
       {"2024-03-07 08:00", "2024-03-07 13:00", "2024-03-07 14:00", "2024-03-07 19:00"}, nullptr, {}, 2,
       {300, 300}},
  };
}

// The case's punches in the batches they arrive in.
std::vector<std::vector<std::string>> Lotes(const Caso& c) {
  if (c.porLote == 0) return {c.punches};
  std::vector<std::vector<std::string>> lotes;
  for (std::size_t i = 0; i < c.punches.size(); i += c.porLote)
    lotes.emplace_back(c.punches.begin() + static_cast<std::ptrdiff_t>(i),
                       c.punches.begin() + static_cast<std::ptrdiff_t>(std::min(i + c.porLote, c.punches.size())));
  return lotes;
}

std::string Lote(int clave, const std::vector<std::string>& punches) {
  std::string lote;
  for (const std::string& p : punches)
    lote += std::to_string(clave) + "\t" + T(p).Format("yyyy-MM-dd HH:mm:ss") + "\t0\t0\t\t0\t0\t255\t\n";
  return lote;
}

// Each case's punches as one batch of a terminal, through the push server's calculation.
void PorElPush(BaseCalculo& push, const std::vector<Caso>& casos) {
  // The push server writes its log into its working folder.
  const std::filesystem::path previa = std::filesystem::current_path();
  std::filesystem::current_path(push.Carpeta().Path());
  {
    marvek::push::ConnectionPool pool(push.Db().Params());
    for (const Caso& c : casos)
      for (const std::vector<std::string>& lote : Lotes(c))
        EXPECT_TRUE(marvek::push::ProcesaChecadas(&pool, "127.0.0.1", "SN-PRUEBA", Lote(c.clave, lote), false))
            << c.what;
  }
  std::filesystem::current_path(previa);
}

// As the push server, the loader skips a punch whose minute is stored already. A case that comes in
// batches has each of them loaded as the loader loads a file: one run, confirmed at its end.
void PorElCargador(BaseCalculo& escritorio, const std::vector<Caso>& casos) {
  const auto registra = [&](const Caso& c, const std::vector<std::string>& punches) {
    for (const std::string& p : punches)
      escritorio.Motor().RegistraChecadaNueva(c.clave, escritorio.Terminal, T(p), origen::kCargador);
  };
  for (const Caso& c : casos) {
    if (c.porLote == 0) {
      registra(c, c.punches);
      continue;
    }
    for (const std::vector<std::string>& lote : Lotes(c)) {
      CargaDeChecadas carga(escritorio.Motor());
      registra(c, lote);
      carga.Confirma();
    }
  }
}

std::vector<int> Trabajados(BaseCalculo& base, int clave) {
  std::vector<int> r;
  for (const DiaLeido& d : base.Dias(clave)) r.push_back(d.MinutosTrabajados);
  return r;
}

TEST(BothEngines, LeaveTheSameDaysForTheSamePunches) {
  const RelojFijo reloj(T(kAhora));
  BaseCalculo escritorio, push;
  const std::vector<Caso> casos = Siembra(escritorio);
  Siembra(push);
  PorElCargador(escritorio, casos);
  PorElPush(push, casos);

  for (const Caso& c : casos) {
    const std::vector<std::string> esperado = Resultado(escritorio, c.clave);
    EXPECT_FALSE(esperado.empty()) << c.what;
    EXPECT_EQ(FueraDe(Resultado(push, c.clave), c.sinPlan), esperado) << c.what;
    if (!c.trabajados.empty()) {
      EXPECT_EQ(Trabajados(escritorio, c.clave), c.trabajados) << c.what;
    }
    if (c.sinPlan == nullptr) continue;
    EXPECT_EQ(FueraDe(esperado, c.sinPlan), esperado) << c.what;
    EXPECT_EQ(Abiertos(push, c.clave, c.sinPlan), c.abiertosDelPush) << c.what;
  }
}

// The minutes of a day, whatever its punches' order: the exit may reach the database before the lunch
// punches, through another terminal or in a re-sent batch.
std::string Minutos(const DiaLeido& d) {
  return d.Status + " trabajados " + std::to_string(d.MinutosTrabajados) + " comida " +
         std::to_string(d.MinutosDeComida) + " extra " + std::to_string(d.TiempoExtra) + "/" +
         std::to_string(d.TiempoExtraAutorizado) + " retardo " + std::to_string(d.Retardo);
}

TEST(BothEngines, GiveADayTheSameMinutesWhateverOrderItsPunchesArriveIn) {
  const RelojFijo reloj(T(kAhora));
  // Entry, lunch start, lunch end, exit of a 09:00-18:00 day with lunch 14:00-15:00.
  const char* const horas[] = {"09:12", "14:05", "15:08", "19:10"};
  const std::vector<std::vector<int>> ordenes = {
      {0, 1, 2, 3}, {0, 3, 1, 2}, {0, 1, 3, 2}, {0, 2, 3, 1}, {3, 2, 1, 0}, {1, 2, 3, 0}};
  const DateTime lunes = T("2024-03-04 00:00");
  std::vector<Caso> casos;
  for (std::size_t i = 0; i < ordenes.size(); ++i) {
    Caso c{"", 720, {}};
    // One day per order, weekdays of two weeks.
    const DateTime dia = lunes.AddDays(static_cast<int>(i < 5 ? i : i + 2));
    for (int slot : ordenes[i]) c.punches.push_back(dia.Format("yyyy-MM-dd") + " " + horas[slot]);
    casos.push_back(c);
  }
  BaseCalculo escritorio, push;
  for (BaseCalculo* b : {&escritorio, &push}) b->CreaEmpleado(Con(720, b->CreaPlan(b->CreaHorario({}), lunes, 14)));
  PorElCargador(escritorio, casos);
  PorElPush(push, casos);

  for (BaseCalculo* b : {&escritorio, &push}) {
    const std::vector<DiaLeido> dias = b->Dias(720);
    ASSERT_EQ(dias.size(), ordenes.size());
    EXPECT_EQ(dias[0].MinutosDeComida, 63);
    EXPECT_EQ(dias[0].Retardo, 12);
    for (std::size_t i = 1; i < dias.size(); ++i)
      EXPECT_EQ(Minutos(dias[i]), Minutos(dias[0])) << (b == &push ? "push " : "escritorio ") << dias[i].Fecha.ToIso();
  }
}

// A punch of the calendar's span is stored, the calendar carried on backwards or forwards as far as it
// needs; one outside it is refused and logged by each engine, and the push summary counts it apart. No
// count of new punches exceeds the rows stored.
TEST(BothEngines, StoreThePunchesOfTheCalendarsSpanAndRefuseTheOthers) {
  for (const DateTime& ahora : RelojesDeLosBordes()) {
    const RelojFijo reloj(ahora);
    const std::string en = " on " + ahora.ToIso();
    const std::vector<BordeDelCalendario> bordes = BordesDelCalendario(PrimerDiaGuardado());
    Caso caso{"the calendar's edges", 730, {}};
    for (const BordeDelCalendario& b : bordes) caso.punches.push_back(b.dia.Format("yyyy-MM-dd") + " 09:00");
    BaseCalculo escritorio, push;
    for (BaseCalculo* b : {&escritorio, &push}) {
      b->CreaEmpleado(Con(730, PlanDeLosBordes(*b, b->CreaHorario({}), bordes)));
    }
    int guardadas = 0, rechazadas = 0;
    for (const BordeDelCalendario& b : bordes) {
      const ResultadoRegistro r =
          escritorio.Motor().RegistraChecadaNueva(730, escritorio.Terminal, b.dia.AddMinutes(9 * 60), origen::kCargador);
      EXPECT_EQ(r, b.guarda ? ResultadoRegistro::Nueva : ResultadoRegistro::NoGuardada) << b.que << en;
      ++(b.guarda ? guardadas : rechazadas);
    }
    PorElPush(push, {caso});

    for (BaseCalculo* b : {&escritorio, &push}) {
      const std::string motor = (b == &push ? "push" : "escritorio") + en;
      std::vector<DateTime> esperadas, guardadasDelMotor;
      for (const BordeDelCalendario& borde : bordes)
        if (borde.guarda) esperadas.push_back(borde.dia.AddMinutes(9 * 60));
      std::sort(esperadas.begin(), esperadas.end());
      for (const ChecadaLeida& c : b->Checadas(730)) guardadasDelMotor.push_back(c.Fecha);
      EXPECT_EQ(guardadasDelMotor, esperadas) << motor;
      for (const BordeDelCalendario& borde : bordes) {
        if (borde.guarda) {
          EXPECT_EQ(b->Dia(730, borde.dia).RegistroEntrada, borde.dia.AddMinutes(9 * 60)) << motor;
        }
      }
      int hueco = -1;
      b->Sql() << "select datediff(day from min(Fecha) to max(Fecha)) + 1 - count(*) from Fechas", soci::into(hueco);
      EXPECT_EQ(hueco, 0) << motor;
      EXPECT_EQ(b->Cuenta("from Fechas where Fecha < '2009-12-31' or Fecha > '2100-01-01'"), 0) << motor;
    }
    // The program folder prepared last, the push server's, holds both logs: the desktop's lines in the
    // system's code page, which the reading turns into UTF-8, and the push server's already in UTF-8.
    const std::string log = push.Bitacora();
    for (const BordeDelCalendario& b : bordes) {
      const DateTime t = b.dia.AddMinutes(9 * 60);
      const bool escritorioLoAnota =
          log.find("|Registro Asistencia|fecha de checada fuera del calendario| Empleado: 730 Fecha: " +
                   t.Format("dd/MM/yyyy HH:mm:ss")) != std::string::npos;
      const bool pushLoAnota = log.find("|ProcesaChecadas: registro omitido: 730 | " + t.Format("yyyy-MM-dd HH:mm:ss") +
                                        " | fecha de checada fuera del calendario") != std::string::npos;
      EXPECT_EQ(escritorioLoAnota, !b.guarda) << b.que << en;
      EXPECT_EQ(pushLoAnota, !b.guarda) << b.que << en;
    }
    std::string resumen;
    push.Sql() << "select first 1 Descripcion from LogADMS where TipoLog = 2 order by NumLog desc", soci::into(resumen);
    EXPECT_EQ(resumen, "Registros enviados por la terminal: " + std::to_string(bordes.size()) +
                           "\nEmpleados sin alta en la db: 0\nEmpleado sin Plan de Asistencia: 0\nRegistros leidos "
                           "anteriormente: 0\nRegistros nuevos: " +
                           std::to_string(guardadas) + "\nRegistros rechazados: " + std::to_string(rechazadas))
        << en;
  }
}

}  // namespace
}  // namespace marvek::test

// The payroll exports' rules without a database: the status of a day under
// both rule tables, the rounding of overtime, the NOI absence and overtime
// rows, the CONTPAQi movements with their overtime split, and numbers with
// either decimal separator.
#include <gtest/gtest.h>

#include "CalculoContPAQi.h"
#include "CalculoNOI.h"
#include "DiasNomina.h"
#include "HorasExtra.h"
#include "NumerosRegionales.h"

using namespace marvek;
using namespace marvek::payroll;

namespace {

// The rules take today as an argument, so a fixed date keeps the results the same whenever the
// tests run.
const DateTime kHoy = DateTime::FromParts(2026, 3, 18);  // a Wednesday

// A worked normal day of employee 1 on a plan, the day before today.
DiaNomina Dia(int delta = -1) {
  // The base day passes the early checks: it has a plan, lies after the hiring date and before
  // today, and has both punches. A case changes just the fields of its rule, and what it leaves
  // alone cannot trigger another one.
  DiaNomina d;
  d.claveEmpleado = 1;
  d.referencia = "R1";
  d.nombre = "Ana Pérez Luna";
  d.fecha = kHoy.AddDays(delta);
  d.conAsistencia = true;
  d.tipoDia = 0;
  d.entrada = d.salida = 'S';
  d.planEmpleado = 90;
  d.contratacion = DateTime::FromParts(2020, 1, 1);
  return d;
}

// The rules are tried in a fixed order and the first that fits decides, so several cases meet more
// than one condition on purpose. The vacation case is dated 21 March, three days after today, and
// still gives "Vacaciones" instead of the "?" of a future day.
TEST(StatusDelDia, EachRuleInItsOrder) {
  struct Caso {
    const char* nombre;
    // The cases show the codes in use. For tipoDia, 0 is a normal day, 1 an open schedule, 2
    // attendance by a single record, 3 rest and -1 no schedule. For tipoA, tipoB and tipoC, 0
    // justifies the day, 1 the entry, 2 the exit, 3 is an absence and 4 a sanction.
    std::function<void(DiaNomina&)> prepara;
    // An empty status means there is nothing to say about the day yet, as for today without
    // punches; the same day yesterday would be "Falta". A holiday or rest day counts as worked
    // only with both punches, so one missing punch gives plain "Festivo" or "Descanso".
    const char* status;
  } casos[] = {
      {"vacaciones antes que todo", [](DiaNomina& d) { d.claveIncidenciaA = 200; d.fecha = kHoy.AddDays(3); }, "Vacaciones"},
      {"antes de la contratación", [](DiaNomina& d) { d.contratacion = kHoy; d.entrada = d.salida = 'N'; }, "?"},
      {"el día de la contratación cuenta", [](DiaNomina& d) { d.contratacion = d.fecha; }, "Asistencia"},
      {"después de hoy", [](DiaNomina& d) { d.fecha = kHoy.AddDays(1); }, "?"},
      {"sin plan", [](DiaNomina& d) { d.planEmpleado = 0; }, "Sin Plan"},
      {"descanso trabajado", [](DiaNomina& d) { d.tipoDia = 3; }, "Descanso Trabajado"},
      {"festivo sin checar", [](DiaNomina& d) { d.festivo = true; d.salida = 'N'; }, "Festivo"},
      {"festivo trabajado", [](DiaNomina& d) { d.festivo = true; }, "Festivo Trabajado"},
      {"control de asistencia de un registro", [](DiaNomina& d) { d.tipoDia = 2; d.registros = 1; d.salida = 'N'; d.tipoA = 3; }, "Asistencia"},
      {"falta por incidencia C", [](DiaNomina& d) { d.tipoC = 3; }, "Falta"},
      {"sanción", [](DiaNomina& d) { d.tipoB = 4; }, "Sanción"},
      {"justifica el día", [](DiaNomina& d) { d.tipoA = 0; d.entrada = 'N'; }, "Falta Justificada"},
      {"justifica entrada y salida", [](DiaNomina& d) { d.tipoA = 1; d.tipoB = 2; d.entrada = d.salida = 'N'; }, "Falta Justificada"},
      {"entrada justificada", [](DiaNomina& d) { d.tipoA = 1; d.entrada = 'N'; }, "Entrada Justificada"},
      {"salida justificada", [](DiaNomina& d) { d.tipoB = 2; d.salida = 'N'; }, "Salida Justificada"},
      {"falta sin checadas", [](DiaNomina& d) { d.conAsistencia = false; d.entrada = d.salida = 'N'; }, "Falta"},
      {"hoy sin checadas no es falta", [](DiaNomina& d) { d.fecha = kHoy; d.entrada = d.salida = 'N'; }, ""},
      {"abierto sin checadas", [](DiaNomina& d) { d.tipoDia = 1; d.entrada = d.salida = 'N'; }, "Sin Asistencia"},
      {"sin entrada", [](DiaNomina& d) { d.entrada = 'N'; }, "Sin Entrada"},
      {"sin salida en horario abierto", [](DiaNomina& d) { d.tipoDia = 1; d.salida = 'N'; }, "Sin Salida"},
      {"asistencia", [](DiaNomina&) {}, "Asistencia"},
      {"descanso", [](DiaNomina& d) { d.tipoDia = 3; d.entrada = 'N'; }, "Descanso"},
      {"sin horario ni checadas", [](DiaNomina& d) { d.tipoDia = -1; d.entrada = 'N'; }, ""},
  };
  for (const Caso& c : casos) {
    // Built anew for each case, so changes made by one do not reach the next.
    DiaNomina d = Dia();
    c.prepara(d);
    EXPECT_EQ(StatusDelDia(d, kHoy), c.status) << c.nombre;
  }
}

// Half hours are cut down, not rounded to the nearest: 89 minutes give 1 and only 90 give 1.5.
// Whole hours work the same way, with 119 minutes giving 1.
TEST(HorasDelDia, RoundingOfOneDay) {
  struct Caso {
    int minutos;
    Redondeo redondeo;
    // Chooses how the part of an hour is written. With true, 95 minutes are 95 / 60 = 1.5833, to
    // four places; with false the minutes stand after the point, so 1 h 35 min is 1.35 and 90
    // minutes are 1.30.
    bool decimales;
    double horas;
  } casos[] = {
      {59, Redondeo::HorasCompletas, true, 0},     {119, Redondeo::HorasCompletas, true, 1},
      {29, Redondeo::MediasHoras, true, 0},        {30, Redondeo::MediasHoras, true, 0.5},
      {89, Redondeo::MediasHoras, true, 1},        {90, Redondeo::MediasHoras, true, 1.5},
      {90, Redondeo::MediasHoras, false, 1.30},    {20, Redondeo::ParteFraccionaria, true, 0.3333},
      {95, Redondeo::ParteFraccionaria, false, 1.35}, {95, Redondeo::ParteFraccionaria, true, 1.5833},
      {0, Redondeo::ParteFraccionaria, true, 0},
  };
  // The comparison allows only a few units in the last place, so an unrounded 20 / 60 would not
  // pass for 0.3333.
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(HorasDelDia(c.minutos, c.redondeo, c.decimales), c.horas)
        << c.minutos << " min, redondeo " << static_cast<int>(c.redondeo) << ", decimales " << c.decimales;
}

// Days of employee `clave` from 2026-03-02 (a Monday) with these overtime minutes.
std::vector<DiaNomina> DiasConExtra(int clave, const std::vector<int>& minutos) {
  std::vector<DiaNomina> dias;
  for (std::size_t i = 0; i < minutos.size(); ++i) {
    // Both punches stay from the base day, so these days carry overtime without being absences.
    DiaNomina d = Dia();
    d.claveEmpleado = clave;
    d.referencia = "R" + std::to_string(clave);
    // Index 0 is Monday, index 6 Sunday and index 7 the Monday after. Lists longer than seven
    // therefore put two days on one weekday.
    d.fecha = DateTime::FromParts(2026, 3, 2).AddDays(static_cast<int>(i));
    d.tiempoExtraAutorizado = minutos[i];
    dias.push_back(d);
  }
  return dias;
}

// Rounding comes before adding. Two Mondays of 45 minutes give 0 whole hours, 0.5 + 0.5 = 1 by
// half hours and 0.75 + 0.75 = 1.5 as fractions; adding first would turn the 90 minutes into 1 and
// 1.5 in the first two.
TEST(CalculaHorasExtra, EachDayRoundedAloneIntoItsWeekday) {
  using H = std::array<std::optional<double>, 7>;  // Sunday first
  struct Caso {
    const char* nombre;
    std::vector<int> minutos;
    Redondeo redondeo;
    // An empty value differs from zero. With 60 minutes on Wednesday, Monday and Tuesday stay
    // empty because no overtime had come yet, Thursday is 0, and Friday to Sunday stay empty
    // because the list has no such days.
    H horas;
  } casos[] = {
      {"dos días de 45 en horas completas", {45, 0, 0, 0, 0, 0, 0, 45}, Redondeo::HorasCompletas,
       {0, 0, 0, 0, 0, 0, 0}},
      {"dos lunes de 45 en fracción", {45, 0, 0, 0, 0, 0, 0, 45}, Redondeo::ParteFraccionaria,
       {0, 1.5, 0, 0, 0, 0, 0}},
      {"dos lunes de 45 en medias horas", {45, 0, 0, 0, 0, 0, 0, 45}, Redondeo::MediasHoras, {0, 1, 0, 0, 0, 0, 0}},
      {"los días antes de la primera hora extra quedan vacíos", {0, 0, 60, 0}, Redondeo::HorasCompletas,
       {std::nullopt, std::nullopt, std::nullopt, 1, 0, std::nullopt, std::nullopt}},
      {"catorce días suman ambos lunes", {60, 0, 0, 0, 0, 0, 0, 120, 0, 0, 0, 0, 0, 30}, Redondeo::MediasHoras,
       {0.5, 3, 0, 0, 0, 0, 0}},
  };
  for (const Caso& c : casos) {
    OpcionesHorasExtra o;
    // A Wednesday, not the Monday the days start on: the week is copied to the row as given and
    // does not move the weekday columns.
    o.semana = DateTime::FromParts(2026, 3, 4);
    o.redondeo = c.redondeo;
    o.diasPorSemana = 5;
    o.horasPorDia = 8;
    const auto filas = CalculaHorasExtra(DiasConExtra(7, c.minutos), o);
    // One employee gives one row however many weeks the days cover. The assertion also guards the
    // reads of filas[0] below.
    ASSERT_EQ(filas.size(), 1u) << c.nombre;
    EXPECT_EQ(filas[0].horas, c.horas) << c.nombre;
    EXPECT_EQ(filas[0].semana, o.semana);
    EXPECT_EQ(filas[0].diasPorSemana, 5);
    EXPECT_EQ(filas[0].horasPorDia, 8);
    // With usarReferencia left at its default the row is identified by the key 7, not by the
    // reference R7.
    EXPECT_EQ(filas[0].referencia, "7");
  }
  // An employee without a minute of overtime gets no row; one with some gets one, by the reference.
  std::vector<DiaNomina> dias = DiasConExtra(1, {0, 0, 0});
  // Employee 2 has one single minute, on Tuesday 3 March. It rounds to zero hours, yet the row is
  // made, because the minutes decide that and not the rounded result.
  const std::vector<DiaNomina> otro = DiasConExtra(2, {0, 1});
  dias.insert(dias.end(), otro.begin(), otro.end());
  OpcionesHorasExtra o;
  o.usarReferencia = true;
  const auto filas = CalculaHorasExtra(dias, o);
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].referencia, "R2");
  // Index 2 is Tuesday. Comparing with 0.0 also demands that the value is present, since an empty
  // optional does not equal zero.
  EXPECT_EQ(filas[0].horas[2], 0.0);
}

TEST(CalculaFaltas, AbsenceRowsAndTheirType) {
  std::vector<DiaNomina> dias;
  const auto agrega = [&](std::function<void(DiaNomina&)> prepara) {
    // Each added day lies one day before the last: the first is 17 March, the second 16 March, and
    // so on. The dates therefore tell the rows apart.
    DiaNomina d = Dia(-1 - static_cast<int>(dias.size()));
    prepara(d);
    dias.push_back(d);
  };
  agrega([](DiaNomina& d) {  // absence as incidence A
    d.tipoA = 3;
    d.claveIncidenciaA = 7;
    d.pagaEmpresa = 1;
    d.porCienEmpresa = 60;
    d.certificadoIMSS = "C-1";
    d.porCienIMSS = 40;
  });
  agrega([](DiaNomina& d) { d.tipoB = 3; });                 // absence from B: default type
  agrega([](DiaNomina& d) { d.tipoA = 4; d.claveIncidenciaA = 9; });  // sanction
  agrega([](DiaNomina& d) { d.salida = 'N'; });               // missing exit
  agrega([](DiaNomina& d) { d.entrada = d.salida = 'N'; });  // no punches
  agrega([](DiaNomina&) {});                                   // attended: skipped
  agrega([](DiaNomina& d) { d.tipoA = 0; d.entrada = 'N'; });  // justified: skipped
  agrega([](DiaNomina& d) { d.festivo = true; d.entrada = d.salida = 'N'; });  // holiday: skipped
  // The 5 is the absence type used when no incidence gives one; with false the rows carry the key
  // 1 instead of the reference R1.
  const auto filas = CalculaFaltas(dias, kHoy, {5, false});
  ASSERT_EQ(filas.size(), 5u);
  // Only an absence in incidence A sets the type by its own key, 7 here. The sanction keeps the
  // default type 5 but still passes its key 9 as the incapacity, and the other three rows have 0
  // there.
  const int tipos[] = {7, 5, 5, 5, 5}, incapacidades[] = {7, 0, 9, 0, 0};
  // Row i can be checked against day i only because the five days that give a row were added first
  // and the three skipped ones last. A new absence case belongs before the attended day.
  for (std::size_t i = 0; i < filas.size(); ++i) {
    EXPECT_EQ(filas[i].tipoFalta, tipos[i]) << i;
    EXPECT_EQ(filas[i].claveIncapacidad, incapacidades[i]) << i;
    // A row covers a single day, so start and end are equal and have no time part; consecutive
    // absences are not joined.
    EXPECT_EQ(filas[i].fechaINI, dias[i].fecha.DatePart());
    EXPECT_EQ(filas[i].fechaFIN, dias[i].fecha.DatePart());
    EXPECT_EQ(filas[i].porCientFalta, 100);
    EXPECT_EQ(filas[i].referencia, "1");
    EXPECT_EQ(filas[i].nombre, "Ana Pérez Luna");
  }
  // The flag 1 of the day becomes the letter "S"; a day without it gives "N".
  EXPECT_EQ(filas[0].pagaEmpresa, "S");
  EXPECT_EQ(filas[1].pagaEmpresa, "N");
  EXPECT_EQ(filas[0].porCienEmpresa, 60);
  EXPECT_EQ(filas[0].certificadoIMSS, "C-1");
  EXPECT_EQ(filas[0].porCienIMSS, 40);
}

TEST(IdentificadorNOI, ReferenceOrKey) {
  // A usable reference is returned exactly as stored, outer blanks included. Blanks count only in
  // deciding whether it is empty, when the key takes its place.
  EXPECT_EQ(IdentificadorNOI(12, " R 12 ", true), " R 12 ");
  EXPECT_EQ(IdentificadorNOI(12, "   ", true), "12");
  EXPECT_EQ(IdentificadorNOI(12, "", true), "12");
  EXPECT_EQ(IdentificadorNOI(12, "R12", false), "12");
}

// The values of the movements with a key, in order.
std::vector<double> Valores(const std::vector<Movimiento>& m, const std::string& clave) {
  std::vector<double> v;
  for (const Movimiento& x : m)
    if (x.claveIncidencia == clave) v.push_back(x.valor);
  return v;
}

// Hours are double until the employee's running total reaches the limit and triple after it. With
// 4, 4 and 3 hours and a limit of 9, the third day has 1 hour left: it gives one double movement
// of 1 and one triple of 2.
TEST(CalculaMovimientos, OvertimeSplitIntoDoubleAndTriple) {
  struct Caso {
    const char* nombre;
    std::vector<int> minutos;
    int limite;
    // With triples off, the hours past the limit are dropped and not moved to the double key: of
    // 4, 4, 3 and 1 hours just 9 are exported. A part of zero hours gives no movement, as the
    // empty lists show.
    bool dobles, triples;
    std::vector<double> he2, he3;
  } casos[] = {
      {"el tercer día cruza el límite", {240, 240, 180}, 9, true, true, {4, 4, 1}, {2}},
      {"alcanzado el límite solo triples", {300, 240, 60, 120}, 9, true, true, {5, 4}, {1, 2}},
      {"límite cero: todo triple", {60, 120}, 0, true, true, {}, {1, 2}},
      {"sin triples no pasa del límite", {240, 240, 180, 60}, 9, true, false, {4, 4, 1}, {}},
      {"ni dobles ni triples", {240}, 9, false, false, {}, {}},
  };
  for (const Caso& c : casos) {
    OpcionesContPAQi o;
    o.horasDobles = c.limite;
    o.dobles = c.dobles;
    o.triples = c.triples;
    o.redondeo = Redondeo::HorasCompletas;
    const auto m = CalculaMovimientos(DiasConExtra(3, c.minutos), kHoy, o);
    EXPECT_EQ(Valores(m, "HE2"), c.he2) << c.nombre;
    EXPECT_EQ(Valores(m, "HE3"), c.he3) << c.nombre;
  }
  // The total starts again with each employee.
  std::vector<DiaNomina> dias = DiasConExtra(1, {600});
  const auto otro = DiasConExtra(2, {120});
  dias.insert(dias.end(), otro.begin(), otro.end());
  const auto m = CalculaMovimientos(dias, kHoy, OpcionesContPAQi{});
  EXPECT_EQ(Valores(m, "HE2"), (std::vector<double>{9, 2}));
  EXPECT_EQ(Valores(m, "HE3"), (std::vector<double>{1}));
  // 29 minutes by half hours give nothing; 90 give 1.30 in hours and minutes.
  OpcionesContPAQi medias;
  medias.redondeo = Redondeo::MediasHoras;
  // Empty as a whole: a worked day without countable overtime gives no other movement while
  // diasTrabajados is off.
  EXPECT_TRUE(CalculaMovimientos(DiasConExtra(1, {29}), kHoy, medias).empty());
  EXPECT_EQ(Valores(CalculaMovimientos(DiasConExtra(1, {90}), kHoy, medias), "HE2"), std::vector<double>{1.30});
}

// One day at a time goes through the default options, changed where the case needs it, and the
// full list of movements is compared, so an extra one fails as well.
TEST(CalculaMovimientos, AbsencesLateArrivalsAndIncidences) {
  struct Caso {
    const char* nombre;
    // The tolerance decides whether a late arrival counts but is not taken off: 95 minutes with a
    // tolerance of 10 give 1.35, not 1.25. Being exactly at the tolerance, 10 of 10, gives
    // nothing.
    std::function<void(DiaNomina&)> dia;
    // Key 100 depends on the options: a late arrival with it becomes an absence, but stays "RET"
    // when incidenciasVarias is on. With that option vacations of key 200 go out as "VAC",
    // whatever their short name, while incidence 901 uses its short name "PER".
    std::function<void(OpcionesContPAQi&)> opciones;
    std::vector<std::pair<std::string, double>> movimientos;
  } casos[] = {
      {"falta", [](DiaNomina& d) { d.entrada = d.salida = 'N'; d.conAsistencia = false; }, [](OpcionesContPAQi&) {},
       {{"Faltas injustificadas", 1}}},
      {"falta marcada con 100 no se exporta", [](DiaNomina& d) { d.salida = 'N'; d.claveIncidencia = 100; },
       [](OpcionesContPAQi&) {}, {}},
      {"faltas sin marcar", [](DiaNomina& d) { d.salida = 'N'; }, [](OpcionesContPAQi& o) { o.faltas = false; }, {}},
      {"retardo en horas y minutos", [](DiaNomina& d) { d.retardo = 95; d.tolerancia = 10; }, [](OpcionesContPAQi&) {},
       {{"RET", 1.35}}},
      {"retardo en decimales", [](DiaNomina& d) { d.retardo = 20; },
       [](OpcionesContPAQi& o) { o.fraccionesDecimales = true; }, {{"RET", 0.3333}}},
      {"retardo contado", [](DiaNomina& d) { d.retardo = 95; },
       [](OpcionesContPAQi& o) { o.retardosHorasMinutos = false; }, {{"RET", 1}}},
      {"retardo dentro de la tolerancia", [](DiaNomina& d) { d.retardo = 10; d.tolerancia = 10; },
       [](OpcionesContPAQi&) {}, {}},
      {"retardo con sanción 100 es falta", [](DiaNomina& d) { d.retardo = 30; d.claveIncidencia = 100; },
       [](OpcionesContPAQi&) {}, {{"Faltas injustificadas", 1}}},
      {"retardo con sanción 100 e incidencias varias", [](DiaNomina& d) { d.retardo = 30; d.claveIncidencia = 100; },
       [](OpcionesContPAQi& o) { o.incidenciasVarias = true; }, {{"RET", 0.30}}},
      {"día trabajado", [](DiaNomina&) {}, [](OpcionesContPAQi& o) { o.diasTrabajados = true; }, {{"TRAB", 1}}},
      {"vacaciones con clave 200",
       [](DiaNomina& d) { d.conAsistencia = false; d.claveIncidenciaA = d.claveIncidencia = 200; d.tipoA = 5; d.cortaA = "VC"; },
       [](OpcionesContPAQi& o) { o.incidenciasVarias = true; }, {{"VAC", 1}}},
      {"vacaciones sin incidencias varias",
       [](DiaNomina& d) { d.conAsistencia = false; d.claveIncidenciaA = d.claveIncidencia = 200; d.tipoA = 5; },
       [](OpcionesContPAQi&) {}, {}},
      {"otra incidencia que justifica el día",
       [](DiaNomina& d) { d.claveIncidenciaA = 901; d.tipoA = 0; d.cortaA = "PER"; d.entrada = 'N'; },
       [](OpcionesContPAQi& o) { o.incidenciasVarias = true; }, {{"PER", 1}}},
  };
  for (const Caso& c : casos) {
    DiaNomina d = Dia();
    c.dia(d);
    OpcionesContPAQi o;
    c.opciones(o);
    std::vector<std::pair<std::string, double>> got;
    for (const Movimiento& m : CalculaMovimientos({d}, kHoy, o)) got.emplace_back(m.claveIncidencia, m.valor);
    // These doubles are compared exactly, so the values must already be rounded to the written
    // digits, such as 0.3333.
    EXPECT_EQ(got, c.movimientos) << c.nombre;
  }
}

TEST(DescribeMovimientos, DescriptionsOfTheSettingsKeys) {
  // The first key has a leading blank and the setting below a trailing one; they match because
  // both are trimmed. "PER" is no settings key, so it keeps the description it came with.
  std::vector<Movimiento> m = {{1, "A", kHoy, " RET", "", 1, ""}, {1, "A", kHoy, "PER", "Permiso", 1, ""},
                               {1, "A", kHoy, "HE2", "", 2, ""}};
  OpcionesContPAQi o;
  o.claveRetardos = "RET ";
  std::vector<std::string> pedidas;
  DescribeMovimientos(m, o, [&](const std::string& clave) {
    pedidas.push_back(clave);
    return clave == "RET" ? "Retardo" : clave == "HE2" ? "Horas dobles" : "";
  });
  // The lookup is asked once for each of the five settings keys, in this order and trimmed, even
  // for those that no movement uses.
  EXPECT_EQ(pedidas, (std::vector<std::string>{"Faltas injustificadas", "RET", "TRAB", "HE2", "HE3"}));
  EXPECT_EQ(m[0].incidencia, "Retardo");
  EXPECT_EQ(m[1].incidencia, "Permiso");
  EXPECT_EQ(m[2].incidencia, "Horas dobles");
}

// The general form drops trailing zeros and the fixed form keeps two places; neither groups
// thousands. 1.005 gives "1.00" because the nearest double lies slightly below 1.005.
TEST(NumerosRegionales, EitherSeparator) {
  struct Caso {
    double valor;
    const char* general;
    const char* fijo;
  } casos[] = {{100, "100", "100.00"},   {1.5, "1.5", "1.50"},   {0.3333, "0.3333", "0.33"},
               {1234567.25, "1234567.25", "1234567.25"}, {0, "0", "0.00"}, {1.005, "1.005", "1.00"}};
  for (const Caso& c : casos) {
    EXPECT_EQ(NumeroGeneral(c.valor, '.'), c.general);
    EXPECT_EQ(NumeroFijo(c.valor, 2, '.'), c.fijo);
    // The comma texts are made from the point ones, so the two separators are held to the same
    // digits.
    std::string general = c.general, fijo = c.fijo;
    for (std::string* s : {&general, &fijo})
      for (char& ch : *s)
        if (ch == '.') ch = ',';
    EXPECT_EQ(NumeroGeneral(c.valor, ','), general);
    EXPECT_EQ(NumeroFijo(c.valor, 2, ','), fijo);
  }
  EXPECT_EQ(SeparadorDecimal(), '.');  // the C locale of the tests
}

}  // namespace

#include <gtest/gtest.h>
#include <soci/soci.h>

#include "Clock.h"
#include "CreateSchema.h"
#include "Seeds.h"
#include "Tables.h"
#include "schema/Recorder.h"
#include "support/Catalog.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

using namespace marvek;
using namespace marvek::schema;
using namespace marvek::test;

namespace {

class SeedTest : public ::testing::Test {
protected:
  void SetUp() override { PrepareProgramFolder(folder_); }
  void TearDown() override { ResetClock(); }

  // A creator on an empty database that holds only the named tables.
  std::unique_ptr<SchemaCreator> WithTables(const TestDatabase& db, std::initializer_list<const char*> tables) {
    auto c = std::make_unique<SchemaCreator>(recorder_);
    c->SetConnection(db.Params());
    for (const char* t : tables) EXPECT_TRUE(c->ExecSchemaStatement(CreateTableDdl(Table(t)), t));
    return c;
  }

  std::vector<std::string> Column(soci::session& s, const std::string& sql) {
    std::vector<std::string> out;
    soci::rowset<std::string> rows = s.prepare << sql;
    for (const std::string& v : rows) out.push_back(v);
    return out;
  }

  TempDir folder_;
  Recorder recorder_;
};

}  // namespace

TEST_F(SeedTest, NewDatabaseGetsEveryFirstRowRelativeToTheClock) {
  SetClock(DateTime::FromParts(2024, 6, 15, 10, 30));  // a Saturday
  TestDatabase db;
  {
    SchemaCreator creator(recorder_);
    creator.SetConnection(db.Params());
    ASSERT_TRUE(creator.CreateSchema());
  }
  for (const ShownBox& b : recorder_.boxes) ADD_FAILURE() << b.text;
  auto s = db.Open();

  const std::pair<const char*, int> counts[] = {
      {"Empresa", 1}, {"Departamentos", 17}, {"Roles", 4}, {"TipoProceso", 5}, {"TipoVerificacion", 16},
      {"TipoDia", 5}, {"TipoChecada", 5}, {"Sucursales", 6}, {"Puestos", 28}, {"TipoDocumento", 5},
      {"Estados", 32}, {"ZonasHorarias", 6}, {"BitacoraConceptos", 83}, {"CatalogoIncidencias", 18},
      {"Horarios", 7}, {"CalendarioMaestro", 5}, {"CalendarioDetalle", 49}, {"ReglaVacacionalMaestro", 1},
      {"ReglaVacacionalDetalle", 34}, {"Nacionalidades", 172}, {"Continentes", 8}, {"Paises", 234},
      {"Religiones", 30}, {"Idiomas", 13}, {"Deportes", 57}, {"Pasatiempos", 34}, {"Fechas", 2190},
      {"Festivos", 15}, {"Periodos", 53 + 24 + 12}, {"PlanAsistenciaMaestro", 5}, {"PlanAsistenciaDetalle", 600},
      {"Empleados", 0}, {"UsuariosSistema", 0}};
  for (const auto& [table, n] : counts) EXPECT_EQ(CountRows(*s, std::string("from ") + table), n) << table;

  // Texts survive in their own spelling, trailing blanks included.
  EXPECT_EQ(Column(*s, "select DescripcionDepartamento from Departamentos where ClaveDepartamento = 1"),
            std::vector<std::string>{"Dirección General"});
  EXPECT_EQ(Column(*s, "select DescripcionConcepto from BitacoraConceptos where ClaveConcepto = 75"),
            std::vector<std::string>{"RH: Actualizó Datos Personales "});
  EXPECT_EQ(CountRows(*s, "from Empresa where ID = 1 and Bitacora = 0"), 1);
  EXPECT_EQ(CountRows(*s, "from Paises where ClaveContinente not between 1 and 8"), 0);
  EXPECT_EQ(CountRows(*s, "from Paises p where not exists (select 1 from Continentes c "
                          "where c.ClaveContinente = p.ClaveContinente)"),
            0);
  EXPECT_EQ(CountRows(*s, "from Nacionalidades where ClaveNacionalidad not between 101 and 684"), 0);
  EXPECT_EQ(CountRows(*s, "from Horarios where ClaveHorario = 2 and Entrada = '08:00:00' and Salida = '19:00:00' "
                          "and EntradaAntes = 90 and SalidaDespues = 240 and Tolerancia = 10 "
                          "and MinutosPorTrabajar = 660 and MinutosParaComida = 60 and EstanciaMinima = 0"),
            1);
  EXPECT_EQ(CountRows(*s, "from Horarios where ClaveHorario in (6, 7) and EstanciaMinima = 60"), 2);
  EXPECT_EQ(CountRows(*s, "from ReglaVacacionalDetalle where (Antiguedad = 4 and Dias = 14) "
                          "or (Antiguedad = 9 and Dias = 16) or (Antiguedad = 34 and Dias = 28)"),
            3);

  // Dates: two years back from January 1 (no leap day in 2022-2023), 2,190 days.
  EXPECT_EQ(Column(*s, "select cast(min(Fecha) as varchar(10)) || ' ' || cast(max(Fecha) as varchar(10)) from Fechas"),
            std::vector<std::string>{"2022-01-01 2027-12-30"});

  // Holidays of this year and the next.
  EXPECT_EQ(Column(*s, "select cast(Fecha as varchar(10)) from Festivos where Tipo = 0 order by Fecha"),
            (std::vector<std::string>{"2024-01-01", "2024-02-05", "2024-03-18", "2024-05-01", "2024-09-16",
                                      "2024-11-18", "2024-12-01", "2024-12-25", "2025-01-01", "2025-02-03",
                                      "2025-03-17", "2025-05-01", "2025-09-16", "2025-11-17", "2025-12-25"}));

  // Periods: numbered by the generator; the 53rd week ends in the next year.
  EXPECT_EQ(CountRows(*s, "from Periodos where TipoPeriodo = 0 and NumPeriodo = 53 and FechaINI = '2024-12-30' "
                          "and FechaFIN = '2025-01-05'"),
            1);
  EXPECT_EQ(CountRows(*s, "from Periodos where TipoPeriodo = 1 and NumPeriodo = 2 and FechaFIN = '2024-02-29'"), 1);
  EXPECT_EQ(CountRows(*s, "from Periodos where TipoPeriodo = 2 and Status = 0"), 12);
  EXPECT_EQ(Column(*s, "select cast(min(ID) as varchar(9)) || '-' || cast(max(ID) as varchar(9)) || '-' || "
                       "cast(gen_id(ID_Periodo, 0) as varchar(9)) from Periodos"),
            std::vector<std::string>{"1-89-89"});

  // Plans: 120 days from today, the calendar walked from today's weekday.
  EXPECT_EQ(CountRows(*s, "from PlanAsistenciaDetalle where Fecha between '2024-06-15' and '2024-10-12' "
                          "and ID = datediff(day, cast('2024-06-15' as date), Fecha) + 1"),
            600);
  EXPECT_EQ(Column(*s, "select DescripcionPlan from PlanAsistenciaMaestro where ClavePlan = 5"),
            std::vector<std::string>{"Plan basado en el rol de turnos"});
  // Plan 5 starts on Saturday of week 1 (rest), reaches week 2 (schedule 4) on Monday, week 3 a week later.
  EXPECT_EQ(Column(*s, "select cast(ClaveHorario as varchar(3)) from PlanAsistenciaDetalle where ClavePlan = 5 "
                       "and ID in (1, 2, 3, 10, 17) order by ID"),
            (std::vector<std::string>{"1", "1", "4", "5", "3"}));
  EXPECT_EQ(Column(*s, "select cast(ClaveHorario as varchar(3)) from PlanAsistenciaDetalle where ClavePlan = 1 "
                       "and ID in (1, 3, 8) order by ID"),
            (std::vector<std::string>{"1", "2", "1"}));
}

TEST_F(SeedTest, IncidenceCatalogueFollowsTheChosenVariant) {
  struct Case {
    IncidenceVariant variant;
    int rows;
    int lastOrdinaryKey;
    const char* firstText;
  } cases[] = {
      {IncidenceVariant::Noi, 21, 19, "Incapacidad"},
      {IncidenceVariant::Contpaqi, 15, 13, "Justifica entrada sin goce de sueldo"},
      {IncidenceVariant::Marvek, 18, 16, "Justifica entrada sin goce de sueldo"},
  };
  for (const Case& c : cases) {
    TestDatabase db;
    auto creator = WithTables(db, {"CatalogoIncidencias"});
    creator->SetIncidenceVariant(c.variant);
    InsertIncidenceCatalogue(*creator);
    auto s = db.Open();
    EXPECT_EQ(CountRows(*s, "from CatalogoIncidencias"), c.rows);
    EXPECT_EQ(CountRows(*s, "from CatalogoIncidencias where ClaveIncidencia < 100"), c.lastOrdinaryKey);
    EXPECT_EQ(CountRows(*s, "from CatalogoIncidencias where ClaveIncidencia = 100 and Tipo = 3 "
                            "and DescripcionIncidenciaCorta = 'FX'"),
              1);
    EXPECT_EQ(CountRows(*s, "from CatalogoIncidencias where ClaveIncidencia = 200 and Tipo = 5 "
                            "and ConGoceDeSueldo = 1"),
              1);
    EXPECT_EQ(Column(*s, "select DescripcionIncidencia from CatalogoIncidencias where ClaveIncidencia = 1"),
              std::vector<std::string>{c.firstText});
  }
  EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(SeedTest, DatesStartTwoYearsBackAndFailuresAreReportedWhereTheyHappen) {
  struct Case {
    DateTime today;
    const char* range;
  } cases[] = {
      {DateTime::FromParts(2021, 6, 15), "2019-01-02 2024-12-30"},
      {DateTime::FromParts(2020, 2, 29), "2018-01-01 2023-12-30"},
  };
  for (const Case& c : cases) {
    SetClock(c.today);
    TestDatabase db;
    auto creator = WithTables(db, {"Fechas"});
    FillDates(*creator);
    auto s = db.Open();
    EXPECT_EQ(Column(*s, "select cast(min(Fecha) as varchar(10)) || ' ' || cast(max(Fecha) as varchar(10)) || ' ' "
                         "|| cast(count(*) as varchar(9)) from Fechas"),
              std::vector<std::string>{c.range + std::string(" 2190")});
  }

  // A failing batch of dates is rolled back and ends the dates; earlier batches stay.
  {
    SetClock(DateTime::FromParts(2021, 6, 15));
    TestDatabase db;
    auto creator = WithTables(db, {"Fechas"});
    ASSERT_TRUE(creator->ExecSchemaStatement("insert into Fechas (Fecha) values ('2020-01-10')", "x"));
    FillDates(*creator);
    ASSERT_EQ(recorder_.boxes.size(), 1u);
    EXPECT_EQ(recorder_.boxes[0].text.rfind("Error al crear la tabla: ", 0), 0u);
    EXPECT_NE(folder_.Read("Bitacora/Bitacora.txt").find("|MarvekDB|Error al insertar las fechas|Error: |"),
              std::string::npos);
    auto s = db.Open();
    EXPECT_EQ(CountRows(*s, "from Fechas"), 365 + 1);
    recorder_ = Recorder();
  }

  // A duplicate key in a fixed block: that row is reported, the others stay.
  TestDatabase db;
  auto creator = WithTables(db, {"Puestos"});
  ASSERT_TRUE(creator->ExecSchemaStatement("insert into Puestos (ClavePuesto) values (3)", "x"));
  InsertRows(*creator, "Puestos");
  ASSERT_EQ(recorder_.boxes.size(), 1u);
  EXPECT_EQ(recorder_.boxes[0].text.rfind("Error al crear la tabla: ", 0), 0u);
  EXPECT_NE(folder_.Read("Bitacora/Bitacora.txt").find("|MarvekDB|Error al crear la Tabla Insert Puestos |Error: |"),
            std::string::npos);
  auto s = db.Open();
  EXPECT_EQ(CountRows(*s, "from Puestos"), 28);
}

TEST_F(SeedTest, PlanWithoutItsCalendarIsNotMade) {
  TestDatabase db;
  auto creator =
      WithTables(db, {"CalendarioMaestro", "CalendarioDetalle", "Horarios", "PlanAsistenciaMaestro", "PlanAsistenciaDetalle"});
  // Calendar 2 has a header but no days: no row matches today's weekday.
  ASSERT_TRUE(creator->ExecSchemaStatement("insert into CalendarioMaestro (ClaveCalendario) values (2)", "x"));
  BuildAttendancePlans(*creator);
  ASSERT_EQ(recorder_.boxes.size(), 4u);
  EXPECT_EQ(recorder_.boxes[0].title, "Marvek");
  EXPECT_EQ(recorder_.boxes[0].kind, SchemaFeedback::Box::Information);
  EXPECT_EQ(recorder_.boxes[0].text, "El Calendario no ha sido registrado");
  auto s = db.Open();
  EXPECT_EQ(CountRows(*s, "from PlanAsistenciaMaestro"), 1);
  EXPECT_EQ(CountRows(*s, "from PlanAsistenciaDetalle"), 0);
  EXPECT_NE(folder_.Read("Bitacora/Bitacora.txt").find("|MarvekDB|Error al ajustar el rango en los Calendarios"),
            std::string::npos);
}

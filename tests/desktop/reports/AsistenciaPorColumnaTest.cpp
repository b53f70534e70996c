// The sheet of the attendance by column over one fixture week: golden cell
// texts for a table of day kinds, the totals of each employee, the day
// columns' captions, and a date missing from the dates table.
#include <gtest/gtest.h>

#include "AsistenciaPorColumna.h"
#include "DiasFixture.h"

using namespace marvek;
using namespace marvek::test;
using reports::TfrmReporteAsistenciaPorColumna;

namespace {

// Each test seeds punches or removes dates first, then builds the window on state_, loads a range
// of fixture days with Carga and reads the grid back. The sheet has two leading columns, one
// column per day of the range and five totals, hence the 7 in the column counts. Employee 9402
// gets no punches in any test.
class AsistenciaPorColumnaTest : public DiasTest {
 protected:
  void SetUp() override {
    AddEmpleado({9401, "Ana", "Pérez", "Luna"});
    AddEmpleado({9402, "Beto", "Mora", "Gil"});
    for (int d = 0; d < 7; ++d) PlanDia(d, 2);
  }
  // Day columns are numbered from the start of the loaded range, not of the fixture week: after
  // Carga(r, 2, 4), Dia1 is fixture day 2.
  static std::string Celda(const TfrmReporteAsistenciaPorColumna& r, int fila, const std::string& columna) {
    return ui::ValueText(r.gcAsistencia->Cell(fila, r.gcAsistencia->ColumnIndex(columna)));
  }
};

TEST_F(AsistenciaPorColumnaTest, GoldenCellsAndTotals) {
  struct Caso {
    int dia;
    const char* celda;
  } casos[] = {
      {0, " 08:00     16:00\n\r 13:00     13:30"},
      {1, "Sin Entrada\n\r 00:00     17:05"},
      {2, "Falta"},
      {3, "VC"},
      {4, "Desc. Trab.\n\r 08:00     16:00"},
      {5, "Asistencia\n\r 08:00     00:00"},
      {6, "Sin Salida\n\r 08:00     00:00"},
  };
  AddJornada(9401, 0, {.sec = 'S', .ssc = 'S', .retardo = 15, .minutos = 480, .extraAutorizado = 125});
  AddJornada(9401, 1, {.salida = "17:05:00", .se = 'N', .minutos = 0});
  AddIncidencia(9401, 3, 'A', 200);
  AddJornada(9401, 4, {.horario = 1, .minutos = 300});
  // Days 5 and 6 differ only in horario, so with no exit punched it alone decides between
  // Asistencia and Sin Salida.
  AddJornada(9401, 5, {.horario = 7, .ss = 'N', .minutos = 0});
  AddJornada(9401, 6, {.horario = 6, .ss = 'N', .minutos = 0});
  TfrmReporteAsistenciaPorColumna r(state_);
  Carga(r, 0, 6);
  ASSERT_EQ(r.gcAsistencia->RowCount(), 2);
  EXPECT_EQ(r.gcAsistencia->ColumnCount(), 7 + 7);
  for (const Caso& c : casos) EXPECT_EQ(Celda(r, 0, "Dia" + std::to_string(c.dia + 1)), c.celda) << c.dia;
  // Retardos counts occurrences, so a retardo of 15 gives 1. The times are sums of minutes: 125
  // reads 02:05, and 480 + 300 = 780 reads 13:00.
  EXPECT_EQ(Celda(r, 0, "Retardos"), "1");
  EXPECT_EQ(Celda(r, 0, "TiempoExtra"), "02:05");
  EXPECT_EQ(Celda(r, 0, "Laborados"), "3");
  EXPECT_EQ(Celda(r, 0, "Faltas"), "2");
  EXPECT_EQ(Celda(r, 0, "TiempoLaborado"), "13:00");
  EXPECT_EQ(Celda(r, 1, "Dia1"), "Falta");
  EXPECT_EQ(Celda(r, 1, "Faltas"), "7");
  EXPECT_EQ(Celda(r, 1, "TiempoExtra"), "00:00");
  EXPECT_EQ(r.gcAsistencia->ColumnAt(2).caption, reports::TituloDeDia(Dia(0)));
  EXPECT_EQ(r.gcAsistencia->ColumnAt(1).caption, " Nombre ");
  // A literal date pins the Spanish wording, which the caption check above cannot do because it
  // gets its expected text from the same function.
  EXPECT_EQ(reports::TituloDeDia(DateTime::FromParts(2026, 12, 5)), "05/diciembre/2026 sábado");
}

TEST_F(AsistenciaPorColumnaTest, ADateMissingFromTheCalendarLeavesOnlyItsCellEmpty) {
  AddJornada(9401, 2, {});
  AddJornada(9401, 4, {});
  std::tm missing = Dia(3).ToTm();
  Db() << "Delete From Fechas Where Fecha = :f", soci::use(missing, "f");
  Db().commit();
  Db().begin();
  TfrmReporteAsistenciaPorColumna r(state_);
  Carga(r, 2, 4);
  EXPECT_EQ(Celda(r, 0, "Dia1"), " 08:00     16:00\n\r 00:00     00:00");
  // The missing date keeps its column, so day 4 stays in Dia3 instead of moving up to Dia2.
  EXPECT_EQ(Celda(r, 0, "Dia2"), "");
  EXPECT_EQ(Celda(r, 0, "Dia3"), " 08:00     16:00\n\r 00:00     00:00");
}

TEST_F(AsistenciaPorColumnaTest, ARangeWithoutRowsStillShowsItsTitles) {
  for (int d = 0; d < 3; ++d) {
    std::tm day = Dia(d).ToTm();
    Db() << "Delete From Fechas Where Fecha = :f", soci::use(day, "f");
  }
  Db().commit();
  Db().begin();
  TfrmReporteAsistenciaPorColumna r(state_);
  Carga(r, 0, 2);
  // Both employees exist, yet without dates there are no rows; the columns follow the requested
  // range alone.
  EXPECT_EQ(r.gcAsistencia->RowCount(), 0);
  ASSERT_EQ(r.gcAsistencia->ColumnCount(), 7 + 3);
  EXPECT_EQ(r.gcAsistencia->ColumnAt(0).caption, "Clave Empleado");
  EXPECT_EQ(r.gcAsistencia->ColumnAt(4).caption, reports::TituloDeDia(Dia(2)));
  EXPECT_EQ(r.gcAsistencia->ColumnAt(9).caption, "Tiempo Laborado");
}

TEST_F(AsistenciaPorColumnaTest, ReversedDatesGiveNoSheet) {
  AddJornada(9401, 2, {});
  TfrmReporteAsistenciaPorColumna r(state_);
  Carga(r, 4, 2);
  // Unlike a range without dates, a start after the end leaves no columns either.
  EXPECT_EQ(r.gcAsistencia->RowCount(), 0);
  EXPECT_EQ(r.gcAsistencia->ColumnCount(), 0);
  EXPECT_TRUE(r.Hoja().empty());
}

}  // namespace

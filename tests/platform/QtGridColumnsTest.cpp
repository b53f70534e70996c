// A grid's columns on real Qt widgets (offscreen platform): a column keeps
// the width its window gave it while its title fits, on two lines where the
// title has a blank; it widens only as far as its title or its short values
// need; long texts stay cut at the given width; the grid's own widths, which
// the exports use, do not change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>

#include "QtApplication.h"
#include "support/QtLayoutCheck.h"
#include "support/QtWidgets.h"
#include "ui/Ui.h"

namespace marvek {
namespace {

int argc = 1;
char program[] = "grid_columns_qt_tests";
char* argv[] = {program, nullptr};

TEST(QtGridColumnsTest, ColumnsKeepTheirWidthsUnlessTheirTitleOrAShortValueNeedsMore) {
  ui::qt::QtApplication app(argc, argv);
  ui::Form form("TfrmPrueba");
  form.SetWidth(900);
  form.SetHeight(400);
  auto* grid = form.Add<ui::Grid>("gcPrueba");
  grid->SetStretch(true);
  const struct {
    const char* caption;
    int width;
    const char* value;
    bool keepsWidth;  // the title fits on one or two lines and the value is whole or long
    int lines;
  } cases[] = {
      {"Sel", 40, "", true, 1},
      {"Faltas", 60, "2", true, 1},
      {"Número de Retardos", 160, "1", true, 1},
      {"Tiempo Trabajado", 80, "08:00", true, 2},         // two lines fit the given width
      {"Clave Empleado", 64, "7", false, 2},              // two lines, a little wider
      {"Descripción Departamento", 80, "Ventas", false, 2},
      {"Estación", 40, "1", false, 1},                    // one word: the column takes it
      {"Serial", 60, "CKJR193560153", false, 1},          // a serial is shown whole
      {"Descripción", 90, "Una descripción bastante más larga que la columna", true, 1},
  };
  std::vector<ui::Value> row;
  for (const auto& c : cases) {
    grid->AddColumn({.name = c.caption, .caption = c.caption, .width = c.width});
    row.emplace_back(std::string(c.value));
  }
  grid->AddRow(row);
  form.Show();
  QApplication::processEvents();
  QApplication::processEvents();
  auto* view = test::Widget<QWidget>("gcPrueba")->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  const int lineHeight = view->horizontalHeader()->fontMetrics().height();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.caption);
    const QString shown = view->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(shown.count('\n') + 1, c.lines);
    EXPECT_EQ(shown.simplified().toStdString(), c.caption);
    if (c.keepsWidth) EXPECT_EQ(view->columnWidth(i), c.width);
    else EXPECT_GT(view->columnWidth(i), c.width);
    EXPECT_EQ(grid->ColumnAt(i).width, c.width);
  }
  EXPECT_GE(view->horizontalHeader()->height(), 2 * lineHeight);
  EXPECT_EQ(test::CutTexts(view->window()), std::vector<std::string>{});
}

// A text of several lines (a push batch's summary) shows every line: its row
// grows to the tallest cell, and the cell's tooltip holds the whole text.
TEST(QtGridColumnsTest, RowsGrowToTheirLinesAndCellsTellTheirWholeText) {
  ui::qt::QtApplication app(argc, argv);
  ui::Form form("TfrmPrueba");
  form.SetWidth(700);
  form.SetHeight(400);
  auto* grid = form.Add<ui::Grid>("gcLineas");
  grid->SetStretch(true);
  grid->AddColumn({.name = "Num", .caption = "Núm.", .width = 50});
  grid->AddColumn({.name = "Descripcion", .caption = "Descripción", .width = 120});
  const std::string summary =
      "Registros enviados por la terminal: 4\nEmpleados sin alta en la db: 0\nEmpleado sin Plan de Asistencia: 0\n"
      "Registros leidos anteriormente: 1\nRegistros nuevos: 3";
  grid->AddRow({1LL, std::string("Comunicación con la terminal")});
  grid->AddRow({2LL, summary});
  form.Show();
  QApplication::processEvents();
  QApplication::processEvents();
  auto* view = test::Widget<QWidget>("gcLineas")->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  const int lineSpacing = view->fontMetrics().lineSpacing();
  EXPECT_EQ(view->rowHeight(0), view->verticalHeader()->defaultSectionSize());
  EXPECT_GE(view->rowHeight(1), 5 * lineSpacing);
  EXPECT_EQ(view->model()->index(1, 1).data(Qt::ToolTipRole).toString().toStdString(), summary);
  EXPECT_EQ(view->model()->index(0, 1).data(Qt::ToolTipRole).toString().toStdString(), "Comunicación con la terminal");
}

// The push log after a reload: rows fitted to the lines of their own texts,
// not to those of the rows that stood in their places before, and a column
// of several-line texts as wide as its longest line, so that the columns
// after it stay near.
TEST(QtGridColumnsTest, EveryReloadFitsEachRowToItsOwnLinesAndAColumnToItsLongestLine) {
  ui::qt::QtApplication app(argc, argv);
  ui::Form form("TfrmPrueba");
  form.SetWidth(700);
  form.SetHeight(400);
  auto* grid = form.Add<ui::Grid>("gcBitacora");
  grid->SetStretch(true);
  grid->AddColumn({.name = "Num", .caption = "Núm."});
  grid->AddColumn({.name = "Descripcion", .caption = "Descripción"});
  grid->AddColumn({.name = "Serial", .caption = "Serial"});
  const std::string summary =
      "Registros enviados por la terminal: 4\nEmpleados sin alta en la db: 0\nEmpleado sin Plan de Asistencia: 0\n"
      "Registros leidos anteriormente: 1\nRegistros nuevos: 3";
  grid->AddRow({2LL, summary, std::string("CKJR193560153")});
  grid->AddRow({1LL, std::string("Comunicación con la terminal"), std::string("CKJR193560153")});
  grid->FitColumns();
  form.Show();
  QApplication::processEvents();
  QApplication::processEvents();
  auto* view = test::Widget<QWidget>("gcBitacora")->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  const int oneLine = view->verticalHeader()->defaultSectionSize();
  ASSERT_GT(view->rowHeight(0), oneLine);
  const int longest = view->fontMetrics().horizontalAdvance("Registros enviados por la terminal: 4");
  EXPECT_LT(view->columnWidth(1), 2 * longest);
  EXPECT_LT(view->columnViewportPosition(2) + view->columnWidth(2), view->viewport()->width());
  // The reload puts a one-line row where the summary stood, and the summary below it.
  grid->ClearRows();
  grid->AddRow({3LL, std::string("Se leyó el Usuario 1"), std::string("CKJR193560153")});
  grid->AddRow({2LL, summary, std::string("CKJR193560153")});
  grid->FitColumns();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(view->rowHeight(0), oneLine);
  EXPECT_GE(view->rowHeight(1), 5 * view->fontMetrics().lineSpacing());
  EXPECT_EQ(test::CutTexts(view->window()), std::vector<std::string>{});
}

// A plan's grid grouped by year and month, one row in each month: the group
// lines take room of their own, and five rows of data show below them.
TEST(QtGridColumnsTest, AGroupedGridKeepsRoomForFiveRowsOfDataBesideItsGroupLines) {
  ui::qt::QtApplication app(argc, argv);
  ui::Form form("TfrmPrueba");
  form.SetWidth(600);
  form.SetHeight(300);
  form.Add<ui::Panel>("pnlArriba")->SetHeight(150);
  auto* grid = form.Add<ui::GroupedGrid>("gcPlan");
  grid->SetStretch(true);
  grid->AddColumn({.name = "Anio", .caption = "Año", .width = 60});
  grid->AddColumn({.name = "Mes", .caption = "Mes", .width = 60});
  grid->AddColumn({.name = "Dia", .caption = "Día", .width = 60});
  grid->AddColumn({.name = "Horario", .caption = "Horario", .width = 120});
  grid->SetGroupColumns({0, 1});
  for (int month = 1; month <= 8; ++month) grid->AddRow({2026LL, static_cast<long long>(month), 1LL, std::string("Matutino")});
  form.Show();
  QApplication::processEvents();
  QApplication::processEvents();
  auto* view = test::Widget<QWidget>("gcPlan")->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  int rows = 0;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    if (view->columnSpan(r, 0) == 1 && view->rowViewportPosition(r) + view->rowHeight(r) <= view->viewport()->height()) ++rows;
  EXPECT_GE(rows, 5);
  EXPECT_EQ(test::CutTexts(view->window()), std::vector<std::string>{});
}

// A grid wider than the room its window gives it scrolls sideways to its
// last column; one cut by its window's edge is told by the screen check.
TEST(QtGridColumnsTest, TheScreenCheckTellsAColumnThatNoScrollingBringsIntoView) {
  ui::qt::QtApplication app(argc, argv);
  ui::Form form("TfrmPrueba");
  form.SetWidth(400);
  form.SetHeight(300);
  auto* grid = form.Add<ui::Grid>("gcAncha");
  grid->SetStretch(true);
  for (const char* caption : {"Fecha", "Tipo", "Lugar", "Descripción"})
    grid->AddColumn({.name = caption, .caption = caption, .width = 150});
  grid->AddRow({std::string("01/01/2026"), std::string("Oficial"), std::string("Nacional"), std::string("Año Nuevo")});
  form.Show();
  QApplication::processEvents();
  QApplication::processEvents();
  auto* view = test::Widget<QWidget>("gcAncha")->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(test::CutTexts(view->window()), std::vector<std::string>{});
  // The same grid held wider than its window, its right end past the edge.
  QWidget* holder = view->parentWidget();
  holder->parentWidget()->layout()->removeWidget(holder);
  holder->setGeometry(0, 0, 700, 250);
  QApplication::processEvents();
  std::vector<std::string> cut;
  test::UnreachableColumns(view, cut);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_NE(cut[0].find("Descripción"), std::string::npos) << cut[0];
}

}  // namespace
}  // namespace marvek

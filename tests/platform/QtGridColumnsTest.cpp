// A grid's columns on real Qt widgets (offscreen platform): a column keeps
// the width its window gave it while its title fits, on two lines where the
// title has a blank; it widens only as far as its title or its short values
// need; long texts stay cut at the given width; the grid's own widths, which
// the exports use, do not change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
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

}  // namespace
}  // namespace marvek

// The grouped grid: header lines per group value, folding, and rows that stay the grid's rows.
#include <gtest/gtest.h>

#include "ui/GroupedGrid.h"

using namespace marvek::ui;

namespace {

// Holidays of two years, loaded out of year order.
void Festivos(GroupedGrid& g) {
  g.AddColumn({"Year", "Año", 60, true, false, ColumnKind::Number});
  g.AddColumn({"Mes", "Mes", 40, true, false, ColumnKind::Number});
  g.AddColumn({"Descripcion", "Descripción"});
  g.AddRow({2025LL, 1LL, std::string("Inicio 2025")});
  g.AddRow({2024LL, 2LL, std::string("Constitución")});
  g.AddRow({2024LL, 1LL, std::string("Inicio 2024")});
  g.AddRow({2024LL, 2LL, std::string("Candelaria")});
}

// "H<level>:<caption>(<count>)" for headers, "R:<description>" for rows.
std::vector<std::string> Shown(const GroupedGrid& g) {
  std::vector<std::string> out;
  for (const auto& line : g.Lines())
    out.push_back(line.row < 0
                      ? "H" + std::to_string(line.level) + ":" + line.caption + "(" + std::to_string(line.count) + ")"
                      : "R:" + ValueText(g.Cell(line.row, 2)));
  return out;
}

}  // namespace

TEST(GroupedGridTest, WithoutGroupColumnsEveryRowIsALine) {
  GroupedGrid g("cxFestivos");
  Festivos(g);
  EXPECT_EQ(Shown(g), (std::vector<std::string>{"R:Inicio 2025", "R:Constitución", "R:Inicio 2024", "R:Candelaria"}));
}

TEST(GroupedGridTest, GroupsByYearThenMonthAndFolds) {
  GroupedGrid g("cxFestivos");
  Festivos(g);
  g.SetGroupColumns({0, 1});
  EXPECT_EQ(Shown(g), (std::vector<std::string>{"H0:Año: 2024(3)", "H1:Mes: 1(1)", "R:Inicio 2024", "H1:Mes: 2(2)",
                                                "R:Constitución", "R:Candelaria", "H0:Año: 2025(1)", "H1:Mes: 1(1)",
                                                "R:Inicio 2025"}));
  g.UserToggleGroup("2024|2");
  EXPECT_FALSE(g.Expanded("2024|2"));
  EXPECT_EQ(Shown(g)[3], "H1:Mes: 2(2)");
  EXPECT_EQ(Shown(g)[4], "H0:Año: 2025(1)");

  // Folded groups hide their sub-groups; the rows stay in the grid and its data.
  g.CollapseAll();
  EXPECT_EQ(Shown(g), (std::vector<std::string>{"H0:Año: 2024(3)", "H0:Año: 2025(1)"}));
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Data().rows.size(), 4u);
  EXPECT_EQ(g.FindRow(2, std::string("Candelaria")), 3);
  g.AddRow({2026LL, 5LL, std::string("Nuevo")});
  EXPECT_EQ(Shown(g).back(), "H0:Año: 2026(1)");  // a group that arrives later starts folded too
  g.UserToggleGroup("2025");
  EXPECT_EQ(Shown(g),
            (std::vector<std::string>{"H0:Año: 2024(3)", "H0:Año: 2025(1)", "H1:Mes: 1(1)", "H0:Año: 2026(1)"}));
  g.ExpandAll();
  EXPECT_EQ(Shown(g).size(), 12u);
}

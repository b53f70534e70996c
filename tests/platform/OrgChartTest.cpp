// The organisation chart control: where new boxes go, expanding and
// collapsing, and the layout top-down and sideways.
#include <gtest/gtest.h>

#include "ui/OrgChart.h"

namespace marvek::ui {
namespace {

ChartBox Box(const std::string& text, int width = 0, int height = 0) {
  return {text, BoxShape::Rectangle, width, height, kWhite};
}

std::vector<std::string> Texts(const OrgChart& chart, const std::vector<int>& nodes) {
  std::vector<std::string> out;
  for (int n : nodes) out.push_back(chart.NodeAt(n).box.text);
  return out;
}

const ChartLayout::Placed& Placed(const ChartLayout& layout, int node) {
  for (const auto& p : layout.boxes)
    if (p.node == node) return p;
  throw std::logic_error("no está");
}

TEST(OrgChart, ChildrenGoLastAndSiblingsRightAfterTheirBox) {
  OrgChart chart("dxOrgChart");
  const int a = chart.AddRoot(Box("A"));
  const int b = chart.AddRoot(Box("B"));
  const int a1 = chart.AddChild(a, Box("A1"));
  chart.AddChild(a, Box("A2"));
  chart.InsertAfter(a1, Box("A1+"));  // between A1 and A2
  chart.InsertAfter(a, Box("A+"));    // beside a root: another root, before B
  chart.AddChild(b, Box("B1"));
  EXPECT_EQ(Texts(chart, chart.Roots()), (std::vector<std::string>{"A", "A+", "B"}));
  EXPECT_EQ(Texts(chart, chart.NodeAt(a).children), (std::vector<std::string>{"A1", "A1+", "A2"}));
  EXPECT_EQ(Texts(chart, chart.Order()), (std::vector<std::string>{"A", "A1", "A1+", "A2", "A+", "B", "B1"}));
  chart.Clear();
  EXPECT_EQ(chart.NodeCount(), 0);
  EXPECT_TRUE(chart.Roots().empty());
}

TEST(OrgChart, CollapsedBoxesHideTheirChildrenAndADoubleClickFlipsThem) {
  OrgChart chart("dxOrgChart");
  const int a = chart.AddRoot(Box("A"));
  const int a1 = chart.AddChild(a, Box("A1"));
  chart.AddChild(a1, Box("A11"));
  EXPECT_EQ(chart.Layout().boxes.size(), 1u);
  chart.FullExpand();
  ChartLayout layout = chart.Layout();
  EXPECT_EQ(layout.boxes.size(), 3u);
  EXPECT_EQ(layout.lines.size(), 2u);
  chart.UserDoubleClickNode(a1);
  EXPECT_EQ(chart.Selected(), a1);
  EXPECT_FALSE(chart.NodeAt(a1).expanded);
  layout = chart.Layout();
  EXPECT_EQ(layout.boxes.size(), 2u);
  EXPECT_EQ(layout.ButtonAt(layout.ButtonOf(Placed(layout, a1)).x + 2, layout.ButtonOf(Placed(layout, a1)).y + 2), a1);
  const auto& p = Placed(layout, a);
  EXPECT_EQ(layout.BoxAt(p.x + 1, p.y + 1), a);
  EXPECT_EQ(layout.BoxAt(p.x - 1, p.y - 1), -1);
}

TEST(OrgChart, LevelsGoDownOrSidewaysWithoutOverlapping) {
  OrgChart chart("dxOrgChart");
  chart.SetDefaultSize(100, 80);
  const int root = chart.AddRoot(Box("Dirección", 180));
  const int ventas = chart.AddChild(root, Box("Ventas", 160));
  const int compras = chart.AddChild(root, Box("Compras", 160, 60));
  chart.AddChild(ventas, Box("Norte", 160));
  chart.FullExpand();
  for (bool rotated : {false, true}) {
    chart.SetRotated(rotated);
    const ChartLayout layout = chart.Layout();
    const auto& r = Placed(layout, root);
    const auto& v = Placed(layout, ventas);
    const auto& c = Placed(layout, compras);
    EXPECT_EQ(r.width, 180) << rotated;  // the boxes keep their size
    EXPECT_EQ(c.height, 60) << rotated;
    if (rotated) {
      EXPECT_GT(v.x, r.x + r.width);
      EXPECT_GE(c.y, v.y + v.height);
    } else {
      EXPECT_GT(v.y, r.y + r.height);
      EXPECT_GE(c.x, v.x + v.width);
    }
    for (const auto& box : layout.boxes) {
      EXPECT_LE(box.x + box.width, layout.width);
      EXPECT_LE(box.y + box.height, layout.height);
    }
  }
}

}  // namespace
}  // namespace marvek::ui

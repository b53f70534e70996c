// An organisation chart: boxes with text, shape, size and fill colour in a
// tree, each added as the last child of a box or as the next box beside
// another (beside a root it is another root). Boxes with children expand and
// collapse (a double click flips them); one box is selected at a time. The
// chart lays itself out top-down, or sideways when rotated, and can be
// shown fitted to its window. Layout() gives the boxes and connecting lines
// in chart pixels, for the back ends and for pictures of the whole chart.
#pragma once

#include <string>
#include <vector>

#include "Control.h"

namespace marvek::ui {

enum class BoxShape { Rectangle, RoundRect };

struct ChartBox {
  std::string text;
  BoxShape shape = BoxShape::Rectangle;
  int width = 0;   // 0: the chart's default
  int height = 0;  // 0: the chart's default
  Colour fill = kWhite;
};

struct ChartLayout {
  struct Placed {
    int node = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool hasChildren = false;
    bool expanded = false;
  };
  struct Point {
    int x = 0, y = 0;
  };
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  };
  std::vector<Placed> boxes;              // the boxes shown, parents before their children
  std::vector<std::vector<Point>> lines;  // one polyline from each shown parent to each shown child
  int width = 0, height = 0;              // the whole chart
  bool rotated = false;

  // The expand-or-collapse button of a box with children, on its far side.
  Rect ButtonOf(const Placed& box) const;
  // The box (its number) under a point of the chart, or -1; the same for a box's button.
  int BoxAt(int x, int y) const;
  int ButtonAt(int x, int y) const;
};

class OrgChart : public Control {
public:
  explicit OrgChart(std::string name);

  struct Node {
    ChartBox box;
    int parent = -1;  // -1 for a root
    std::vector<int> children;
    bool expanded = false;
  };

  void Clear();
  // Each returns the new box's number.
  int AddRoot(ChartBox box);
  int AddChild(int parent, ChartBox box);
  // The next box on the same level as the given one: right after it under its parent, or after it among the roots.
  int InsertAfter(int sibling, ChartBox box);

  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  const Node& NodeAt(int node) const { return nodes_.at(node); }
  const std::vector<int>& Roots() const { return roots_; }
  // Boxes in the order shown: each root, then its children in order, depth first.
  std::vector<int> Order() const;

  void FullExpand();
  void SetExpanded(int node, bool expanded);
  int Selected() const { return selected_; }
  void Select(int node);

  int DefaultWidth() const { return defaultWidth_; }
  int DefaultHeight() const { return defaultHeight_; }
  void SetDefaultSize(int width, int height);
  bool Zoom() const { return zoom_; }
  void SetZoom(bool zoom);
  bool Rotated() const { return rotated_; }
  void SetRotated(bool rotated);
  Colour LineColour() const { return lineColour_; }
  void SetLineColour(Colour colour);

  ChartLayout Layout() const;

  // The operator: a click selects a box, a double click selects it and flips it.
  void UserClickNode(int node);
  void UserDoubleClickNode(int node);

private:
  int Append(ChartBox box, int parent);
  std::vector<Node> nodes_;
  std::vector<int> roots_;
  int selected_ = -1;
  int defaultWidth_ = 100, defaultHeight_ = 80;
  bool zoom_ = false, rotated_ = false;
  Colour lineColour_{0, 102, 204};
};

}  // namespace marvek::ui

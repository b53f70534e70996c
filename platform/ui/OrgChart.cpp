#include "OrgChart.h"

#include <algorithm>
#include <functional>

namespace marvek::ui {

namespace {

constexpr int kMargin = 10;
constexpr int kGapBeside = 20;  // between boxes of one level
constexpr int kGapLevels = 40;  // between a box and its children

}  // namespace

OrgChart::OrgChart(std::string name) : Control(std::move(name)) {}

void OrgChart::Clear() {
  nodes_.clear();
  roots_.clear();
  selected_ = -1;
  Notify(Change::Content);
}

int OrgChart::Append(ChartBox box, int parent) {
  Node node;
  node.box = std::move(box);
  node.parent = parent;
  nodes_.push_back(std::move(node));
  return static_cast<int>(nodes_.size()) - 1;
}

int OrgChart::AddRoot(ChartBox box) {
  const int id = Append(std::move(box), -1);
  roots_.push_back(id);
  Notify(Change::Content);
  return id;
}

int OrgChart::AddChild(int parent, ChartBox box) {
  nodes_.at(parent);
  const int id = Append(std::move(box), parent);
  nodes_[parent].children.push_back(id);
  Notify(Change::Content);
  return id;
}

int OrgChart::InsertAfter(int sibling, ChartBox box) {
  const int parent = nodes_.at(sibling).parent;
  const int id = Append(std::move(box), parent);
  std::vector<int>& level = parent < 0 ? roots_ : nodes_[parent].children;
  level.insert(std::find(level.begin(), level.end(), sibling) + 1, id);
  Notify(Change::Content);
  return id;
}

std::vector<int> OrgChart::Order() const {
  std::vector<int> order;
  std::function<void(int)> walk = [&](int node) {
    order.push_back(node);
    for (int child : nodes_[node].children) walk(child);
  };
  for (int root : roots_) walk(root);
  return order;
}

void OrgChart::FullExpand() {
  for (Node& node : nodes_) node.expanded = !node.children.empty();
  Notify(Change::Content);
}

void OrgChart::SetExpanded(int node, bool expanded) {
  if (Assign(nodes_.at(node).expanded, expanded)) Notify(Change::Content);
}

void OrgChart::Select(int node) {
  if (node < -1 || node >= NodeCount()) return;
  if (Assign(selected_, node)) Notify(Change::Content);
}

void OrgChart::SetDefaultSize(int width, int height) {
  defaultWidth_ = width;
  defaultHeight_ = height;
  Notify(Change::Content);
}

void OrgChart::SetZoom(bool zoom) {
  if (Assign(zoom_, zoom)) Notify(Change::Content);
}

void OrgChart::SetRotated(bool rotated) {
  if (Assign(rotated_, rotated)) Notify(Change::Content);
}

void OrgChart::SetLineColour(Colour colour) {
  if (Assign(lineColour_, colour)) Notify(Change::Content);
}

void OrgChart::UserClickNode(int node) { Select(node); }

void OrgChart::UserDoubleClickNode(int node) {
  if (node < 0 || node >= NodeCount()) return;
  Select(node);
  if (!nodes_[node].children.empty()) SetExpanded(node, !nodes_[node].expanded);
}

// Laid out along two axes: across a level ("breadth") and from a level to
// the next ("depth"); rotation swaps them for the picture.
ChartLayout OrgChart::Layout() const {
  ChartLayout layout;
  auto width = [&](int n) { return nodes_[n].box.width > 0 ? nodes_[n].box.width : defaultWidth_; };
  auto height = [&](int n) { return nodes_[n].box.height > 0 ? nodes_[n].box.height : defaultHeight_; };
  auto breadth = [&](int n) { return rotated_ ? height(n) : width(n); };
  auto depth = [&](int n) { return rotated_ ? width(n) : height(n); };
  auto shown = [&](int n) -> std::vector<int> {
    return nodes_[n].expanded ? nodes_[n].children : std::vector<int>{};
  };
  std::vector<int> span(nodes_.size(), 0);
  std::function<int(int)> measure = [&](int n) {
    int children = 0;
    for (int c : shown(n)) children += measure(c) + (children > 0 ? kGapBeside : 0);
    return span[n] = std::max(breadth(n), children);
  };
  // Each level starts below the deepest box of the level above.
  std::vector<int> levelDepth;
  std::function<void(int, int)> depths = [&](int n, int level) {
    if (static_cast<int>(levelDepth.size()) <= level) levelDepth.resize(level + 1, 0);
    levelDepth[level] = std::max(levelDepth[level], depth(n));
    for (int c : shown(n)) depths(c, level + 1);
  };
  for (int r : roots_) {
    measure(r);
    depths(r, 0);
  }
  std::vector<int> levelStart(levelDepth.size(), kMargin);
  for (std::size_t l = 1; l < levelDepth.size(); ++l) levelStart[l] = levelStart[l - 1] + levelDepth[l - 1] + kGapLevels;
  auto place = [&](int b, int d, int bSize, int dSize) {
    return rotated_ ? ChartLayout::Placed{0, d, b, dSize, bSize} : ChartLayout::Placed{0, b, d, bSize, dSize};
  };
  std::vector<ChartLayout::Placed> at(nodes_.size());
  std::function<void(int, int, int)> position = [&](int n, int from, int level) {
    ChartLayout::Placed p = place(from + (span[n] - breadth(n)) / 2, levelStart[level], breadth(n), depth(n));
    p.node = n;
    p.hasChildren = !nodes_[n].children.empty();
    p.expanded = nodes_[n].expanded;
    at[n] = p;
    layout.boxes.push_back(p);
    int children = 0;
    for (int c : shown(n)) children += span[c];
    children += kGapBeside * std::max(0, static_cast<int>(shown(n).size()) - 1);
    int next = from + (span[n] - children) / 2;
    for (int c : shown(n)) {
      position(c, next, level + 1);
      next += span[c] + kGapBeside;
    }
  };
  int from = kMargin;
  for (int r : roots_) {
    position(r, from, 0);
    from += span[r] + kGapBeside;
  }
  // Elbow lines from the middle of a parent's far side to the middle of each child's near side.
  for (const ChartLayout::Placed& p : layout.boxes) {
    for (int c : shown(p.node)) {
      const ChartLayout::Placed& q = at[c];
      if (rotated_) {
        const int x0 = p.x + p.width, y0 = p.y + p.height / 2, x1 = q.x, y1 = q.y + q.height / 2, mid = (x0 + x1) / 2;
        layout.lines.push_back({{x0, y0}, {mid, y0}, {mid, y1}, {x1, y1}});
      } else {
        const int x0 = p.x + p.width / 2, y0 = p.y + p.height, x1 = q.x + q.width / 2, y1 = q.y, mid = (y0 + y1) / 2;
        layout.lines.push_back({{x0, y0}, {x0, mid}, {x1, mid}, {x1, y1}});
      }
    }
  }
  layout.rotated = rotated_;
  for (const ChartLayout::Placed& p : layout.boxes) {
    layout.width = std::max(layout.width, p.x + p.width + kMargin);
    layout.height = std::max(layout.height, p.y + p.height + kMargin);
  }
  return layout;
}

ChartLayout::Rect ChartLayout::ButtonOf(const Placed& box) const {
  constexpr int kButton = 11;
  if (rotated) return {box.x + box.width - kButton / 2, box.y + (box.height - kButton) / 2, kButton, kButton};
  return {box.x + (box.width - kButton) / 2, box.y + box.height - kButton / 2, kButton, kButton};
}

int ChartLayout::BoxAt(int x, int y) const {
  for (const Placed& p : boxes)
    if (Rect{p.x, p.y, p.width, p.height}.Contains(x, y)) return p.node;
  return -1;
}

int ChartLayout::ButtonAt(int x, int y) const {
  for (const Placed& p : boxes)
    if (p.hasChildren && ButtonOf(p).Contains(x, y)) return p.node;
  return -1;
}

}  // namespace marvek::ui

#include "FormHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <unordered_set>

#include "ChartPainter.h"
#include "ChartView.h"
#include "GridColumns.h"
#include "GridModel.h"
#include "GridRows.h"
#include "Icons.h"
#include "PictureView.h"
#include "QtBackend.h"
#include "SectionTyping.h"
#include "Shortcuts.h"
#include "WheelFocus.h"

namespace marvek::ui::qt {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The window of a form: its close box, size and activation go to the model.
// The form is activated as it first becomes the active window and again
// when it takes over from another window of the program (a modal window
// closing over it), not when the desktop hands it back from another program.
class FormWindow : public QWidget {
public:
  FormWindow(Form& form, QWidget* parent) : QWidget(parent), form_(form) {
    if (!parent) qApp->installEventFilter(this);
  }
  bool syncing = false;

protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    form_.UserClose();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (!syncing && isWindow()) form_.UserResize(width(), height());
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isWindow() || !isActiveWindow()) return;
    if (activatedBefore_ && !otherWindowSince_) return;
    activatedBefore_ = true;
    otherWindowSince_ = false;
    form_.Activated();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && watched != this)
      if (auto* other = qobject_cast<QWidget*>(watched);
          other && other->isWindow() && other->windowType() != Qt::Popup && other->windowType() != Qt::ToolTip)
        otherWindowSince_ = true;
    return false;
  }
  // Enter that no control took clicks the window's default button.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      if (Button* button = form_.DefaultButton()) {
        button->Click();
        return;
      }
    QWidget::keyPressEvent(event);
  }

private:
  Form& form_;
  bool activatedBefore_ = false;
  bool otherWindowSince_ = false;  // another window of the program was active since this one last was
};

// The mouse on a control's widget: press and release reach OnMouseDown and
// OnMouseUp, a double click OnDblClick; on plain areas (labels, pictures,
// colour samples) the release is the click, as buttons report theirs.
class MouseFilter : public QObject {
public:
  MouseFilter(QObject* parent, Control& control, bool clickOnRelease, bool doubleClicks)
      : QObject(parent), control_(control), clickOnRelease_(clickOnRelease), doubleClicks_(doubleClicks) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (control_.OnMouseDown) control_.OnMouseDown();
        break;
      case QEvent::MouseButtonRelease:
        if (control_.OnMouseUp) control_.OnMouseUp();
        if (clickOnRelease_) control_.Click();
        break;
      case QEvent::MouseButtonDblClick:
        if (doubleClicks_ && control_.OnDblClick) control_.OnDblClick();
        break;
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  Control& control_;
  bool clickOnRelease_, doubleClicks_;
};

// The organisation chart: its whole picture, fitted to the window when the
// chart zooms, else at full size inside the scroll area. A click selects a
// box or flips its button; a double click flips the box.
class ChartView : public QWidget {
public:
  explicit ChartView(OrgChart& chart) : chart_(chart) { Refresh(); }

  void Refresh() {
    layout_ = chart_.Layout();
    if (chart_.Zoom()) {
      setMinimumSize(1, 1);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
      setFixedSize(std::max(layout_.width, 1), std::max(layout_.height, 1));
    }
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.translate(offset_);
    painter.scale(Scale(), Scale());
    PaintOrgChart(painter, chart_, layout_);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QPointF at = ChartPoint(event->position());
    if (int node = layout_.ButtonAt(static_cast<int>(at.x()), static_cast<int>(at.y())); node >= 0) {
      chart_.SetExpanded(node, !chart_.NodeAt(node).expanded);
      return;
    }
    chart_.UserClickNode(layout_.BoxAt(static_cast<int>(at.x()), static_cast<int>(at.y())));
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    const QPointF at = ChartPoint(event->position());
    chart_.UserDoubleClickNode(layout_.BoxAt(static_cast<int>(at.x()), static_cast<int>(at.y())));
  }

private:
  double Scale() {
    if (!chart_.Zoom() || layout_.width <= 0 || layout_.height <= 0) {
      offset_ = {};
      return 1;
    }
    const double scale = std::min(width() / double(layout_.width), height() / double(layout_.height));
    offset_ = QPointF((width() - layout_.width * scale) / 2, (height() - layout_.height * scale) / 2);
    return scale;
  }
  QPointF ChartPoint(const QPointF& p) {
    const double scale = Scale();
    return (p - offset_) / scale;
  }
  OrgChart& chart_;
  ChartLayout layout_;
  QPointF offset_;
};

// Enter in an edit with a handler of its own runs it and goes no further;
// otherwise the key goes on to the window (its default button).
class EnterFilter : public QObject {
public:
  EnterFilter(QObject* parent, std::function<void()>& handler) : QObject(parent), handler_(handler) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && handler_) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        handler_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()>& handler_;
};

// Enter on a grid row that a double click acts on does the same (a picker's
// row is handed back either way); other grids leave the key to the window.
class GridEnterFilter : public QObject {
public:
  GridEnterFilter(QTableView* view, Grid& grid, GridModel& model) : QObject(view), view_(view), grid_(grid), model_(model) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && grid_.OnDblClick) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      const QModelIndex current = view_->currentIndex();
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
        const int row = model_.DataRow(current.row());
        if (row >= 0) {
          grid_.UserDoubleClickRow(row);
          return true;
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QTableView* view_;
  Grid& grid_;
  GridModel& model_;
};

// A status text cut to a width. A text that ends in a path keeps its words
// before the path and the file's name whole and loses the middle of the
// folder, so that "Archivo guardado en ..." still names the file.
QString ElidedStatusText(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  const qsizetype first = text.indexOf('/'), last = text.lastIndexOf('/');
  if (last < 0) return metrics.elidedText(text, Qt::ElideMiddle, width);
  const QString words = text.left(first), folder = text.mid(first, last - first), name = text.mid(last);
  const int ellipsis = metrics.horizontalAdvance(QChar(0x2026));
  if (const int room = width - metrics.horizontalAdvance(words + name); room >= ellipsis)
    return words + metrics.elidedText(folder, Qt::ElideMiddle, room) + name;
  if (const int room = width - metrics.horizontalAdvance(name); room >= ellipsis)
    return metrics.elidedText(words + folder, Qt::ElideMiddle, room) + name;
  return metrics.elidedText(text, Qt::ElideLeft, width);
}

// A status panel: a long text is cut with an ellipsis instead of widening
// the window; the whole text is in the tooltip.
class ElidedLabel : public QLabel {
public:
  using QLabel::QLabel;
  void SetPreferredWidth(int width) {
    preferred_ = width;
    updateGeometry();
  }
  QSize sizeHint() const override { return {preferred_, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     ElidedStatusText(text(), fontMetrics(), area.width()));
  }

private:
  int preferred_ = 0;
};

constexpr int kRibbonIconSize = 24;
constexpr int kRibbonButtonWidth = 72;
// Room for a window manager's frame and title bar around a window.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 32;
constexpr int kRibbonSpacing = 8;

// A ribbon button's caption on two lines, broken at the blank nearest the middle.
QString RibbonText(const QString& caption) {
  if (caption.size() <= 12) return caption;
  int best = -1;
  for (int i = 0; i < caption.size(); ++i)
    if (caption[i] == ' ' && (best < 0 || std::abs(i - caption.size() / 2) < std::abs(best - caption.size() / 2)))
      best = i;
  if (best < 0) return caption;
  return caption.left(best) + "\n" + caption.mid(best + 1);
}

// A tab page of large buttons is a ribbon row: it scrolls sideways instead
// of forcing the window's width.
bool IsRibbonRow(const Control& sheet) {
  return std::any_of(sheet.Children().begin(), sheet.Children().end(), [](const auto& child) {
    const auto* button = dynamic_cast<const Button*>(child.get());
    return button && button->Large();
  });
}

// The tab set that shows a page widget (directly or inside a scroll area), and the page's index.
QTabWidget* TabsOf(QWidget* page, int& index) {
  for (QWidget* w = page; w && w->parentWidget(); w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
      if ((index = tabs->indexOf(w)) >= 0) return tabs;
  return nullptr;
}

QBoxLayout* NewLayout(Layout layout) {
  QBoxLayout* box = layout == Layout::Row ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                          : static_cast<QBoxLayout*>(new QVBoxLayout);
  box->setContentsMargins(4, 4, 4, 4);
  box->setSpacing(4);
  return box;
}

void ApplyColours(const Control& control, QWidget* widget) {
  if (!control.BackColour() && !control.FontColour()) return;
  QPalette palette = widget->palette();
  if (const auto& c = control.BackColour()) {
    const QColor colour(c->red, c->green, c->blue);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setAutoFillBackground(true);
  }
  if (const auto& c = control.FontColour()) {
    const QColor colour(c->red, c->green, c->blue);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
  }
  widget->setPalette(palette);
}

QTabWidget::TabPosition ToQt(TabPosition p) {
  switch (p) {
    case TabPosition::Bottom: return QTabWidget::South;
    case TabPosition::Left: return QTabWidget::West;
    case TabPosition::Right: return QTabWidget::East;
    case TabPosition::Top: break;
  }
  return QTabWidget::North;
}

// Menus and actions are children of a form that show no widget of their own.
bool ShowsNoWidget(const Control& control) {
  return dynamic_cast<const MenuItem*>(&control) != nullptr || dynamic_cast<const Action*>(&control) != nullptr;
}

// A label, check box or option given a width narrower than its caption
// takes the caption's width: the window's widths were made for a narrower
// font, and a cut caption hides what the control is.
void KeepCaptionWhole(const Control& control, QWidget* widget) {
  if (control.Width() <= 0) return;
  auto* label = qobject_cast<QLabel*>(widget);
  const bool captioned = (label && label->pixmap().isNull() && !label->wordWrap()) ||
                         qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
  if (captioned) widget->setFixedWidth(std::max(control.Width(), widget->sizeHint().width()));
}

// A grid: the table view and the line of column sums below it.
struct GridWidgets {
  QTableView* view;
  QLabel* sums;
  GridModel* model;
};

GridWidgets GridParts(QWidget* widget) {
  return {widget->findChild<QTableView*>(), widget->findChild<QLabel*>(), widget->findChild<GridModel*>()};
}

// A cell editor is open: its editors are the only widgets on the table's viewport.
bool EditorOpen(const QTableView* view) {
  for (const QWidget* child : view->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisible()) return true;
  return false;
}

}  // namespace

QMenu* BuildMenu(MenuItem& menu, QWidget* parent) {
  auto* qmenu = new QMenu(parent);
  for (const auto& child : menu.Children()) {
    auto* item = dynamic_cast<MenuItem*>(child.get());
    if (!item || !item->Visible()) continue;
    if (item->IsSeparator()) {
      qmenu->addSeparator();
    } else if (!item->Children().empty()) {
      QMenu* sub = BuildMenu(*item, qmenu);
      sub->setTitle(Q(item->Caption()));
      sub->setIcon(IconOf(item->ImageIndex()));
      sub->setEnabled(item->Enabled());
      qmenu->addMenu(sub);
    } else {
      QAction* action = qmenu->addAction(IconOf(item->ImageIndex()), Q(item->Caption()));
      action->setEnabled(item->Enabled());
      // Shown beside the caption; the control's own shortcut does the work (Shortcuts.h).
      action->setShortcut(KeysOf(item->Shortcut()));
      action->setShortcutContext(Qt::WidgetShortcut);
      action->setCheckable(item->Checked());
      action->setChecked(item->Checked());
      // Queued: the handler may open a window and let events run, and the menu
      // must not be deleted under its own mouse event.
      QObject::connect(action, &QAction::triggered, qApp, [item] { item->Click(); }, Qt::QueuedConnection);
    }
  }
  return qmenu;
}

FormHost::FormHost(QtBackend& backend, Form& form, QWidget* embedParent)
    : backend_(backend), form_(form), embedded_(embedParent != nullptr) {
  auto* window = new FormWindow(form, embedParent);
  window_ = window;
  if (embedded_) {
    auto* scroll = new QScrollArea(embedParent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(window);
    KeepGridsWithinPage(*scroll, *window);
    page_ = scroll;
  }
  widgets_[&form] = window;
  window->setLayout(NewLayout(form.ChildLayout()));
  Fill(form, window);
  Watch(form, window);
  window->syncing = true;
  if (!embedded_ && form.Width() > 0 && form.Height() > 0) window->resize(form.Width(), form.Height());
  window->syncing = false;
  UpdateTitle();
}

FormHost::~FormHost() {
  for (Control* control : watched_) control->SetObserver({});
  if (loop_) loop_->quit();
  if (!window_) return;
  for (auto& [control, widget] : widgets_) QObject::disconnect(widget, nullptr, nullptr, nullptr);
  delete Page();
}

QWidget* FormHost::WidgetOf(const Control& control) const {
  if (!window_) return nullptr;
  auto it = widgets_.find(&control);
  return it == widgets_.end() ? nullptr : it->second;
}

void FormHost::Show() {
  if (!window_ || embedded_) return;
  if (!placed_) Place();
  placed_ = true;
  window_->show();
  window_->raise();
  window_->activateWindow();
  if (Control* active = form_.ActiveControl())
    if (QWidget* widget = WidgetOf(*active)) widget->setFocus(Qt::ActiveWindowFocusReason);
}

// The first showing: the window fits the screen's available area (room
// left for the window frame) and opens centred on the window it was opened
// from, or on the screen, or below its anchor control; never off screen.
void FormHost::Place() {
  QWidget* owner = QApplication::activeWindow();
  if (owner == window_) owner = nullptr;
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const bool sized = form_.Width() > 0 && form_.Height() > 0;
  const QSize wanted = (sized ? window_->size() : window_->sizeHint()).expandedTo(window_->minimumSizeHint());
  const QSize size = wanted.boundedTo(area.size() - QSize(kFrameWidth, kFrameHeight));
  if (size != window_->size()) window_->resize(size);
  QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
  if (form_.WindowPlacement() == Placement::BelowControl && form_.PlacementAnchor()) {
    if (QWidget* anchor = backend_.WidgetOf(*form_.PlacementAnchor()))
      topLeft = anchor->mapToGlobal(QPoint(1, anchor->height()));
  } else if (owner && form_.WindowPlacement() != Placement::CentreScreen) {
    topLeft = owner->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
  }
  topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width() - kFrameWidth)));
  topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height() - kFrameHeight)));
  window_->move(topLeft);
  if (owner) {
    window_->winId();  // the native window, so that the window system knows its owner
    if (window_->windowHandle() && owner->windowHandle()) window_->windowHandle()->setTransientParent(owner->windowHandle());
  }
}

void FormHost::Hide() {
  if (window_ && !embedded_) window_->hide();
}

void FormHost::RunModalLoop() {
  if (!window_) return;
  window_->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  loop_ = &loop;
  loop.exec();
  loop_ = nullptr;
  if (window_) window_->hide();
}

void FormHost::EndModalLoop() {
  if (window_) window_->hide();
  if (loop_) loop_->quit();
}

void FormHost::UpdateTitle() {
  if (!window_) return;
  std::string title = form_.Caption();
  if (auto* area = form_.Find("dxTabbedMDIManager"); area)
    if (auto* tabs = dynamic_cast<TabbedChildArea*>(area)) title = tabs->WindowCaption(title);
  window_->setWindowTitle(Q(title));
}

void FormHost::Fill(Control& container, QWidget* widget) {
  auto* layout = static_cast<QBoxLayout*>(widget->layout());
  bool stretches = false;
  for (const auto& child : container.Children()) {
    if (auto* action = dynamic_cast<Action*>(child.get())) AttachAction(*action, widget);
    if (ShowsNoWidget(*child)) continue;
    QWidget* built = Build(*child);
    layout->addWidget(built, child->Stretch() ? 1 : 0);
    Watch(*child, built);
    stretches = stretches || child->Stretch();
  }
  if (!stretches) layout->addStretch(1);
}

void FormHost::Watch(Control& control, QWidget* widget) {
  widgets_[&control] = widget;
  watched_.push_back(&control);
  control.SetObserver([this](Control& c, Change change) { Sync(c, change); });
  AttachContextMenu(control, widget);
  AttachMenuShortcuts(control, widget);
  SyncLook(control, widget);
  SyncContent(control, widget);
}

void FormHost::AttachContextMenu(Control& control, QWidget* widget) {
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(widget, &QWidget::customContextMenuRequested, [&control, widget](const QPoint& pos) {
    if (!control.ContextMenu()) return;
    QMenu* menu = BuildMenu(*control.ContextMenu(), widget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(widget->mapToGlobal(pos));
  });
}

QWidget* FormHost::Build(Control& control) {
  QWidget* widget = nullptr;
  bool clickOnRelease = false, doubleClicks = true;
  if (dynamic_cast<Label*>(&control)) {
    widget = new QLabel;
    clickOnRelease = true;
  } else if (auto* button = dynamic_cast<Button*>(&control)) {
    if (button->Large()) {
      auto* tool = new QToolButton;
      tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      tool->setIconSize(QSize(kRibbonIconSize, kRibbonIconSize));
      // Two lines of caption under the picture fit the ribbon's height.
      QFont font = tool->font();
      font.setPointSizeF(font.pointSizeF() * 0.85);
      tool->setFont(font);
      tool->setAutoRaise(true);
      widget = tool;
    } else {
      widget = new QPushButton;
    }
    QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, [button] { button->Click(); });
  } else if (auto* edit = dynamic_cast<Edit*>(&control)) {
    auto* line = new QLineEdit;
    QObject::connect(line, &QLineEdit::textEdited, [edit](const QString& t) { edit->SetText(t.toStdString()); });
    line->installEventFilter(new EnterFilter(line, edit->OnEnterKey));
    widget = line;
  } else if (auto* memo = dynamic_cast<Memo*>(&control)) {
    auto* text = new QPlainTextEdit;
    QObject::connect(text, &QPlainTextEdit::textChanged, [this, memo, text] {
      if (!syncing_) memo->SetText(text->toPlainText().toStdString());
    });
    widget = text;
  } else if (auto* number = dynamic_cast<NumberEdit*>(&control)) {
    auto* spin = new QDoubleSpinBox;
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, [number](double v) { number->SetValue(v); });
    spin->installEventFilter(new EnterFilter(spin, number->OnEnterKey));
    WheelOnlyWhenFocused(spin);
    widget = spin;
  } else if (auto* check = dynamic_cast<CheckBox*>(&control)) {
    auto* box = new QCheckBox;
    QObject::connect(box, &QCheckBox::clicked, [check](bool on) {
      check->SetChecked(on);
      check->Click();
    });
    widget = box;
  } else if (auto* radio = dynamic_cast<RadioGroup*>(&control)) {
    auto* group = new QGroupBox;
    group->setLayout(new QVBoxLayout);
    auto* buttons = new QButtonGroup(group);
    QObject::connect(buttons, &QButtonGroup::idClicked, [radio](int id) { radio->SetItemIndex(id); });
    widget = group;
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    auto* box = new QComboBox;
    QObject::connect(box, &QComboBox::activated, [combo](int i) { combo->SetItemIndex(i); });
    WheelOnlyWhenFocused(box);
    widget = box;
  } else if (auto* list = dynamic_cast<ListBox*>(&control)) {
    auto* view = new QListWidget;
    QObject::connect(view, &QListWidget::currentRowChanged, [this, list](int row) {
      if (!syncing_) list->SetItemIndex(row);
    });
    QObject::connect(view, &QListWidget::itemDoubleClicked, [list] {
      if (list->OnDblClick) list->OnDblClick();
    });
    doubleClicks = false;
    widget = view;
  } else if (auto* date = dynamic_cast<DateEdit*>(&control)) {
    auto* box = new QDateEdit;
    box->setCalendarPopup(true);
    box->setDisplayFormat("dd/MM/yyyy");
    // The toolkit's empty date is day zero (30/12/1899): it shows as a blank box.
    const ui::Date empty{};
    box->setMinimumDate(QDate(empty.year, empty.month, empty.day));
    box->setSpecialValueText(" ");
    QObject::connect(box, &QDateEdit::dateChanged, [this, date](const QDate& d) {
      if (!syncing_) date->SetDate({d.year(), d.month(), d.day()});
    });
    TypeBySections(box);
    WheelOnlyWhenFocused(box);
    widget = box;
  } else if (auto* time = dynamic_cast<TimeEdit*>(&control)) {
    auto* box = new QTimeEdit;
    box->setDisplayFormat(time->ShowSeconds() ? "HH:mm:ss" : "HH:mm");
    QObject::connect(box, &QTimeEdit::timeChanged, [this, time](const QTime& t) {
      if (!syncing_) time->SetTime({t.hour(), t.minute(), t.second()});
    });
    TypeBySections(box);
    WheelOnlyWhenFocused(box);
    widget = box;
  } else if (dynamic_cast<Image*>(&control)) {
    widget = new PictureView;
    clickOnRelease = true;
  } else if (dynamic_cast<ProgressBar*>(&control)) {
    widget = new QProgressBar;
  } else if (dynamic_cast<Chart*>(&control)) {
    widget = NewChartView();
  } else if (dynamic_cast<HtmlView*>(&control)) {
    auto* browser = new QTextBrowser;
    browser->setOpenExternalLinks(true);
    widget = browser;
  } else if (auto* status = dynamic_cast<StatusBar*>(&control)) {
    auto* bar = new QStatusBar;
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < status->PanelCount(); ++i) bar->addWidget(new ElidedLabel, i == status->PanelCount() - 1 ? 1 : 0);
    widget = bar;
  } else if (auto* grid = dynamic_cast<Grid*>(&control)) {
    doubleClicks = false;
    widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QTableView(widget);
    auto* model = new GridModel(*grid, widget);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(grid->MultiSelect() ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setSectionsClickable(true);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    layout->addWidget(view, 1);
    layout->addWidget(new QLabel(widget));
    QObject::connect(view, &QTableView::clicked, [grid, model](const QModelIndex& i) {
      if (model->ToggleGroupAt(i.row())) return;
      grid->UserClickCell(model->DataRow(i.row()), i.column());
    });
    QObject::connect(view, &QTableView::doubleClicked, [grid, model](const QModelIndex& i) {
      grid->UserDoubleClickRow(model->DataRow(i.row()));
    });
    view->installEventFilter(new GridEnterFilter(view, *grid, *model));
    RefitColumnsOnResize(*view, *model, *grid);
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, [grid](int c) { grid->UserSortBy(c); });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged,
                     [this, grid, model](const QModelIndex& current) {
                       // A group header is no row of the grid.
                       if (!syncing_ && current.isValid() && model->DataRow(current.row()) >= 0)
                         grid->SetFocusedRow(model->DataRow(current.row()));
                     });
    if (grid->MultiSelect())
      QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, [this, grid, model, view] {
        if (syncing_) return;
        std::vector<int> rows;
        for (const QModelIndex& i : view->selectionModel()->selectedRows()) rows.push_back(model->DataRow(i.row()));
        grid->UserSelectRows(rows);
      });
  } else if (auto* chart = dynamic_cast<OrgChart*>(&control)) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(new ChartView(*chart));
    scroll->setWidgetResizable(chart->Zoom());
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setBackgroundRole(QPalette::Base);
    doubleClicks = false;
    widget = scroll;
  } else if (auto* pages = dynamic_cast<PageControl*>(&control)) {
    auto* tabs = new QTabWidget;
    // A window's tabs all show, whole: hidden behind the scroll arrows, a
    // page is not found. The ribbon's row of tabs may scroll.
    bool ribbon = false;
    for (int i = 0; i < pages->PageCount(); ++i) ribbon = ribbon || IsRibbonRow(pages->Page(i));
    tabs->setUsesScrollButtons(ribbon);
    tabs->setElideMode(Qt::ElideNone);
    for (int i = 0; i < pages->PageCount(); ++i) {
      TabSheet& sheet = pages->Page(i);
      auto* page = new QWidget;
      page->setLayout(NewLayout(sheet.ChildLayout()));
      Fill(sheet, page);
      if (IsRibbonRow(sheet)) {
        page->layout()->setContentsMargins(6, 0, 6, 0);
        page->layout()->setSpacing(kRibbonSpacing);
        auto* scroll = new QScrollArea;
        scroll->setWidget(page);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        tabs->addTab(scroll, Q(sheet.Caption()));
      } else {
        tabs->addTab(page, Q(sheet.Caption()));
      }
      Watch(sheet, page);
    }
    QObject::connect(tabs, &QTabWidget::currentChanged, [this, pages](int i) {
      if (!syncing_) pages->SetActivePageIndex(i);
    });
    widget = tabs;
  } else if (auto* area = dynamic_cast<TabbedChildArea*>(&control)) {
    auto* tabs = new QTabWidget;
    tabs->setTabsClosable(true);
    tabs->setDocumentMode(true);
    QObject::connect(tabs, &QTabWidget::tabCloseRequested, [this, area, tabs](int i) {
      if (Form* child = ChildOfTab(*area, tabs, i)) child->UserClose();
    });
    QObject::connect(tabs, &QTabWidget::currentChanged, [this, area, tabs](int i) {
      if (syncing_) return;
      if (Form* child = ChildOfTab(*area, tabs, i)) area->BringToFront(*child);
    });
    widget = tabs;
  } else if (auto* group = dynamic_cast<GroupBox*>(&control)) {
    widget = new QGroupBox;
    widget->setLayout(NewLayout(group->ChildLayout()));
    Fill(control, widget);
  } else {
    // Panels and any other container: a plain area; a click goes to the model.
    auto* frame = new QFrame;
    frame->setLayout(NewLayout(control.ChildLayout()));
    if (control.Children().empty()) {
      auto* caption = new QLabel(frame);
      caption->setAlignment(Qt::AlignCenter);
      caption->setObjectName("caption");
      frame->layout()->addWidget(caption);
    } else {
      Fill(control, frame);
    }
    clickOnRelease = true;
    widget = frame;
  }
  widget->installEventFilter(new MouseFilter(widget, control, clickOnRelease, doubleClicks));
  widget->setObjectName(Q(control.Name()));
  return widget;
}

void FormHost::Sync(Control& control, Change change) {
  if (!window_) return;
  QWidget* widget = WidgetOf(control);
  if (!widget) return;
  switch (change) {
    case Change::Look: SyncLook(control, widget); break;
    case Change::Content: SyncContent(control, widget); break;
    case Change::Children: SyncChildren(control, widget); break;
  }
}

void FormHost::SyncLook(Control& control, QWidget* widget) {
  syncing_ = true;
  widget->setToolTip(Q(control.Hint()));
  widget->setEnabled(control.Enabled());
  ApplyColours(control, widget);
  if (auto* form = dynamic_cast<Form*>(&control)) {
    auto* window = static_cast<FormWindow*>(widget);
    window->syncing = true;
    if (!embedded_ && form->Width() > 0 && form->Height() > 0 && (window->width() != form->Width() ||
                                                                   window->height() != form->Height()))
      window->resize(form->Width(), form->Height());
    window->syncing = false;
    UpdateTitle();
    int index = -1;
    if (embedded_)
      if (QTabWidget* tabs = TabsOf(widget, index)) tabs->setTabText(index, Q(form->Caption()));
    if (embedded_) backend_.RefreshTitles();
    syncing_ = false;
    return;
  }
  if (auto* sheet = dynamic_cast<TabSheet*>(&control)) {
    int index = -1;
    if (QTabWidget* tabs = TabsOf(widget, index)) {
      tabs->setTabText(index, Q(sheet->Caption()));
      tabs->setTabVisible(index, sheet->Visible());
      tabs->setTabEnabled(index, sheet->Enabled());
    }
    syncing_ = false;
    return;
  }
  widget->setVisible(control.Visible());
  if (control.Width() > 0 && !dynamic_cast<Grid*>(&control)) widget->setFixedWidth(control.Width());
  if (control.Height() > 0) widget->setFixedHeight(control.Height());
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    // An image-only button shows its picture (its hint when the list has none); a drop-down shows its arrow.
    const QIcon icon = IconOf(control.ImageIndex());
    button->setIcon(icon);
    QString text = Q(control.Caption().empty() && icon.isNull() ? control.Hint() : control.Caption());
    auto* model = dynamic_cast<Button*>(&control);
    if (model && model->Large()) text = RibbonText(text);
    if (model && model->DropDown()) text += QString::fromUtf8(" ▾");
    button->setText(text);
    // A ribbon button keeps its whole caption: the row scrolls rather than squeezing it.
    if (model && model->Large()) button->setMinimumWidth(std::max(kRibbonButtonWidth, button->sizeHint().width()));
    if (auto* push = qobject_cast<QPushButton*>(widget)) push->setDefault(model && model->Default());
  } else if (auto* image = dynamic_cast<Image*>(&control)) static_cast<PictureView*>(widget)->Show(*image);
  else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(Q(control.Caption()));
  else if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(Q(control.Caption()));
  else if (auto* box = qobject_cast<QCheckBox*>(widget)) box->setText(Q(control.Caption()));
  else if (auto* frame = qobject_cast<QFrame*>(widget))
    if (auto* caption = frame->findChild<QLabel*>("caption", Qt::FindDirectChildrenOnly))
      caption->setText(Q(control.Caption()));
  KeepCaptionWhole(control, widget);
  if (auto* edit = dynamic_cast<Edit*>(&control)) {
    auto* line = static_cast<QLineEdit*>(widget);
    line->setReadOnly(edit->ReadOnly());
    line->setEchoMode(edit->Password() ? QLineEdit::Password : QLineEdit::Normal);
    if (edit->MaxLength() > 0) line->setMaxLength(edit->MaxLength());
  }
  if (auto* memo = dynamic_cast<Memo*>(&control)) static_cast<QPlainTextEdit*>(widget)->setReadOnly(memo->ReadOnly());
  if (auto* status = dynamic_cast<StatusBar*>(&control)) {
    // Panels take their widths while the window has room, and give way when it has not.
    const auto labels = widget->findChildren<ElidedLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < status->PanelCount() && i < labels.size(); ++i)
      if (i < status->PanelCount() - 1) labels[i]->SetPreferredWidth(status->PanelWidth(i));
  }
  if (auto* area = dynamic_cast<TabbedChildArea*>(&control))
    static_cast<QTabWidget*>(widget)->setTabPosition(ToQt(area->Position()));
  if (auto* pages = dynamic_cast<PageControl*>(&control))
    static_cast<QTabWidget*>(widget)->setTabPosition(ToQt(pages->Position()));
  syncing_ = false;
}

void FormHost::SyncContent(Control& control, QWidget* widget) {
  syncing_ = true;
  if (auto* chart = dynamic_cast<OrgChart*>(&control)) {
    auto* scroll = static_cast<QScrollArea*>(widget);
    static_cast<ChartView*>(scroll->widget())->Refresh();
    scroll->setWidgetResizable(chart->Zoom());
  } else if (auto* edit = dynamic_cast<Edit*>(&control)) {
    auto* line = static_cast<QLineEdit*>(widget);
    if (line->text().toStdString() != edit->Text()) line->setText(Q(edit->Text()));
  } else if (auto* memo = dynamic_cast<Memo*>(&control)) {
    auto* text = static_cast<QPlainTextEdit*>(widget);
    if (text->toPlainText().toStdString() != memo->Text()) text->setPlainText(Q(memo->Text()));
  } else if (auto* number = dynamic_cast<NumberEdit*>(&control)) {
    auto* spin = static_cast<QDoubleSpinBox*>(widget);
    QSignalBlocker block(spin);
    spin->setDecimals(number->Decimals());
    spin->setRange(number->Minimum(), number->Maximum());
    spin->setValue(number->Value());
  } else if (auto* check = dynamic_cast<CheckBox*>(&control)) {
    static_cast<QCheckBox*>(widget)->setChecked(check->Checked());
  } else if (auto* radio = dynamic_cast<RadioGroup*>(&control)) {
    auto* group = static_cast<QGroupBox*>(widget);
    auto* buttons = group->findChild<QButtonGroup*>();
    for (QAbstractButton* b : buttons->buttons()) {
      buttons->removeButton(b);
      delete b;
    }
    for (int i = 0; i < static_cast<int>(radio->Items().size()); ++i) {
      auto* b = new QRadioButton(Q(radio->Items()[i]), group);
      buttons->addButton(b, i);
      group->layout()->addWidget(b);
      b->setChecked(i == radio->ItemIndex());
    }
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    auto* box = static_cast<QComboBox*>(widget);
    QSignalBlocker block(box);
    box->clear();
    for (const auto& item : combo->Items()) box->addItem(Q(item));
    box->setCurrentIndex(combo->ItemIndex());
  } else if (auto* list = dynamic_cast<ListBox*>(&control)) {
    auto* view = static_cast<QListWidget*>(widget);
    if (view->count() != static_cast<int>(list->Items().size())) {
      view->clear();
      for (const auto& item : list->Items()) view->addItem(Q(item));
    }
    view->setCurrentRow(list->ItemIndex());
  } else if (auto* date = dynamic_cast<DateEdit*>(&control)) {
    // Setting the value it already shows would drop the section being typed.
    auto* box = static_cast<QDateEdit*>(widget);
    const QDate shown(date->Date().year, date->Date().month, date->Date().day);
    if (box->date() != shown) box->setDate(shown);
  } else if (auto* time = dynamic_cast<TimeEdit*>(&control)) {
    auto* box = static_cast<QTimeEdit*>(widget);
    const QTime shown(time->Time().hour, time->Time().minute, time->Time().second);
    if (box->time() != shown) box->setTime(shown);
  } else if (auto* image = dynamic_cast<Image*>(&control)) {
    static_cast<PictureView*>(widget)->Show(*image);
  } else if (auto* chart = dynamic_cast<Chart*>(&control)) {
    SyncChartView(widget, *chart);
  } else if (auto* progress = dynamic_cast<ProgressBar*>(&control)) {
    auto* bar = static_cast<QProgressBar*>(widget);
    bar->setRange(progress->Minimum(), progress->Maximum());
    bar->setValue(progress->Position());
  } else if (auto* html = dynamic_cast<HtmlView*>(&control)) {
    auto* browser = static_cast<QTextBrowser*>(widget);
    if (html->File().empty()) browser->clear();
    else browser->setSource(QUrl::fromLocalFile(Q(html->File())));
  } else if (auto* status = dynamic_cast<StatusBar*>(&control)) {
    const auto labels = widget->findChildren<ElidedLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < status->PanelCount() && i < labels.size(); ++i) {
      labels[i]->setText(Q(status->PanelText(i)));
      labels[i]->setToolTip(labels[i]->text());
    }
  } else if (auto* pages = dynamic_cast<PageControl*>(&control)) {
    static_cast<QTabWidget*>(widget)->setCurrentIndex(pages->ActivePageIndex());
  } else if (auto* area = dynamic_cast<TabbedChildArea*>(&control)) {
    auto* tabs = static_cast<QTabWidget*>(widget);
    if (Form* active = area->ActiveChild())
      if (FormHost* host = backend_.FindHost(*active)) tabs->setCurrentWidget(host->Page());
    UpdateTitle();
  } else if (auto* grid = dynamic_cast<Grid*>(&control)) {
    // Grids change cell by cell; redraw once after the handler is done.
    if (!widget->property("reloadPending").toBool()) {
      widget->setProperty("reloadPending", true);
      ReloadGridSoon(*grid, widget, 0);
    }
  }
  syncing_ = false;
}

// Redraws the grid once the handlers are done. A reset while a cell editor is
// open would drop what is being typed there (the click that opened it also
// touches the grid), so the redraw waits for the edit to end.
void FormHost::ReloadGridSoon(Grid& target, QWidget* widget, int delay) {
  Grid* grid = &target;
  QTimer::singleShot(delay, widget, [this, grid, widget] {
    const GridWidgets parts = GridParts(widget);
    if (EditorOpen(parts.view)) return ReloadGridSoon(*grid, widget, 50);
    widget->setProperty("reloadPending", false);
    syncing_ = true;
    // Only the focused row moved (a click on a row): a reset would forget the
    // pressed row, and the double click that follows the click would be lost.
    if (widget->property("revision").isValid() && widget->property("revision").toUInt() == grid->Revision()) {
      const int focused = parts.model->ViewRow(grid->FocusedRow());
      if (focused < 0) parts.view->clearSelection();
      else if (parts.view->currentIndex().row() != focused) parts.view->selectRow(focused);
      parts.view->viewport()->update();
      syncing_ = false;
      return;
    }
    widget->setProperty("revision", grid->Revision());
    parts.model->Reload();
    // A group header reads across the whole line.
    parts.view->clearSpans();
    for (int r = 0; r < parts.model->rowCount(); ++r)
      if (parts.model->IsGroupHeader(r) && grid->ColumnCount() > 1) parts.view->setSpan(r, 0, 1, grid->ColumnCount());
    ShowColumns(*parts.view, *parts.model, *grid);
    FitRowLines(*parts.view, *parts.model);
    KeepRowsInView(*parts.view, *parts.model);
    QString sums;
    for (int c = 0; c < grid->ColumnCount(); ++c) {
      const Column& column = grid->ColumnAt(c);
      if (column.summary != Summary::None)
        sums += Q(column.caption) + ": " + Q(ValueText(grid->SummaryValue(c))) + "   ";
    }
    parts.sums->setText(sums);
    parts.sums->setVisible(!sums.isEmpty());
    const int viewRow = parts.model->ViewRow(grid->FocusedRow());
    if (viewRow >= 0) parts.view->selectRow(viewRow);
    syncing_ = false;
  });
}

void FormHost::SyncChildren(Control& control, QWidget* widget) {
  if (auto* area = dynamic_cast<TabbedChildArea*>(&control)) {
    EmbedChildren(*area, static_cast<QTabWidget*>(widget));
    return;
  }
  Prune(control, widget);
  QLayout* layout = widget->layout();
  if (!layout) return;
  for (auto& child : control.Children()) {
    if (ShowsNoWidget(*child) || WidgetOf(*child)) continue;
    QWidget* built = Build(*child);
    static_cast<QBoxLayout*>(layout)->insertWidget(layout->count() - 1, built, child->Stretch() ? 1 : 0);
    Watch(*child, built);
  }
  for (auto& child : control.Children())
    if (QWidget* w = WidgetOf(*child)) w->setVisible(child->Visible());
}

namespace {
void CollectTree(const Control& control, std::unordered_set<const Control*>& out) {
  out.insert(&control);
  for (const auto& child : control.Children()) CollectTree(*child, out);
}
}  // namespace

// A control taken out of the container loses its widgets and its observer
// now, while it still exists.
void FormHost::Prune(Control& container, QWidget* widget) {
  std::unordered_set<const Control*> alive;
  CollectTree(container, alive);
  std::vector<QWidget*> gone;
  for (auto it = watched_.begin(); it != watched_.end();) {
    Control* control = *it;
    QWidget* w = WidgetOf(*control);
    if (!alive.count(control) && w && widget->isAncestorOf(w)) {
      control->SetObserver({});
      widgets_.erase(control);
      gone.push_back(w);
      it = watched_.erase(it);
    } else {
      ++it;
    }
  }
  for (QWidget* w : gone) QObject::disconnect(w, nullptr, nullptr, nullptr);
  for (QWidget* w : gone)
    if (std::none_of(gone.begin(), gone.end(), [w](QWidget* other) { return other != w && other->isAncestorOf(w); }))
      delete w;
}

void FormHost::EmbedChildren(TabbedChildArea& area, QTabWidget* tabs) {
  syncing_ = true;
  // Pages of children that left the area go; new children get a page.
  for (int i = tabs->count() - 1; i >= 0; --i)
    if (!ChildOfTab(area, tabs, i)) tabs->removeTab(i);
  for (int i = 0; i < area.ChildCount(); ++i) {
    Form& child = area.ChildAt(i);
    FormHost& host = backend_.HostOf(child, tabs);
    if (tabs->indexOf(host.Page()) < 0) tabs->addTab(host.Page(), Q(child.Caption()));
  }
  syncing_ = false;
  UpdateTitle();
}

Form* FormHost::ChildOfTab(TabbedChildArea& area, QTabWidget* tabs, int index) const {
  QWidget* page = tabs->widget(index);
  for (int i = 0; i < area.ChildCount(); ++i)
    if (FormHost* host = backend_.FindHost(area.ChildAt(i)); host && host->Page() == page) return &area.ChildAt(i);
  return nullptr;
}

}  // namespace marvek::ui::qt

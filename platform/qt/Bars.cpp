// Frame windows over QMainWindow, with their tool bars and status bar.
#include <QAction>
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/mfc/CToolBar.h"

namespace {

// The frame's client area; the view (the first pane) always fills it.
class FrameClient : public QWidget {
 public:
  explicit FrameClient(QWidget* parent) : QWidget(parent) {}

 protected:
  // The frame's window object is found through the parent widget, as this widget is only the
  // frame's client.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    WindowObject* frame = WindowForWidget(parentWidget());
    if (!frame) return;
    for (WindowObject* child : frame->children) {
      // The child must also sit directly in this client; one placed elsewhere keeps its size.
      if (child->id == 0xE900 && child->widget && child->widget->parentWidget() == this) {
        MoveWindow(child->Handle(), 0, 0, width(), height(), TRUE);
        break;
      }
    }
  }
};

// Creates its client at once, so AttachFrameworkWidget can take it from centralWidget().
class FrameWidget : public QMainWindow {
 public:
  FrameWidget(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
    setCentralWidget(new FrameClient(this));
    setDockNestingEnabled(true);
  }
};

// Starts at the parent, so a frame is never reported as its own frame.
QMainWindow* FrameOf(WindowObject* object) {
  for (WindowObject* p = object ? object->parent : nullptr; p; p = p->parent)
    if (auto* main = dynamic_cast<QMainWindow*>(p->widget.data())) return main;
  return nullptr;
}

}  // namespace

// Makes the widget for one of three framework class names; null means the class is not one of
// them. The frame's bars are put in place later by AttachFrameworkWidget.
QWidget* CreateFrameworkWidget(const std::string& className, DWORD style, DWORD exStyle, QWidget* parent,
                               bool topLevel) {
  if (className == "afxframe") {
    Qt::WindowFlags flags = topLevel ? Qt::Window : Qt::Widget;
    if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    (void)style;
    return new FrameWidget(topLevel ? parent : parent, flags);
  }
  if (className == "afxtoolbar") {
    auto* bar = new QToolBar(parent);
    // Holds until SetToolBarButtons sets the size of its own images.
    bar->setIconSize(QSize(16, 15));
    bar->setFloatable(true);
    bar->setMovable(true);
    return bar;
  }
  if (className == "afxstatusbar") {
    auto* bar = new QStatusBar(parent);
    bar->setSizeGripEnabled(false);
    return bar;
  }
  return nullptr;
}

// Ties a new widget to its frame. For a frame it records the central widget as the client; for a
// bar it needs object->parent to be set already, since the frame is found by walking up from
// there. A bar with no frame above it is left as it is.
void AttachFrameworkWidget(WindowObject* object) {
  if (object->className == "afxframe") {
    if (auto* main = dynamic_cast<QMainWindow*>(object->widget.data())) object->client = main->centralWidget();
    return;
  }
  QMainWindow* main = FrameOf(object);
  if (!main) return;
  if (auto* toolbar = dynamic_cast<QToolBar*>(object->widget.data())) {
    main->addToolBar(Qt::TopToolBarArea, toolbar);
  } else if (auto* status = dynamic_cast<QStatusBar*>(object->widget.data())) {
    main->setStatusBar(status);
  }
}

// ---- the framework's frames and bars ----

namespace {

// The helpers below build on this lookup: a missing window, a missing widget and a widget of
// another kind all come out as null, which their callers treat as nothing to do.
QWidget* WidgetOf(HWND hwnd) {
  WindowObject* object = LookupWindow(hwnd);
  return object ? object->widget.data() : nullptr;
}

QMainWindow* MainWindowOf(HWND hwnd) {
  return dynamic_cast<QMainWindow*>(WidgetOf(hwnd));
}

QToolBar* ToolBarOf(HWND hwnd) {
  return dynamic_cast<QToolBar*>(WidgetOf(hwnd));
}

// Separators are actions too, so an index counts them just as the button list given to
// SetToolBarButtons does.
QAction* ActionAt(QToolBar* bar, int index) {
  if (!bar) return nullptr;
  QList<QAction*> actions = bar->actions();
  return index >= 0 && index < actions.size() ? actions[index] : nullptr;
}

QStatusBar* StatusOf(HWND hwnd) {
  return dynamic_cast<QStatusBar*>(WidgetOf(hwnd));
}

// Panes are found by the object name that SetStatusBarPanes gives them, so both must use the same
// pattern.
QLabel* PaneLabel(QStatusBar* bar, int index) {
  if (!bar) return nullptr;
  return bar->findChild<QLabel*>(QStringLiteral("pane%1").arg(index), Qt::FindDirectChildrenOnly);
}

// RECT edges are exclusive, while QRect::right() is the last pixel inside. Left 10 and width 5
// give a right edge of 15, where QRect::right() says 14. An empty QRect gives all zeros.
RECT RectOf(const QRect& r) {
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Qt::ToolBarArea AreaOf(BarSide side) {
  switch (side) {
    case kBarBottom:
      return Qt::BottomToolBarArea;
    case kBarLeft:
      return Qt::LeftToolBarArea;
    case kBarRight:
      return Qt::RightToolBarArea;
    default:
      return Qt::TopToolBarArea;
  }
}

}  // namespace

void QtWindowBackend::EnableFrameDocking(HWND frame) {
  if (QMainWindow* main = MainWindowOf(frame)) main->setDockNestingEnabled(true);
}

void QtWindowBackend::DockToolBar(HWND frame, HWND barWindow, BarSide side, bool placed) {
  QMainWindow* main = MainWindowOf(frame);
  QToolBar* bar = ToolBarOf(barWindow);
  if (!main || !bar) return;
  Qt::ToolBarArea area = AreaOf(side);
  // With a place, the bar joins the row there (beside the bar it was placed after);
  // without one, it starts a row of its own below the bars already docked on that side.
  bool areaHasBars = false;
  // isVisibleTo leaves out hidden bars but still counts the others while the frame itself has not
  // been shown.
  for (QToolBar* other : main->findChildren<QToolBar*>())
    if (other != bar && main->toolBarArea(other) == area && other->isVisibleTo(main)) areaHasBars = true;
  // The break has to be added before the bar, so that the bar falls into the new row.
  if (!placed && areaHasBars) main->addToolBarBreak(area);
  main->addToolBar(area, bar);
  bar->show();
}

// The main window's saved state finds each bar by its object name.
bool QtWindowBackend::NameBarsForState(HWND frame, const std::vector<HWND>& bars) {
  // Names have to be set before the state is saved or restored. They come from window ids, so a
  // bar is matched again only if it keeps its id.
  if (!MainWindowOf(frame)) return false;
  for (HWND bar : bars) {
    WindowObject* object = LookupWindow(bar);
    if (object && object->widget) object->widget->setObjectName(QStringLiteral("bar%1").arg(object->id));
  }
  return true;
}

// An empty result means the window is not a main window. The bytes are copied because the
// QByteArray ends with this call.
std::vector<BYTE> QtWindowBackend::SaveFrameState(HWND frame) {
  QMainWindow* main = MainWindowOf(frame);
  if (!main) return {};
  QByteArray state = main->saveState();
  return std::vector<BYTE>(state.constData(), state.constData() + state.size());
}

void QtWindowBackend::RestoreFrameState(HWND frame, const BYTE* data, size_t size) {
  QMainWindow* main = MainWindowOf(frame);
  if (!main) return;
  // A damaged value is refused by Qt and leaves the bars as they are.
  main->restoreState(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
}

void QtWindowBackend::SetMenuBarCorner(HWND frame, HWND window) {
  QMainWindow* main = MainWindowOf(frame);
  WindowObject* object = LookupWindow(window);
  if (!main || !object || !object->widget) return;
  main->menuBar()->setCornerWidget(object->widget, Qt::TopRightCorner);
  // Setting the corner widget moves it under the menu bar, and Qt hides a widget when its parent
  // changes, so it must be shown again.
  object->widget->show();
}

bool QtWindowBackend::IsToolBar(HWND bar) {
  return ToolBarOf(bar) != nullptr;
}

void QtWindowBackend::SetToolBarDocking(HWND barWindow, UINT sides) {
  QToolBar* bar = ToolBarOf(barWindow);
  if (!bar) return;
  Qt::ToolBarAreas areas;
  if (sides & kBarTop) areas |= Qt::TopToolBarArea;
  if (sides & kBarBottom) areas |= Qt::BottomToolBarArea;
  if (sides & kBarLeft) areas |= Qt::LeftToolBarArea;
  if (sides & kBarRight) areas |= Qt::RightToolBarArea;
  bar->setAllowedAreas(areas ? areas : Qt::TopToolBarArea);
  bar->setMovable(areas != Qt::ToolBarAreas());
}

// Replaces all buttons. The image strip holds the pictures side by side, each imageWidth wide, and
// stays null if there is none or it cannot be decoded; the buttons then show text without icons.
void QtWindowBackend::SetToolBarButtons(HWND barWindow, HWND owner, const ToolBarContent& content) {
  QToolBar* bar = ToolBarOf(barWindow);
  if (!bar) return;
  QImage strip;
  if (content.strip && content.stripSize)
    strip.loadFromData(content.strip, static_cast<int>(content.stripSize));
  bar->clear();
  bar->setIconSize(QSize(content.imageWidth, content.imageHeight));
  for (const ToolBarButtonInfo& button : content.buttons) {
    if (button.style & TBBS_SEPARATOR) {
      bar->addSeparator();
      continue;
    }
    QAction* action = bar->addAction(QString());
    action->setData(button.id);
    // The whole picture must lie inside the strip. Image 3 at width 16 needs (3 + 1) * 16 = 64
    // pixels and is cut from x = 48.
    if (button.image >= 0 && !strip.isNull() && (button.image + 1) * content.imageWidth <= strip.width()) {
      QImage piece = strip.copy(button.image * content.imageWidth, 0, content.imageWidth, content.imageHeight);
      action->setIcon(QIcon(QPixmap::fromImage(piece)));
    }
    // The text falls back to the prompt when there is no tip, while the tool tip stays empty.
    action->setText(FromAnsi(button.tip.empty() ? button.prompt : button.tip));
    action->setToolTip(FromAnsi(button.tip));
    action->setStatusTip(FromAnsi(button.prompt));
    action->setCheckable((button.style & TBBS_CHECKBOX) != 0);
    if (button.style & TBBS_HIDDEN) action->setVisible(false);
    UINT id = button.id;
    QObject::connect(action, &QAction::triggered, action, [owner, id] {
      // The owner may be destroyed before the bar, so it is checked at each click. The handle and
      // id are captured by value because the loop variables are gone by then.
      if (::IsWindow(owner)) ::SendMessage(owner, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    });
    QObject::connect(action, &QAction::hovered, action, [owner, id] {
      // Pointing at a button asks the owner to show the message for that command.
      if (::IsWindow(owner)) ::SendMessage(owner, WM_SETMESSAGESTRING, id, 0);
    });
  }
}

void QtWindowBackend::EnableToolBarButton(HWND bar, int index, bool enable) {
  if (QAction* action = ActionAt(ToolBarOf(bar), index)) action->setEnabled(enable);
}

void QtWindowBackend::CheckToolBarButton(HWND bar, int index, bool check) {
  QAction* action = ActionAt(ToolBarOf(bar), index);
  if (!action) return;
  // Only a checkable action can show a check, so a button made without TBBS_CHECKBOX becomes
  // checkable here and stays so. Setting the check does not emit triggered, so no WM_COMMAND is
  // sent.
  action->setCheckable(true);
  action->setChecked(check);
}

void QtWindowBackend::PressToolBarButton(HWND bar, int index) {
  // Takes the same path as a click: trigger() runs the handler that sends WM_COMMAND to the owner.
  // A disabled button does nothing.
  if (QAction* action = ActionAt(ToolBarOf(bar), index); action && action->isEnabled()) action->trigger();
}

// In the tool bar's own coordinates; all zeros when the index or its widget does not exist.
RECT QtWindowBackend::ToolBarItemRect(HWND barWindow, int index) {
  QToolBar* bar = ToolBarOf(barWindow);
  QAction* action = ActionAt(bar, index);
  QWidget* widget = action ? bar->widgetForAction(action) : nullptr;
  return RectOf(widget ? widget->geometry() : QRect());
}

// Rebuilds the panes and writes each measured width back into the caller's list.
bool QtWindowBackend::SetStatusBarPanes(HWND barWindow, std::vector<StatusBarPaneInfo>* panes) {
  QStatusBar* bar = StatusOf(barWindow);
  if (!bar) return false;
  for (QLabel* old : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (old->objectName().startsWith(QStringLiteral("pane"))) {
      bar->removeWidget(old);
      // Deleted at once, as an old label with the same name could otherwise be found by PaneLabel
      // instead of the new one.
      delete old;
    }
  }
  QFontMetrics metrics(bar->font());
  for (size_t i = 0; i < panes->size(); ++i) {
    StatusBarPaneInfo& pane = (*panes)[i];
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("pane%1").arg(i));
    if (!(pane.style & SBPS_NOBORDERS)) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Only a pane with neither a width nor stretch is measured. Text 40 pixels wide gives a pane
    // width of 46, and the label, 6 wider again, gets 52.
    if (pane.width <= 0 && !(pane.style & SBPS_STRETCH))
      pane.width = metrics.horizontalAdvance(FromAnsi(pane.text)) + 6;
    if (pane.style & SBPS_STRETCH) {
      // Stretching panes share the free space on the left; permanent widgets stand at the right
      // and are not covered by temporary messages.
      bar->addWidget(label, 1);
    } else {
      label->setFixedWidth(pane.width + 6);
      bar->addPermanentWidget(label);
    }
  }
  return true;
}

void QtWindowBackend::SetStatusBarPaneText(HWND bar, int index, const std::string& text) {
  if (QLabel* label = PaneLabel(StatusOf(bar), index)) label->setText(FromAnsi(text));
}

void QtWindowBackend::SetStatusBarPaneWidth(HWND bar, int index, int width) {
  // Adds the same 6 pixels as SetStatusBarPanes, so a width read from its list gives the same
  // label size.
  if (QLabel* label = PaneLabel(StatusOf(bar), index)) label->setFixedWidth(width + 6);
}

RECT QtWindowBackend::StatusBarPaneRect(HWND bar, int index) {
  QLabel* label = PaneLabel(StatusOf(bar), index);
  return RectOf(label ? label->geometry() : QRect());
}

// Frame windows over QMainWindow, with their tool bars and status bar.
#include <QMainWindow>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>

#include "platform/qt/QtInternal.h"

namespace {

// The frame's client area; the view (the first pane) always fills it.
class FrameClient : public QWidget {
 public:
  explicit FrameClient(QWidget* parent) : QWidget(parent) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    WindowObject* frame = WindowForWidget(parentWidget());
    if (!frame) return;
    for (WindowObject* child : frame->children) {
      if (child->id == 0xE900 && child->widget && child->widget->parentWidget() == this) {
        MoveWindow(child->Handle(), 0, 0, width(), height(), TRUE);
        break;
      }
    }
  }
};

class FrameWidget : public QMainWindow {
 public:
  FrameWidget(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
    setCentralWidget(new FrameClient(this));
    setDockNestingEnabled(true);
  }
};

QMainWindow* FrameOf(WindowObject* object) {
  for (WindowObject* p = object ? object->parent : nullptr; p; p = p->parent)
    if (auto* main = dynamic_cast<QMainWindow*>(p->widget.data())) return main;
  return nullptr;
}

}  // namespace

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

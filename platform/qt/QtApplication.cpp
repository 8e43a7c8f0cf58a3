// The QApplication behind the program's windows, created on first need, its event loop,
// and the installation of the Qt backend.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>

#include <exception>
#include <vector>

#include "platform/mfc/Exceptions.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"

namespace {

int g_notifyDepth = 0;
// What is still retired when the process ends goes with it: no handler runs after that.
struct RetiredWindows {
  std::vector<WindowObject*> list;
  ~RetiredWindows() {
    for (WindowObject* object : list) delete object;
  }
};
RetiredWindows g_retired;

class PlatformApplication : public QApplication {
 public:
  PlatformApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  // Framework exceptions that escape a handler are reported where the framework's own
  // loop caught them; nothing else may unwind through Qt, so anything else ends the
  // process through the terminate handler (which writes the crash report).
  bool notify(QObject* receiver, QEvent* event) override {
    ++g_notifyDepth;
    bool result = false;
    try {
      result = QApplication::notify(receiver, event);
    } catch (CException* e) {
      e->ReportError();
      e->Delete();
    } catch (...) {
      --g_notifyDepth;
      std::terminate();
    }
    --g_notifyDepth;
    return result;
  }
};

int g_argc = 1;
char g_programName[] = "layvane";
char* g_argv[] = {g_programName, nullptr};

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  new PlatformApplication(g_argc, g_argv);
  QApplication::setQuitOnLastWindowClosed(false);
}

bool HaveGuiApplication() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int NotifyDepth() {
  return g_notifyDepth;
}

void RetireWindowObject(WindowObject* object) {
  g_retired.list.push_back(object);
}

// Records are kept until no handler can still hold one, so a handle that outlives its
// window is refused by the table instead of reading freed memory.
void FreeRetiredWindowObjects() {
  if (g_notifyDepth > 0) return;
  for (WindowObject* object : g_retired.list) delete object;
  g_retired.list.clear();
}

// The backend lives as long as the process: window calls made while it ends still reach it.
void InstallQtBackend() {
  static QtWindowBackend* backend = new QtWindowBackend;
  SetWindowBackend(backend);
}

void QtWindowBackend::EnsureApplication() {
  EnsureGuiApplication();
}

bool QtWindowBackend::ProcessWaitingEvents() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  bool did = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return did;
}

void QtWindowBackend::WaitForEvents() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher) dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtWindowBackend::FreeRetiredWindows() {
  FreeRetiredWindowObjects();
}

namespace {

class QtLocalLoop : public LocalEventLoop {
 public:
  void Run() override { loop_.exec(); }
  void Quit() override { loop_.quit(); }

 private:
  QEventLoop loop_;
};

}  // namespace

std::unique_ptr<LocalEventLoop> QtWindowBackend::CreateLocalLoop() {
  return std::make_unique<QtLocalLoop>();
}

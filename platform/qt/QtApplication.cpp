// The QApplication behind the program's windows, created on first need.
#include <QApplication>

#include <exception>
#include <vector>

#include "platform/mfc/Exceptions.h"
#include "platform/qt/QtInternal.h"

namespace {

int g_notifyDepth = 0;
std::vector<WindowObject*> g_retired;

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
  g_retired.push_back(object);
}

// Records are kept until no handler can still hold one, so a handle that outlives its
// window is refused by the table instead of reading freed memory.
void FreeRetiredWindowObjects() {
  if (g_notifyDepth > 0) return;
  for (WindowObject* object : g_retired) delete object;
  g_retired.clear();
}

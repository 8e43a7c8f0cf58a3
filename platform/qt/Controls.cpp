// The built-in control classes over Qt widgets.
#include <QApplication>
#include <QFontMetrics>

#include "qt/QtInternal.h"

bool IsControlClass(const std::string&) {
  return false;
}

WNDPROC ControlClassProc(const std::string&) {
  return nullptr;
}

QWidget* CreateControlWidget(const std::string&, DWORD, const char*, QWidget* parent) {
  return new WndWidget(parent);
}

void NotifyParent(WindowObject* control, UINT code) {
  if (!control || !control->parent) return;
  SendMessage(control->parent->Handle(), WM_COMMAND, MAKEWPARAM(control->id, code),
              reinterpret_cast<LPARAM>(control->Handle()));
}

int DialogBaseUnitX() {
  EnsureGuiApplication();
  QFontMetrics metrics(QApplication::font());
  // The average width of the alphabet, as the dialog manager measures it.
  int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return std::max(1, (width / 26 + 1) / 2);
}

int DialogBaseUnitY() {
  EnsureGuiApplication();
  QFontMetrics metrics(QApplication::font());
  return std::max(1, metrics.height());
}

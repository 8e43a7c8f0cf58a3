// Message boxes on the screen: QMessageBox behind the one message-box point.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>
#include <cstring>

#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/win32/MessageBox.h"

namespace {

// Shows a message box request as a QMessageBox and returns the Win32 id of the button that was
// chosen. InstallScreenMessageBoxes registers ShowOnScreen as the handler, which then builds, runs
// and answers each request it is given. Labels and roles come from the button id alone.
const char* ButtonText(int id) {
  switch (id) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDABORT:
      return "&Abort";
    case IDRETRY:
      return "&Retry";
    case IDIGNORE:
      return "&Ignore";
    case IDYES:
      return "&Yes";
    case IDNO:
      return "&No";
    case IDTRYAGAIN:
      return "&Try Again";
    case IDCONTINUE:
      return "&Continue";
    default:
      return "OK";
  }
}

// The role guides where Qt places a button. Answers are matched by button, so two ids may share a
// role.
QMessageBox::ButtonRole RoleOf(int id) {
  switch (id) {
    case IDOK:
    case IDYES:
    case IDRETRY:
    case IDTRYAGAIN:
    case IDCONTINUE:
      return QMessageBox::AcceptRole;
    case IDNO:
      return QMessageBox::NoRole;
    case IDCANCEL:
    case IDABORT:
      return QMessageBox::RejectRole;
    default:
      return QMessageBox::ActionRole;
  }
}

int ShowOnScreen(const MessageBoxRequest& request) {
  QMessageBox box;
  if (WindowObject* owner = LookupWindow(request.owner); owner && owner->widget) {
    // The Qt::Dialog flag keeps the box a window of its own; setting a parent without it would
    // embed the box in the owner.
    box.setParent(owner->widget->window(), Qt::Dialog);
  }
  box.setWindowTitle(FromAnsi(request.caption));
  box.setText(FromAnsi(request.text));
  // The icon is a number within the mask, not a set of bits: MB_ICONEXCLAMATION is 0x30, which
  // contains both 0x10 (hand) and 0x20 (question). Testing single bits would choose wrongly.
  switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONEXCLAMATION:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONASTERISK:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  std::vector<int> buttons = MessageBoxButtons(request.type);
  int fallback = MessageBoxDefaultAnswer(request.type);
  std::vector<std::pair<QAbstractButton*, int>> made;
  for (int id : buttons) {
    QPushButton* button = box.addButton(QString::fromLatin1(ButtonText(id)), RoleOf(id));
    made.emplace_back(button, id);
    if (id == fallback) box.setDefaultButton(button);
    // A lone button also answers Escape, so a plain OK box returns IDOK.
    if (id == IDCANCEL || (buttons.size() == 1)) box.setEscapeButton(button);
  }
  if (request.type & MB_TOPMOST) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  EnterModalLoop();
  box.exec();
  LeaveModalLoop();
  QAbstractButton* clicked = box.clickedButton();
  for (auto& [button, id] : made)
    if (button == clicked) return id;
  // Closed without a button: the box's Cancel if it has one, else its default.
  for (int id : buttons)
    if (id == IDCANCEL) return IDCANCEL;
  return fallback;
}

}  // namespace

// Boxes appear on the screen when there is one to show them on; offscreen runs (tests,
// CI) keep the scripted and default answers.
void QtWindowBackend::InstallScreenMessageBoxes() {
  // The platform name is known only once the application object exists.
  EnsureGuiApplication();
  QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  SetMessageBoxHandler(ShowOnScreen);
}

// Dialog windows built from dialog templates: a QDialog with the template's controls,
// sized in dialog units of the template's font.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QPointer>

#include <cstdlib>
#include <functional>
#include <map>

#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/win32/ResourceTemplates.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Resources.h"

namespace {

// Builds dialog windows from template data and runs them modally; file dialogs and window
// snapshots are handled here too. CreateDialogWindow picks the font, derives pixel sizes from it,
// registers the widget under a handle and sends the creation messages before it makes the
// controls. RunModalDialog then blocks in Qt's loop until EndModalDialog stores a result in the
// DialogWidget and stops that loop. Escape, Enter and WM_CLOSE become WM_COMMAND messages, so a
// handler has to end the dialog itself. The units of a dialog sit in a map keyed by handle, from
// creation until WM_NCDESTROY.
class DialogWidget : public QDialog {
 public:
  DialogWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}
  bool inExec = false;
  bool ended = false;
  // Stays -1 until EndNow, so a loop that stops some other way reports -1.
  int result = -1;

  // Escape, the close box and Enter go to the dialog's command handlers, which decide.
  void reject() override { Command(IDCANCEL); }
  void accept() override { Command(IDOK); }

  // Before the loop runs this only records the code, and RunModalDialog later returns it without
  // showing the dialog. Inside the loop, done makes exec return.
  void EndNow(int code) {
    ended = true;
    result = code;
    if (inExec) QDialog::done(code);
  }

 private:
  void Command(int id) {
    HWND hwnd = HandleForWidget(this);
    if (hwnd) SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, id)));
  }
};

const char* OrdinalClassName(WORD ordinal) {
  switch (ordinal) {
    case kDialogClassButton:
      return "button";
    case kDialogClassEdit:
      return "edit";
    case kDialogClassStatic:
      return "static";
    case kDialogClassListBox:
      return "listbox";
    case kDialogClassScrollBar:
      return "scrollbar";
    case kDialogClassComboBox:
      return "combobox";
    default:
      return nullptr;
  }
}

struct DialogUnits {
  int x = 6;
  int y = 13;
  // Rounds to the nearest pixel, a dialog unit being a quarter of x. With x at 6, 7 units give (42
  // + 2) / 4 = 11, for an exact 10.5.
  int ToX(int units) const { return (units * x + 2) / 4; }
  // Vertically a unit is an eighth of y: with y at 13, 14 units give (182 + 4) / 8 = 23.
  int ToY(int units) const { return (units * y + 4) / 8; }
};

DialogUnits UnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogUnits units;
  // Mean letter width, rounded: 52 letters spanning 390 pixels give 390 / 26 = 15, then (15 + 1) /
  // 2 = 8. The floor of 1 keeps controls from shrinking to nothing.
  units.x = std::max(1, (width / 26 + 1) / 2);
  units.y = std::max(1, metrics.height());
  return units;
}

QFont DialogFont(const DialogTemplateInfo& info) {
  QFont font = QApplication::font();
  if (info.style & DS_SETFONT) {
    // The template's face when this system has it; otherwise the desktop's own.
    if (!info.typeface.empty() && info.typeface != "MS Shell Dlg" && info.typeface != "MS Sans Serif") {
      QFont wanted(FromAnsi(info.typeface));
      // QFontInfo names the font Qt really matched. If the wanted face is absent, that is a
      // substitute with another name, and the application's family stays.
      if (QFontInfo(wanted).family().compare(wanted.family(), Qt::CaseInsensitive) == 0) font.setFamily(wanted.family());
    }
    // A template size of 8 becomes 9; a size of 6 becomes 7 and is then raised to 8. Sizes outside
    // 1 to 71 leave the application's size alone.
    if (info.pointSize > 0 && info.pointSize < 72) font.setPointSize(std::max<int>(info.pointSize + 1, 8));
  }
  return font;
}

std::map<HWND, DialogUnits>& UnitsByDialog() {
  static std::map<HWND, DialogUnits> units;
  return units;
}

}  // namespace

LRESULT QtWindowBackend::DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing a dialog is its Cancel.
      SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_INITDIALOG:
      return TRUE;
    case WM_NCDESTROY:
      // Drops the units with the window, so a later window given the same handle value cannot pick
      // them up.
      UnitsByDialog().erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

HWND QtWindowBackend::CreateDialogWindow(const DialogTemplateInfo& info, HWND owner, void* framework,
                                         HINSTANCE instance) {
  EnsureGuiApplication();
  WindowObject* ownerObject = LookupWindow(owner);
  QWidget* ownerWidget = ownerObject && ownerObject->widget ? ownerObject->widget->window() : nullptr;
  bool child = (info.style & WS_CHILD) != 0;
  // A child dialog lives inside its owner's widget, so it cannot be made without one.
  if (child && !ownerObject) return nullptr;
  Qt::WindowFlags flags = child ? Qt::Widget : (Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  if (info.exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  QWidget* widget;
  if (child) {
    widget = new WndWidget(ownerObject->widget);
  } else {
    auto* dialog = new DialogWidget(ownerWidget, flags);
    dialog->setModal(false);
    dialog->setSizeGripEnabled(false);
    widget = dialog;
  }
  QFont font = DialogFont(info);
  widget->setFont(font);
  widget->setWindowTitle(FromAnsi(info.caption));
  DialogUnits units = UnitsOf(font);
  widget->resize(units.ToX(info.cx), units.ToY(info.cy));
  // A dialog with a sizing border can be sized; the others keep their template size.
  if (!child && !(info.style & WS_THICKFRAME)) widget->setFixedSize(widget->size());
  WindowObject* object = RegisterWindow(widget, "#32770", info.style, info.exStyle, 0, child ? ownerObject : nullptr,
                                        child ? nullptr : owner);
  object->proc = ::DefDlgProc;
  object->classProc = ::DefDlgProc;
  object->framework = framework;
  HWND hwnd = object->Handle();
  // Stored before the first message goes out, so a WM_CREATE handler can already convert dialog
  // units for this window.
  UnitsByDialog()[hwnd] = units;
  if (child) widget->move(units.ToX(info.x), units.ToY(info.y));

  // CREATESTRUCT takes height before width and y before x.
  CREATESTRUCT cs{nullptr, instance, nullptr, owner, widget->height(), widget->width(), 0, 0,
                  static_cast<LONG>(info.style), info.caption.c_str(), "#32770", info.exStyle};
  SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs));
  // A handler may destroy the window while it deals with a message, so the handle is tested after
  // WM_NCCREATE and again after WM_CREATE.
  if (!IsWindow(hwnd)) return nullptr;
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;

  // An item with an unknown class number, or whose window cannot be created, is left out; the rest
  // of the dialog is still built.
  for (const DialogItemInfo& item : info.items) {
    std::string cls;
    if (item.windowClass.IsOrdinal()) {
      const char* name = OrdinalClassName(item.windowClass.ordinal);
      if (!name) continue;
      cls = name;
    } else {
      cls = item.windowClass.name;
    }
    std::string text = item.text.IsOrdinal() ? std::string() : item.text.name;
    DWORD style = item.style | WS_CHILD;
    // Created without WS_VISIBLE so that the control gets the dialog's font before it appears. The
    // full style is put back on its object afterwards.
    HWND control = CreateWindowEx(item.exStyle, cls.c_str(), text.c_str(), style & ~WS_VISIBLE, units.ToX(item.x),
                                  units.ToY(item.y), units.ToX(item.cx), units.ToY(item.cy), hwnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, nullptr);
    if (!control) continue;
    if (WindowObject* controlObject = LookupWindow(control)) {
      controlObject->style = style;
      if (controlObject->widget) {
        controlObject->widget->setFont(font);
        if (style & WS_VISIBLE) controlObject->widget->show();
      }
    }
  }
  return hwnd;
}

int DialogUnitsToPixelsX(HWND dialog, int units) {
  auto it = UnitsByDialog().find(dialog);
  // A window without stored units uses the base units, with the same rounding.
  return it != UnitsByDialog().end() ? it->second.ToX(units) : (units * DialogBaseUnitX() + 2) / 4;
}

int DialogUnitsToPixelsY(HWND dialog, int units) {
  auto it = UnitsByDialog().find(dialog);
  return it != UnitsByDialog().end() ? it->second.ToY(units) : (units * DialogBaseUnitY() + 4) / 8;
}

int QtWindowBackend::RunModalDialog(HWND dialog, const std::function<void()>& whenShown) {
  WindowObject* object = LookupWindow(dialog);
  auto* widget = object ? dynamic_cast<DialogWidget*>(object->widget.data()) : nullptr;
  // A child dialog is a WndWidget, so the cast fails and it cannot run modally.
  if (!widget) return -1;
  // Nothing resets ended, so running a dialog again after it was ended returns the old result at
  // once.
  if (widget->ended) return widget->result;
  // A handler may delete the widget while exec runs; the guard then turns null and the fields are
  // left alone.
  QPointer<DialogWidget> guard(widget);
  widget->setWindowModality(Qt::ApplicationModal);
  widget->inExec = true;
  EnterModalLoop();
  // Queued, so the callback runs once exec's loop handles events. With the widget as context, it
  // is dropped if the widget dies first.
  if (whenShown) QMetaObject::invokeMethod(widget, [whenShown] { whenShown(); }, Qt::QueuedConnection);
  int result = widget->exec();
  LeaveModalLoop();
  if (guard) {
    guard->inExec = false;
    result = guard->result;
  }
  return result;
}

void QtWindowBackend::EndModalDialog(HWND dialog, int result) {
  WindowObject* object = LookupWindow(dialog);
  auto* widget = object ? dynamic_cast<DialogWidget*>(object->widget.data()) : nullptr;
  if (widget) {
    widget->EndNow(result);
  } else if (object && object->widget) {
    // No loop to stop here: the window is hidden and the result is dropped.
    object->widget->hide();
  }
}

bool QtWindowBackend::IsModalDialogRunning(HWND dialog) {
  WindowObject* object = LookupWindow(dialog);
  auto* widget = object ? dynamic_cast<DialogWidget*>(object->widget.data()) : nullptr;
  // Turns false as soon as EndNow is called, even if exec has not returned yet.
  return widget && widget->inExec && !widget->ended;
}

bool QtWindowBackend::SaveWindowImage(HWND window, const std::string& path) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return false;
  QWidget* widget = object->widget;
  if (!widget->isVisible()) widget->show();
  QPixmap pixmap = widget->grab();
  // The folder is made first, since saving a pixmap does not create it.
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  return pixmap.save(QString::fromStdString(path), "PNG");
}

std::string QtWindowBackend::RunFileDialog(const FileDialogSpec& spec, int* filterIndex) {
  EnsureGuiApplication();
  QFileDialog dialog;
  dialog.setAcceptMode(spec.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(spec.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);  // the framework asks, as Windows words it
  QStringList names;
  for (const std::string& f : spec.filters) names << FromAnsi(f);
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
    // The index counts from 0; one past the end leaves the dialog's own choice.
    if (spec.filterIndex < names.size()) dialog.selectNameFilter(names[spec.filterIndex]);
  }
  if (!spec.defaultExtension.empty()) dialog.setDefaultSuffix(FromAnsi(spec.defaultExtension));
  if (spec.initialFolder) dialog.setDirectory(FromAnsi(*spec.initialFolder));
  if (spec.title) dialog.setWindowTitle(FromAnsi(*spec.title));
  if (!spec.fileName.empty()) dialog.selectFile(FromAnsi(spec.fileName));
  EnterModalLoop();
  int accepted = dialog.exec();
  LeaveModalLoop();
  std::string chosen;
  if (accepted == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    chosen = ToAnsi(dialog.selectedFiles().front());
  // Runs after a cancel as well, so filterIndex must not be null. It receives -1 if the selected
  // filter is not in the list.
  QStringList all = dialog.nameFilters();
  *filterIndex = static_cast<int>(all.indexOf(dialog.selectedNameFilter()));
  return chosen;
}

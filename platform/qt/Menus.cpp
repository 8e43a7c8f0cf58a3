// Menus on the screen: a frame's menu bar and pop-up menus as QMenus, made from the
// platform's menus as they are when shown.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <vector>

#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/win32/Menus.h"

namespace {

// Copies the platform's menus into QMenus and brings the user's choice back as a command id.
// Populate fills a menu and its submenus, and ConnectRefresh refills a submenu whenever it is
// about to open, after the owner has had WM_INITMENUPOPUP. Menu bar choices are posted to the
// window as WM_COMMAND, while TrackPopupMenu returns the chosen id to its caller. The bar's top
// level is rebuilt only by SetMenu and DrawMenuBar.
void Populate(QMenu* qmenu, HMENU menu, HWND owner, bool postCommands);

void FillAction(QAction* action, const MenuEntry& item) {
  action->setText(FromAnsi(item.text));
  action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
  // Only a checked item is made checkable, so the others show no empty check box.
  action->setCheckable((item.flags & MF_CHECKED) != 0);
  action->setChecked((item.flags & MF_CHECKED) != 0);
}

// Asks the owner to bring the pop-up's items up to date, then shows them as they are.
void ConnectRefresh(QMenu* qmenu, HMENU menu, HWND owner, int index, bool postCommands) {
  // The index is the submenu's position in its parent, sent as the low word of lParam. With qmenu
  // as context, the connection ends when that menu is destroyed.
  QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [qmenu, menu, owner, index, postCommands] {
    if (!IsMenu(menu)) return;
    if (IsWindow(owner)) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, 0));
    // Asked again because the owner's handler may have destroyed the menu.
    if (!IsMenu(menu)) return;
    qmenu->clear();
    Populate(qmenu, menu, owner, postCommands);
  });
}

// With postCommands false no item is connected to the owner; the caller must read the id from the
// chosen action.
void Populate(QMenu* qmenu, HMENU menu, HWND owner, bool postCommands) {
  std::vector<MenuEntry> items;
  ReadMenu(menu, &items);
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuEntry& item = items[i];
    if (item.flags & MF_SEPARATOR) {
      qmenu->addSeparator();
    } else if (item.popup) {
      QMenu* sub = qmenu->addMenu(FromAnsi(item.text));
      sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      Populate(sub, item.popup, owner, postCommands);
      ConnectRefresh(sub, item.popup, owner, static_cast<int>(i), postCommands);
    } else {
      QAction* action = qmenu->addAction(QString());
      FillAction(action, item);
      // TrackPopupMenu reads the id back from here, also for an item in a submenu.
      action->setData(item.id);
      if (postCommands) {
        UINT id = item.id;
        QObject::connect(action, &QAction::triggered, action, [owner, id] {
          // The command comes after the menu has closed, as a queued message.
          if (IsWindow(owner)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
      }
    }
  }
}

QMainWindow* MainWindowOf(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object ? dynamic_cast<QMainWindow*>(object->widget.data()) : nullptr;
}

void RebuildMenuBar(HWND window) {
  QMainWindow* main = MainWindowOf(window);
  WindowObject* object = LookupWindow(window);
  if (!main || !object) return;
  QMenuBar* bar = main->menuBar();
  // Kept across the clear, so the widget in the corner survives a rebuild.
  QWidget* corner = bar->cornerWidget(Qt::TopRightCorner);
  bar->clear();
  if (corner) bar->setCornerWidget(corner, Qt::TopRightCorner);
  std::vector<MenuEntry> items;
  if (!ReadMenu(object->menu, &items)) {
    bar->hide();
    return;
  }
  bar->show();
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuEntry& item = items[i];
    // Separators are skipped but still counted, so the index sent with WM_INITMENUPOPUP matches
    // the platform menu.
    if (item.flags & MF_SEPARATOR) continue;
    if (item.popup) {
      QMenu* sub = bar->addMenu(FromAnsi(item.text));
      sub->menuAction()->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      Populate(sub, item.popup, window, true);
      // Connected before the capture handler below. Qt calls slots in the order of connection, so
      // the owner updates the items before capture is released.
      ConnectRefresh(sub, item.popup, window, static_cast<int>(i), true);
      // The menu takes the mouse, as the menu loop does: a pane's capture ends here.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [] {
        ReleaseCapture();
        EnterModalLoop();
      });
      // Balances the EnterModalLoop of aboutToShow. Nested submenus do neither, so one open menu
      // counts once.
      QObject::connect(sub, &QMenu::aboutToHide, sub, [] { LeaveModalLoop(); });
    } else {
      QAction* action = bar->addAction(FromAnsi(item.text));
      action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      UINT id = item.id;
      QObject::connect(action, &QAction::triggered, action, [window, id] {
        if (IsWindow(window)) PostMessage(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
      });
    }
  }
}

}  // namespace

BOOL QtWindowBackend::SetMenu(HWND window, HMENU menu) {
  WindowObject* object = LookupWindow(window);
  if (!object || (object->style & WS_CHILD)) return FALSE;
  // Set before the rebuild, which reads the menu from the object. The previous menu is not
  // destroyed here.
  object->menu = menu;
  RebuildMenuBar(window);
  return TRUE;
}

HMENU QtWindowBackend::GetMenu(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object ? object->menu : nullptr;
}

BOOL QtWindowBackend::DrawMenuBar(HWND window) {
  if (!IsWindow(window)) return FALSE;
  // Needed after top-level entries change; items inside the pop-ups are refreshed on opening.
  RebuildMenuBar(window);
  return TRUE;
}

UINT QtWindowBackend::TrackPopupMenu(HMENU menu, HWND owner, int x, int y) {
  EnsureGuiApplication();
  QMenu qmenu;
  Populate(&qmenu, menu, owner, false);
  // The menu takes the mouse; the window that held it hears WM_CAPTURECHANGED.
  ReleaseCapture();
  EnterModalLoop();
  QAction* action = qmenu.exec(QPoint(x, y));
  LeaveModalLoop();
  // Gives 0 when the menu is dismissed, so an item with id 0 could not be told from no choice.
  return action ? action->data().toUInt() : 0;
}

/*
 * Keeps menus and accelerator tables as heap records whose addresses double as the HMENU and
 * HACCEL handles. Two registries, one per kind, decide whether a handle is live, so entry points
 * look a handle up before using the record. Menus come from resource templates or from AppendMenu
 * and InsertMenu calls, and later edits find their item through FindItem, by command or position.
 * The window backend handles menu bars and real pop-ups, while TrackPopupMenu and
 * TranslateAccelerator turn a choice or key press into WM_COMMAND. Both give the window
 * WM_INITMENUPOPUP first, so that handlers can refresh item states before greying is tested.
 */
#include "platform/win32/Menus.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "platform/win32/Resources.h"
#include "platform/win32/Windows.h"
#include "platform/win32/internal/WindowBackend.h"

namespace {

struct MenuObject;

// One entry of a menu. A non-null popup marks a pop-up entry, whose id stays 0 because MakeItem
// fills in either the pop-up or the id.
struct MenuItem {
  UINT flags = 0;  // MF_ state and type bits
  UINT id = 0;
  std::string text;
  MenuObject* popup = nullptr;
};

struct MenuObject {
  bool isPopup = false;
  std::vector<MenuItem> items;
};

// Registry of live menus. A handle is valid exactly while its address is in this set, so creation
// must insert and destruction must erase.
std::set<MenuObject*>& Menus() {
  static std::set<MenuObject*> menus;
  return menus;
}

// The cast pointer is merely compared with registry entries, not dereferenced, so a null, foreign
// or destroyed handle yields null instead of a bad read.
MenuObject* Lookup(HMENU menu) {
  auto* object = reinterpret_cast<MenuObject*>(menu);
  return Menus().count(object) ? object : nullptr;
}

HMENU HandleOf(MenuObject* object) {
  return reinterpret_cast<HMENU>(object);
}

HMENU NewMenu(bool popup) {
  auto* object = new MenuObject;
  object->isPopup = popup;
  Menus().insert(object);
  return HandleOf(object);
}

// The item by command (searching pop-ups too) or by position.
MenuItem* FindItem(MenuObject* menu, UINT idOrPosition, UINT flags, MenuObject** owner = nullptr, int* index = nullptr) {
  // Callers pass Lookup results straight in, so a dead menu handle ends here as "not found".
  if (!menu) return nullptr;
  // A position addresses this menu alone; pop-ups are not searched. The owner and index outputs
  // are written just on success, in both modes.
  if (flags & MF_BYPOSITION) {
    if (idOrPosition >= menu->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (index) *index = static_cast<int>(idOrPosition);
    return &menu->items[idOrPosition];
  }
  // Depth-first search in item order, so the first match wins when a command occurs twice. The
  // returned pointer goes into the items vector and must not be kept across an insert or erase.
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& item = menu->items[i];
    // Separators and pop-up entries carry id 0 and are passed over, so a search for command 0
    // cannot land on them.
    if (!item.popup && item.id == idOrPosition && !(item.flags & MF_SEPARATOR)) {
      if (owner) *owner = menu;
      if (index) *index = static_cast<int>(i);
      return &item;
    }
    if (item.popup) {
      // Going back through Lookup skips a pop-up that was destroyed through its own handle while
      // this entry still points to it.
      if (MenuItem* found = FindItem(Lookup(HandleOf(item.popup)), idOrPosition, flags, owner, index)) return found;
    }
  }
  return nullptr;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuItem item;
  // Strips the bits that say how to perform the call, leaving type and state. Some share values
  // with item flags: MF_APPEND is 0x0100 like MF_OWNERDRAW, and MF_CHANGE is 0x0080 like
  // MF_HILITE, so those do not survive either.
  item.flags = flags & ~(MF_BYPOSITION | MF_POPUP | MF_APPEND | MF_CHANGE | MF_DELETE | MF_REMOVE);
  if (flags & MF_POPUP) {
    // With MF_POPUP the argument is a menu handle, not a command. If it is not live, the entry is
    // stored without a pop-up, without MF_POPUP and with id 0.
    item.popup = Lookup(reinterpret_cast<HMENU>(idOrPopup));
    if (item.popup) item.flags |= MF_POPUP;
  } else {
    item.id = static_cast<UINT>(idOrPopup);
  }
  if (!(flags & MF_SEPARATOR) && text) item.text = text;
  return item;
}

// Turns a parsed template into live menus, recursing for nested pop-ups. Option bits outside the
// mask below are dropped.
HMENU Build(const std::vector<MenuItemInfo>& items, bool popup) {
  HMENU menu = NewMenu(popup);
  for (const MenuItemInfo& info : items) {
    UINT state = info.options & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
    if (info.IsPopup()) {
      // The child must be built before the append, because MakeItem accepts a pop-up handle only
      // if it is already registered.
      HMENU sub = Build(info.children, true);
      AppendMenu(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(sub), info.text.c_str());
    } else if (info.IsSeparator()) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(menu, MF_STRING | state, info.id, info.text.c_str());
    }
  }
  return menu;
}

// ---- pop-up menus in tests ----

std::deque<UINT>& ScriptedAnswers() {
  static std::deque<UINT> answers;
  return answers;
}
std::vector<HMENU>& Recorded() {
  static std::vector<HMENU> recorded;
  return recorded;
}

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};

// Registry of live accelerator tables, with the same rule as for menus: membership makes a handle
// valid.
std::set<AcceleratorTable*>& Tables() {
  static std::set<AcceleratorTable*> tables;
  return tables;
}

AcceleratorTable* LookupTable(HACCEL table) {
  auto* object = reinterpret_cast<AcceleratorTable*>(table);
  return Tables().count(object) ? object : nullptr;
}

// GetKeyState reports "held down" in the high bit; the low bit is the toggle state and is masked
// out.
bool KeyDown(int vk) {
  return (GetKeyState(vk) & 0x8000) != 0;
}

}  // namespace

HMENU CreateMenu() {
  return NewMenu(false);
}

HMENU CreatePopupMenu() {
  return NewMenu(true);
}

// Destroys attached pop-ups first, recursively. A pop-up that is already gone fails its own Lookup
// and is passed over. A caller that wants to keep a pop-up has to detach it with RemoveMenu
// beforehand.
BOOL DestroyMenu(HMENU menu) {
  MenuObject* object = Lookup(menu);
  if (!object) return FALSE;
  for (MenuItem& item : object->items)
    if (item.popup) DestroyMenu(HandleOf(item.popup));
  Menus().erase(object);
  delete object;
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  return Lookup(menu) ? TRUE : FALSE;
}

// With no instance given, the module is chosen by where the named resource is found. The template
// is parsed completely before Build runs, so a damaged one leaves no half-made menu behind.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  if (!instance) instance = AfxFindResourceHandle(name, RT_MENU);
  HRSRC resource = FindResource(instance, name, RT_MENU);
  if (!resource) return nullptr;
  auto items = ParseMenuTemplate(LockResource(LoadResource(instance, resource)), SizeofResource(instance, resource));
  if (!items) return nullptr;
  return Build(*items, false);
}

HMENU LoadMenuIndirect(const std::vector<MenuItemInfo>& items) {
  return Build(items, false);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuObject* object = Lookup(menu);
  if (!object) return FALSE;
  object->items.push_back(MakeItem(flags, idOrPopup, text));
  return TRUE;
}

// By position, inserts before that item, or at the end when the position is past it: with 3 items,
// position 7 gives index 3. By command, the new item goes before the match in whichever pop-up
// holds it, and an unknown command appends to the given menu itself.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuObject* object = Lookup(menu);
  if (!object) return FALSE;
  MenuObject* owner = object;
  int index = static_cast<int>(object->items.size());
  if (flags & MF_BYPOSITION) {
    if (position < object->items.size()) index = static_cast<int>(position);
  } else if (!FindItem(object, position, flags, &owner, &index)) {
    index = static_cast<int>(object->items.size());
    owner = object;
  }
  owner->items.insert(owner->items.begin() + index, MakeItem(flags, idOrPopup, text));
  return TRUE;
}

// Replaces the entry as a whole, so state such as a check mark is lost unless the flags repeat it.
// By position, idOrPopup also supplies the new command id.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuItem* item = FindItem(Lookup(menu), position, flags);
  if (!item) return FALSE;
  *item = MakeItem(flags, idOrPopup, text);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  MenuObject* owner = nullptr;
  int index = 0;
  if (!FindItem(Lookup(menu), position, flags, &owner, &index)) return FALSE;
  owner->items.erase(owner->items.begin() + index);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  MenuObject* owner = nullptr;
  int index = 0;
  MenuItem* item = FindItem(Lookup(menu), position, flags, &owner, &index);
  if (!item) return FALSE;
  // Saved before the erase, which invalidates the item pointer.
  MenuObject* popup = item->popup;
  owner->items.erase(owner->items.begin() + index);
  if (popup) DestroyMenu(HandleOf(popup));
  return TRUE;
}

// The enable argument carries both the lookup mode and the new state. MF_ENABLED is 0, so passing
// it clears both greying bits.
UINT EnableMenuItem(HMENU menu, UINT idOrPosition, UINT enable) {
  MenuItem* item = FindItem(Lookup(menu), idOrPosition, enable);
  if (!item) return static_cast<UINT>(-1);
  UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT idOrPosition, UINT check) {
  MenuItem* item = FindItem(Lookup(menu), idOrPosition, check);
  if (!item) return static_cast<DWORD>(-1);
  DWORD previous = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

// The range is inclusive and each number in it is looked up separately, with gaps skipped. For
// first 10, last 12 and check 11, items 10 and 12 lose their mark and 11 gains it. By command, the
// group may even be spread over several pop-ups.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuObject* object = Lookup(menu);
  if (!object) return FALSE;
  bool any = false;
  for (UINT i = first; i <= last; ++i) {
    MenuItem* item = FindItem(object, i, flags);
    if (!item) continue;
    any = true;
    item->flags = (item->flags & ~MF_CHECKED) | (i == check ? MF_CHECKED : 0);
  }
  return any ? TRUE : FALSE;
}

UINT GetMenuState(HMENU menu, UINT idOrPosition, UINT flags) {
  MenuItem* item = FindItem(Lookup(menu), idOrPosition, flags);
  if (!item) return static_cast<UINT>(-1);
  // A pop-up's answer packs its item count above the low flag byte: 3 items contribute 0x300.
  // Callers must test MF_POPUP before reading the higher bits as flags.
  if (item->popup) return (static_cast<UINT>(item->popup->items.size()) << 8) | (item->flags & 0xFF) | MF_POPUP;
  return item->flags;
}

int GetMenuItemCount(HMENU menu) {
  MenuObject* object = Lookup(menu);
  return object ? static_cast<int>(object->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuObject* object = Lookup(menu);
  if (!object || position < 0 || position >= static_cast<int>(object->items.size())) return static_cast<UINT>(-1);
  const MenuItem& item = object->items[static_cast<size_t>(position)];
  if (item.popup) return static_cast<UINT>(-1);
  return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuObject* object = Lookup(menu);
  if (!object || position < 0 || position >= static_cast<int>(object->items.size())) return nullptr;
  MenuObject* popup = object->items[static_cast<size_t>(position)].popup;
  return popup ? HandleOf(popup) : nullptr;
}

// Returns the length without the terminator, or the full length when there is no buffer. Longer
// text is cut: "Open" with bufferMax 3 stores "Op" plus the terminator and returns 2.
int GetMenuString(HMENU menu, UINT idOrPosition, LPSTR buffer, int bufferMax, UINT flags) {
  MenuItem* item = FindItem(Lookup(menu), idOrPosition, flags);
  if (!item) return 0;
  if (!buffer || bufferMax <= 0) return static_cast<int>(item->text.size());
  size_t n = std::min(item->text.size(), static_cast<size_t>(bufferMax) - 1);
  std::memcpy(buffer, item->text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  return FindItem(Lookup(menu), item, byPosition ? MF_BYPOSITION : 0) ? TRUE : FALSE;
}

// Copies one level of the menu; pop-ups appear as handles to be read with a further call. For a
// dead handle the caller's vector is left untouched.
bool ReadMenu(HMENU menu, std::vector<MenuEntry>* entries) {
  MenuObject* object = Lookup(menu);
  if (!object) return false;
  entries->clear();
  for (const MenuItem& item : object->items)
    entries->push_back(MenuEntry{item.flags, item.id, item.text, item.popup ? HandleOf(item.popup) : nullptr});
  return true;
}

// A window's menu bar is shown by the windowing backend, from the menu as it is.
BOOL SetMenu(HWND window, HMENU menu) {
  return GetWindowBackend().SetMenu(window, menu);
}

HMENU GetMenu(HWND window) {
  HMENU menu = GetWindowBackend().GetMenu(window);
  // The backend may still hold a menu that has since been destroyed, so its handle is checked
  // before being handed out.
  return Lookup(menu) ? menu : nullptr;
}

BOOL DrawMenuBar(HWND window) {
  return GetWindowBackend().DrawMenuBar(window);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  MenuObject* object = Lookup(menu);
  if (!object) return FALSE;
  Recorded().push_back(menu);
  if (IsWindow(owner)) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  // The message handler ran synchronously and may have destroyed the menu, in which case object
  // would dangle.
  if (!Lookup(menu)) return FALSE;
  UINT chosen = 0;
  // A scripted answer replaces the backend's menu for this call. One that names no command in this
  // menu counts as no choice.
  if (!ScriptedAnswers().empty()) {
    chosen = ScriptedAnswers().front();
    ScriptedAnswers().pop_front();
    // A scripted choice of a greyed item does nothing, as a click on it would.
    if (MenuItem* item = FindItem(object, chosen, MF_BYCOMMAND)) {
      if (item->flags & (MF_GRAYED | MF_DISABLED)) chosen = 0;
    } else {
      chosen = 0;
    }
  } else {
    chosen = GetWindowBackend().TrackPopupMenu(menu, owner, x, y);
  }
  if (chosen == 0) return 0;
  // The caller gets the command id itself here, and no WM_COMMAND is posted.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (IsWindow(owner)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

void ScriptPopupMenuAnswers(const std::vector<UINT>& commands) {
  // Appends to answers still waiting; each tracked pop-up consumes one.
  for (UINT id : commands) ScriptedAnswers().push_back(id);
}

std::vector<HMENU> RecordedPopupMenus() {
  return Recorded();
}

// Also discards unused scripted answers, so that they cannot leak into later pop-ups.
void ClearRecordedPopupMenus() {
  Recorded().clear();
  ScriptedAnswers().clear();
}

// ---- accelerators ----

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  if (!instance) instance = AfxFindResourceHandle(name, RT_ACCELERATOR);
  HRSRC resource = FindResource(instance, name, RT_ACCELERATOR);
  if (!resource) return nullptr;
  auto entries =
      ParseAcceleratorTable(LockResource(LoadResource(instance, resource)), SizeofResource(instance, resource));
  if (!entries) return nullptr;
  std::vector<ACCEL> table;
  for (const AcceleratorInfo& info : *entries) table.push_back(ACCEL{info.flags, info.key, info.command});
  return CreateAcceleratorTable(table.data(), static_cast<int>(table.size()));
}

// Copies the entries, so the caller's array need not outlive the call. An empty table is refused,
// which means LoadAccelerators also returns null for a resource with no entries.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  auto* table = new AcceleratorTable;
  table->entries.assign(entries, entries + count);
  Tables().insert(table);
  return reinterpret_cast<HACCEL>(table);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  AcceleratorTable* object = LookupTable(table);
  if (!object) return FALSE;
  Tables().erase(object);
  delete object;
  return TRUE;
}

// Without a destination it returns the entry count, letting a caller size its array first;
// otherwise it returns how many entries were copied.
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count) {
  AcceleratorTable* object = LookupTable(table);
  if (!object) return 0;
  int total = static_cast<int>(object->entries.size());
  if (!entries) return total;
  int n = std::min(total, count);
  std::copy(object->entries.begin(), object->entries.begin() + n, entries);
  return n;
}

// The first matching entry decides, so table order matters when two entries overlap.
int TranslateAccelerator(HWND window, HACCEL table, MSG* message) {
  AcceleratorTable* object = LookupTable(table);
  if (!object || !message || !IsWindow(window)) return 0;
  UINT msg = message->message;
  bool keyMessage = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
  bool charMessage = msg == WM_CHAR || msg == WM_SYSCHAR;
  if (!keyMessage && !charMessage) return 0;
  // System key messages already imply Alt; for the ordinary ones the key state is consulted.
  bool alt = msg == WM_SYSKEYDOWN || msg == WM_SYSCHAR || KeyDown(VK_MENU);
  for (const ACCEL& entry : object->entries) {
    bool virtualKey = (entry.fVirt & FVIRTKEY) != 0;
    // Virtual-key entries match key-down messages and character entries match character messages,
    // so one key press is not compared with the wrong kind of code.
    if (virtualKey != keyMessage) continue;
    if (entry.key != static_cast<WORD>(message->wParam)) continue;
    // Shift and Ctrl must match exactly: an entry for Ctrl+S does not fire for Ctrl+Shift+S.
    // Character entries skip this test, since the character already reflects those keys.
    if (virtualKey) {
      if (((entry.fVirt & FSHIFT) != 0) != KeyDown(VK_SHIFT)) continue;
      if (((entry.fVirt & FCONTROL) != 0) != KeyDown(VK_CONTROL)) continue;
    }
    if (((entry.fVirt & FALT) != 0) != alt) continue;
    // A command whose menu item the window greys is not sent; the window brings the
    // item's state up to date first, as it would for opening the menu.
    HMENU menuBar = GetMenu(window);
    MenuObject* owner = nullptr;
    int index = 0;
    if (menuBar && FindItem(Lookup(menuBar), entry.cmd, MF_BYCOMMAND, &owner, &index)) {
      // An item directly on the menu bar has no pop-up to initialise, so the message is sent just
      // for items inside one.
      if (owner != Lookup(menuBar))
        SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(HandleOf(owner)), 0);
      // Menu and item are looked up afresh because the handler may have changed or replaced the
      // menu, leaving earlier pointers stale.
      MenuItem* item = FindItem(Lookup(GetMenu(window)), entry.cmd, MF_BYCOMMAND);
      // The key still counts as taken, so the caller does not go on to process it as ordinary
      // input.
      if (item && (item->flags & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    // The 1 in the high word tells the window that the command came from an accelerator; menu
    // choices send 0 there.
    SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}

// Menus, pop-up menus and accelerator tables. Menu bars and pop-ups show as the windowing
// backend's menus (Qt menus) built from these records; the items' states are read again
// each time a menu opens.
#pragma once

#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/ResourceTemplates.h"
#include "platform/win32/WinTypes.h"

#define MF_INSERT 0x0000u
#define MF_CHANGE 0x0080u
#define MF_APPEND 0x0100u
#define MF_DELETE 0x0200u
#define MF_REMOVE 0x1000u
#define MF_BYCOMMAND 0x0000u
#define MF_BYPOSITION 0x0400u
#define MF_ENABLED 0x0000u
#define MF_UNCHECKED 0x0000u
#define MF_STRING 0x0000u
#define MF_BITMAP 0x0004u
#define MF_OWNERDRAW 0x0100u
#define MF_USECHECKBITMAPS 0x0200u
#define MF_DEFAULT 0x1000u
#define MF_RIGHTJUSTIFY 0x4000u
#define MF_HILITE 0x0080u
#define MFS_GRAYED 0x0003u
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_ENABLED MF_ENABLED
#define MFT_RADIOCHECK 0x0200u

#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// A menu resource of the module (RT_MENU); null when missing or damaged.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirect(const std::vector<MenuItemInfo>& items);

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
// RemoveMenu keeps a removed pop-up; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Answer the previous state (MF_ENABLED / MF_GRAYED, MF_CHECKED), or (UINT)-1 when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT idOrPosition, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT idOrPosition, UINT check);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
UINT GetMenuState(HMENU menu, UINT idOrPosition, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // (UINT)-1 for pop-ups and missing items
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT idOrPosition, LPSTR buffer, int bufferMax, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);

// The window's menu bar (top-level windows).
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
BOOL DrawMenuBar(HWND window);

// Shows the pop-up at a screen position; the window gets WM_INITMENUPOPUP first and the
// chosen command as WM_COMMAND after the menu has closed (or as the answer, with
// TPM_RETURNCMD). Answers 0 when nothing was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// Test support: answers for the next pop-up menus, one command id each (0 closes the menu
// without a choice), used before anything is shown; and what the pop-ups offered.
void ScriptPopupMenuAnswers(const std::vector<UINT>& commands);
std::vector<HMENU> RecordedPopupMenus();
void ClearRecordedPopupMenus();

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
using LPACCEL = ACCEL*;

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
// Sends WM_COMMAND for a key message that matches an entry, unless the command's item of
// the window's menu is disabled; answers whether the key was taken.
int TranslateAccelerator(HWND window, HACCEL table, MSG* message);

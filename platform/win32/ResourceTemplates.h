// Binary layouts of dialog, menu, accelerator and dialog-initialisation resources, as the
// resource compiler writes them and as the user interface reads them back. Texts in the
// templates are UTF-16 as on Windows; the readers hand them out as 8-bit (Latin-1) text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

// Menu item options of a menu template. Each name is guarded: the window headers define the
// same names with the same values.
#ifndef MF_GRAYED
#define MF_GRAYED 0x0001u
#endif
#ifndef MF_DISABLED
#define MF_DISABLED 0x0002u
#endif
#ifndef MF_CHECKED
#define MF_CHECKED 0x0008u
#endif
#ifndef MF_POPUP
#define MF_POPUP 0x0010u
#endif
#ifndef MF_MENUBARBREAK
#define MF_MENUBARBREAK 0x0020u
#endif
#ifndef MF_MENUBREAK
#define MF_MENUBREAK 0x0040u
#endif
#ifndef MF_END
#define MF_END 0x0080u
#endif
#ifndef MF_HELP
#define MF_HELP 0x4000u
#endif
#ifndef MF_SEPARATOR
#define MF_SEPARATOR 0x0800u
#endif

// Accelerator entry flags.
#ifndef FVIRTKEY
#define FVIRTKEY 0x01u
#endif
#ifndef FNOINVERT
#define FNOINVERT 0x02u
#endif
#ifndef FSHIFT
#define FSHIFT 0x04u
#endif
#ifndef FCONTROL
#define FCONTROL 0x08u
#endif
#ifndef FALT
#define FALT 0x10u
#endif
#define ACCEL_LAST_ENTRY 0x80u

// Dialog style bit that says a font record follows the caption.
#ifndef DS_SETFONT
#define DS_SETFONT 0x40u
#endif

// Message that a dialog-initialisation record sends to its combo box (the 16-bit value that
// the framework's initialisation data has always used for "add string").
#define DLGINIT_ADDSTRING 0x0403u

#pragma pack(push, 1)

struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};

struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};

// Head of the extended dialog template, the form this system writes.
struct DLGTEMPLATEEX_HEAD {
  WORD dlgVer;     // 1
  WORD signature;  // 0xFFFF
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  WORD cDlgItems;
  short x;
  short y;
  short cx;
  short cy;
};

// Fixed part of an item of the extended template; DWORD-aligned in the template.
struct DLGITEMTEMPLATEEX_HEAD {
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  short x;
  short y;
  short cx;
  short cy;
  DWORD id;
};

struct MENUITEMTEMPLATEHEADER {
  WORD versionNumber;
  WORD offset;
};

// An accelerator table entry as stored in the resource (8 bytes).
struct ACCELTABLEENTRY {
  WORD fFlags;
  WORD wAnsi;
  WORD wId;
  WORD padding;
};

#pragma pack(pop)

static_assert(sizeof(DLGTEMPLATEEX_HEAD) == 26);
static_assert(sizeof(DLGITEMTEMPLATEEX_HEAD) == 24);
static_assert(sizeof(ACCELTABLEENTRY) == 8);

// Predefined window classes of dialog items, by their ordinal in the template.
enum : WORD {
  kDialogClassButton = 0x0080,
  kDialogClassEdit = 0x0081,
  kDialogClassStatic = 0x0082,
  kDialogClassListBox = 0x0083,
  kDialogClassScrollBar = 0x0084,
  kDialogClassComboBox = 0x0085,
};

// A name or ordinal field of a template: empty and zero when absent.
struct ResourceNameOrOrdinal {
  std::string name;
  WORD ordinal = 0;
  bool IsOrdinal() const { return ordinal != 0; }
  bool IsEmpty() const { return ordinal == 0 && name.empty(); }
};

struct DialogItemInfo {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  DWORD id = 0;
  ResourceNameOrOrdinal windowClass;  // ordinal: one of kDialogClass*; else a class name
  ResourceNameOrOrdinal text;         // text, or the ordinal of an icon or bitmap
  std::vector<BYTE> creationData;
};

struct DialogTemplateInfo {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  ResourceNameOrOrdinal menu;
  ResourceNameOrOrdinal windowClass;
  std::string caption;
  // Font record, present when style has DS_SETFONT.
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::string typeface;
  std::vector<DialogItemInfo> items;
};

struct MenuItemInfo {
  WORD options = 0;  // MF_* bits, without MF_END (the readers rebuild the structure)
  WORD id = 0;       // 0 for popups and separators
  std::string text;  // empty for a separator
  std::vector<MenuItemInfo> children;  // items of a popup
  bool IsPopup() const { return (options & MF_POPUP) != 0; }
  bool IsSeparator() const { return !IsPopup() && id == 0 && text.empty(); }
};

struct AcceleratorInfo {
  BYTE flags = 0;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
  WORD key = 0;    // virtual-key code with FVIRTKEY, else a character
  WORD command = 0;
};

struct DialogInitInfo {
  WORD controlId = 0;
  WORD message = 0;
  std::string text;  // the string the record carries, without its terminator
};

// Writers: the binary forms of the records above.
std::vector<BYTE> BuildDialogTemplate(const DialogTemplateInfo& dialog);
std::vector<BYTE> BuildMenuTemplate(const std::vector<MenuItemInfo>& items);
std::vector<BYTE> BuildAcceleratorTable(const std::vector<AcceleratorInfo>& entries);
std::vector<BYTE> BuildDialogInit(const std::vector<DialogInitInfo>& records);

// Readers. Each checks every size and count against the data it is given and answers
// nothing (with a reason in *error when given) for a damaged template.
std::optional<DialogTemplateInfo> ParseDialogTemplate(const void* data, size_t size,
                                                      std::string* error = nullptr);
std::optional<std::vector<MenuItemInfo>> ParseMenuTemplate(const void* data, size_t size,
                                                           std::string* error = nullptr);
std::optional<std::vector<AcceleratorInfo>> ParseAcceleratorTable(const void* data, size_t size,
                                                                  std::string* error = nullptr);
std::optional<std::vector<DialogInitInfo>> ParseDialogInit(const void* data, size_t size,
                                                           std::string* error = nullptr);

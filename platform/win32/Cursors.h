// Mouse cursors: the system's, the program's own (images with a hot spot, registered as
// resources), the current cursor and the wait cursor.
#pragma once

#include <cstddef>

#include "platform/win32/Resources.h"
#include "platform/win32/WinTypes.h"

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

#define IDI_APPLICATION MAKEINTRESOURCE(32512)

// A system cursor by IDC_ id when the instance is null; otherwise the module's cursor
// resource (an image file's bytes under RT_CURSOR or "#1", see CursorResourceData).
// Null when there is none.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// The cursor that the window under the mouse (or the capture) shows from now on; answers
// the previous one. Null hides the cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
BOOL DestroyCursor(HCURSOR cursor);
// A cursor from an image file's bytes (PNG, BMP, ...) and its hot spot; null when the
// bytes are no image.
HCURSOR CreateCursorFromImage(const void* data, size_t size, int hotX, int hotY);

// The program's cursor resources carry a 4-byte header before the image: the hot spot's
// x and y as little-endian 16-bit words.
#define CURSOR_RESOURCE_HEADER_SIZE 4

// The module's icon resource (an image file's bytes under RT_ICON or RT_GROUP_ICON); the
// same handle for every load of it. Null when there is none.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);
// Draws an XPM icon with its top-left corner at (x, y), leaving its None pixels alone;
// FALSE for any other picture or a context without pixels.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// The wait cursor, nested: each begin needs its end.
void BeginWaitCursorShape();
void EndWaitCursorShape();

// Device contexts over memory that belongs to someone else (a DirectDraw surface, a
// window's image), for the platform code that hands such contexts out.
#pragma once

#include <functional>

#include "platform/win32/Gdi.h"

// A context drawing into the view. Logical point (0, 0) is pixel 'origin' of the view;
// drawing is clipped to the view. The memory must outlive the context. 'onRelease' runs
// when the context is deleted (DeleteDC), after the last drawing.
HDC CreatePixelDeviceContext(const PixelView& view, POINT origin, std::function<void()> onRelease);

// The pixels a context draws into, or false for a context without pixels (the screen's).
bool GetDeviceContextPixels(HDC dc, PixelView* view, POINT* origin);

// Where GetDC of a window gets its context (the window images register themselves).
void SetWindowDeviceContextProvider(std::function<HDC(HWND)> provider);

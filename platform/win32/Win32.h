// Everything of the Windows API that the platform layer provides, for code that wants it all.
#pragma once

#include "platform/win32/WinBase.h"
#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

// Each header stands alone, so the order here does not matter.
#include "platform/win32/Registry.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/FileMapping.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Path.h"
#include "platform/win32/Resources.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Locale.h"
#include "platform/win32/Guid.h"
#include "platform/win32/RectApi.h"
#include "platform/win32/Sync.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Windows.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/Menus.h"

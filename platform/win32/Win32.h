// Everything of the Windows API that the platform layer provides, for code that wants it all.
#pragma once

#include "win32/WinBase.h"
#include "win32/WinError.h"
#include "win32/WinTypes.h"

// Each header stands alone, so the order here does not matter.
#include "win32/Registry.h"
#include "win32/FileApi.h"
#include "win32/FileMapping.h"
#include "win32/Profile.h"
#include "win32/Path.h"
#include "win32/Resources.h"
#include "win32/MessageBox.h"
#include "win32/Locale.h"
#include "win32/Guid.h"
#include "win32/RectApi.h"
#include "win32/Sync.h"
#include "win32/Handles.h"
#include "win32/Gdi.h"
#include "win32/Windows.h"
#include "win32/Messages.h"
#include "win32/Cursors.h"
#include "win32/Menus.h"

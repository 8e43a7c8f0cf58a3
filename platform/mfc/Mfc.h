// The application framework's core classes, for code that wants them all.
#pragma once

#include "win32/Win32.h"

#if __has_include("mfc/CObject.h")
#include "mfc/CObject.h"
#endif
#if __has_include("mfc/CString.h")
#include "mfc/CString.h"
#endif
#if __has_include("mfc/Exceptions.h")
#include "mfc/Exceptions.h"
#endif
#if __has_include("mfc/CFile.h")
#include "mfc/CFile.h"
#endif
#if __has_include("mfc/CArchive.h")
#include "mfc/CArchive.h"
#endif
#if __has_include("mfc/Geometry.h")
#include "mfc/Geometry.h"
#endif
#if __has_include("mfc/Collections.h")
#include "mfc/Collections.h"
#endif
#if __has_include("mfc/CTime.h")
#include "mfc/CTime.h"
#endif
#if __has_include("mfc/ExtensionModule.h")
#include "mfc/ExtensionModule.h"
#endif
#if __has_include("mfc/Sync.h")
#include "mfc/Sync.h"
#endif
#if __has_include("mfc/Windowing.h")
#include "mfc/Windowing.h"
#endif

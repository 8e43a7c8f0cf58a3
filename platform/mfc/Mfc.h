// The application framework's core classes, for code that wants them all.
#pragma once

#include "win32/Win32.h"

#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "mfc/Exceptions.h"
#include "mfc/CFile.h"
#include "mfc/CArchive.h"
#include "mfc/Geometry.h"
#include "mfc/Collections.h"
#include "mfc/CTime.h"
#include "mfc/ExtensionModule.h"
#include "mfc/Sync.h"
#include "mfc/Windowing.h"

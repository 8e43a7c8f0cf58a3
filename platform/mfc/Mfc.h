// The application framework's core classes, for code that wants them all.
#pragma once

#include "platform/win32/Win32.h"

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Exceptions.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/ExtensionModule.h"
#include "platform/mfc/Sync.h"
#include "platform/mfc/Windowing.h"

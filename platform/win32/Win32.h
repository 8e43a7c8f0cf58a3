// Everything of the Windows API that the platform layer provides, for code that wants it all.
#pragma once

#include "win32/WinBase.h"
#include "win32/WinError.h"
#include "win32/WinTypes.h"

#pragma once
#include "platform/win32/Types.h"

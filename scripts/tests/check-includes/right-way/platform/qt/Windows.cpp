// A module may include its own private headers.
#include "platform/qt/internal/QtInternal.h"

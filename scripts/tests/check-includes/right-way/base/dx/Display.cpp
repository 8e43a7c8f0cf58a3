#include "base/dx/Display.h"
#include "language/Language.h"
#include "platform/dx/DDraw.h"

#include "Local.h"
#include "../../base/dx/Display.h"
#include "turfdex/library/LibraryC.h"

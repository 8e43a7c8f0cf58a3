// render draws library items, so it may include turfdex.
#include "render/renderer/GenRender.h"
#include "turfdex/library/LibraryC.h"
#include "base/dx/Display.h"

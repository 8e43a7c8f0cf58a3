// render and turfdex: render stands on turfdex, never the other way.
#include "turfdex/library/LibraryC.h"
#include "render/renderer/GenRender.h"

#include "base/math/Geometry.h"
#include "platform/win32/Types.h"
#include "model/terrain/CTerrain.h"

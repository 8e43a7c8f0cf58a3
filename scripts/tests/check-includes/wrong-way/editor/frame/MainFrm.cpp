#include "model/terrain/CTerrain.h"
#include "model/triangulation/internal/TinInternal.h"

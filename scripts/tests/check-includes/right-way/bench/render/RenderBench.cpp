#include <benchmark/benchmark.h>
#include "tools/render/scene/Scene.h"
#include "model/terrain/CTerrain.h"

#include "terrain/CTerrain.h"

void CTerrain::RepairInvalidPoints(DWORD&, CObArray&) {}

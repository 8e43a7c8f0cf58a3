/*
 * Defines the drawing globals, starting in top view with no override texture.
 */
#include "model/services/TerrainDrawState.h"

bool g_bTerrainTopView = true;
BYTE* g_pTerrainOverrideTexture = nullptr;

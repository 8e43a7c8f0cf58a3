// What the terrain's Optimize Detail command shares with its dialog: the reduction model built
// from a terrain's mesh, the outline simplification, and the settings the dialog leaves.
#pragma once

#include <functional>
#include <memory>

#include "model/reduction/ReduceMesh.h"
#include "model/terrain/CTerrain.h"

class CCourseDocumentServices;

// Points on breaklines (each counted without its closing repeat), at most the vertex count:
// the first vertices of a terrain, which the reduction must keep.
DWORD CountBreaklinePoints(const TerrainBreaklineList& breaklines, size_t nVertices);

// The reduction model of a mesh: 11 cost classes, the breakline points fixed, one reduction
// vertex per vertex, one reduction triangle per proper triangle, every cost computed.
std::unique_ptr<CReduceMesh> BuildTerrainReduceMesh(const TerrainVertexList& vertices,
                                                    const TerrainBreaklineList& breaklines,
                                                    const TerrainTriangleList& triangles);

// Appends to the list the breakline's points, without the closing repeat, as the terrain's
// point thinning leaves them at that value.
void SimplifyOutline(const TerrainVertexList& vertices, const TerrainBreakline& breakline, float fValue,
                     TerrainVertexList& points);

struct OptimizeDetailSettings {
  int nDetailLevel = 1;          // 1 to 10
  float fBreaklineAmount = 0.0f;  // 0.0 to 1.0
  BOOL bIncludeChildren = FALSE;
};
// Kept for the rest of the run; the dialog starts from them.
extern OptimizeDetailSettings g_optimizeDetailSettings;

// Runs the Optimize Detail dialog over the model; it stores the settings and answers IDOK,
// or answers anything else when the user cancels. The editor installs it; without one the
// command is cancelled.
using OptimizeDetailPrompt = std::function<int(CReduceMesh& model, CCourseDocumentServices* pDocument)>;
void SetOptimizeDetailPrompt(OptimizeDetailPrompt prompt);
int RunOptimizeDetailPrompt(CReduceMesh& model, CCourseDocumentServices* pDocument);

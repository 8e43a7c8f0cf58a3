// Every accessor of an open library over every index it claims and a few it does not: the
// damaged-file tests and the library's fuzz target both read a library this way.
#pragma once

#include "turfdex/library/LibraryC.h"

inline void TouchEverything(LibraryC& l) {
  long size = 0;
  DWORD thumb = 0;
  for (int i = -1; i <= l.GetTextureCount() + 1; ++i) {
    l.GetTexture(WORD(i));
    l.GetTextureBlock(WORD(i));
    l.GetTextureName(i);
    l.GetTerrainTextureDescription(i);
    l.GetThumbnail(l.GetTextureInfo(i), &thumb);
    l.GetTerrainInfo(i, 0);
    l.GetTerrainInfo(i, 1);
    l.GetNumSubTerrains(i);
    l.IsTerrainTexture(i);
  }
  for (int i = -1; i <= l.GetObjectCount() + 1; ++i) {
    l.GetSmallObject(i);
    l.GetMedObject(i);
    l.GetLargeObject(i);
    l.GetMinorObject(i);
    l.GetAnimTree(i, &size);
    l.GetMedTreeMesh(i, &size);
    l.GetMinorTreeMesh(i, &size);
    l.GetCourseObjectDescription(i);
  }
  for (int i = -1; i <= 4; ++i) {
    l.GetSurfStruct(i);
    l.GetStructureDescription(i);
    l.GetSound(i);
    l.GetSoundSize(i);
    l.GetSoundDescription(i);
    l.GetGenericData(i);
    l.GetBinaryDescription(i);
    l.GetPanBlock(i, false);
    l.GetPanInfo(i);
    l.GetTournInfo(i);
    l.GetEffectTexture(i);
    l.GetLieIndicator(i);
  }
  l.GetLieIndicator(0xFFFC);
  l.GetTextureByType(kTextureWater);
  l.GetTypeByTexture(l.GetTexture(0));
  l.GetObjectIDFromLowLODTextureName("bark.dds");
  for (tagDescriptor* d = l.NextDescriptor(nullptr); d != nullptr; d = l.NextDescriptor(d)) {
    l.LoadMemObject(d);
  }
}

// The figures of a course's terrain tree that Course Info shows: counts, and the memory each
// kind of data takes in bytes.
#pragma once

#include <cstddef>

struct CTerrainStatistics {
  int terrains = 0;
  long points = 0;
  long breaklinePoints = 0;
  long faces = 0;
  int objects = 0;
  int structures = 0;
  size_t terrainBytes = 0;
  size_t polygonBytes = 0;
  size_t pointBytes = 0;
  size_t faceBytes = 0;
  size_t faceDataBytes = 0;
  size_t breaklineBytes = 0;
  size_t objectBytes = 0;
  size_t structureBytes = 0;

  size_t TotalBytes() const {
    return terrainBytes + polygonBytes + pointBytes + faceBytes + faceDataBytes + breaklineBytes + objectBytes +
           structureBytes;
  }
};

// A small compiled course whose every layout the course data manager reads (patches,
// positions, lights): shared by the layout tests and the fuzz seeds.
#pragma once

#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/writer/CourseWriter.h"

// Builds in memory a course whose field values are all fixed, so what a reader gets back can be
// compared with known numbers. LayoutCourse fills a LibraryWriter with textures, an object, a
// structure, a sound and lights, then stores the table from LayoutPositions, whose first hole
// takes both its galleries from LayoutGallery. Last it serialises one patch, whose terrain groups
// refer to the two textures by index.
inline Turfdex::GallerySection LayoutGallery(float x) {
  Turfdex::GallerySection s;
  s.StartPtX = x;
  s.EndPtX = x + 100;
  s.LookDirection = 10;
  s.NumRows = 2;
  s.Rows[0] = {0.5f, 45};
  s.Rows[1] = {0.25f, 32.5f};
  return s;
}

inline course_layout::Positions LayoutPositions() {
  using namespace course_layout;
  Positions p;
  p.values = CourseValues{72.0f, 1.5f, 0};
  // Sizes the table before holes[0] and holes[18] are touched; the holes not set below keep their
  // default contents.
  p.holes.resize(kNumHoles);
  HoleData& first = p.holes[0];
  first.par = 4;
  first.handicap = 7;
  first.teeMask = 0x1F;
  // Only x tells the tees apart: tee 0 is at (0, 1, 2), tee 3 at (3, 1, 2).
  for (int t = 0; t < kNumTees; ++t) first.tees[size_t(t)] = D3DVECTOR(float(t), 1, 2);
  first.pivots = {D3DVECTOR(10, 0, 10), D3DVECTOR(20, 0, 30)};
  first.pins = {D3DVECTOR(40, 1, 50), D3DVECTOR(41, 1, 51)};
  first.outOfBounds = {HoleData::Line{3, {D3DVECTOR(0, 0, 0), D3DVECTOR(5, 0, 5)}}};
  first.galleries = {LayoutGallery(1), LayoutGallery(2)};
  p.holes[18].par = 0;
  p.hazards = {HazardData{2, {D3DVECTOR(1, 2, 3), D3DVECTOR(4, 5, 6), D3DVECTOR(7, 8, 9)}}};
  SoundData sound;
  sound.index = 0;
  sound.sound = 0;
  sound.loops = true;
  sound.position = D3DVECTOR(9, 8, 7);
  sound.radius = 300;
  sound.frequency = 55;
  p.sounds = {sound};
  return p;
}

// A compiled course of two own textures, one object, one structure and one sound, with one patch
// of two terrain groups, two trees and a structure.
inline LibraryWriter LayoutCourse() {
  using namespace course_layout;
  LibraryWriter w;
  w.SetName("Layout");
  w.SetGuid(GUID{0x1A70, 1, 2, {9, 9, 9, 9, 9, 9, 9, 9}});
  w.SetLayvaneFlag(true);
  for (const char* name : {"grass.dds", "water.dds"}) {
    TextureItem t;
    t.name = name;
    t.image = Bytes(16, 0x55);
    w.AddTexture(t);
  }
  ObjectItem o;
  o.small = o.large = SquareObject("oak", 1, 0);
  w.AddObject(o);
  BlockItem structure;
  structure.data = SquareObject("barn", 1, 0);
  w.AddStructure(structure);
  BlockItem sound;
  sound.data = Bytes(64, 1);
  w.AddSound(sound);
  BlockItem lights;
  lights.data = SerializeLights({StoredLight{kLightDirectional, 0, -1, 0, 1, 0.5f, 0.25f, 0},
                                 StoredLight{kLightAmbient, 0, 0, 0, 0.1f, 0.1f, 0.1f, 0}},
                                4000);
  lights.hasInfo = false;
  w.AddGenericData(lights);
  w.Positions() = LayoutPositions();

  tagPolyObject* terrain = CreateEmptyPolyObject(2);
  for (int g = 0; g < 2; ++g) {
    // One triangle of three points; the group number doubles as the texture index, so group 0 uses
    // grass.dds and group 1 water.dds.
    terrain->CreateGroup(g, 1, 3, g, nullptr, 0);
    FileVertex* p = terrain->GetPoints(g);
    // Group 0 gets (0, -2, 0), (10, -2, 10) and (20, -2, 0); group 1 is the same triangle at
    // height -1.
    for (int k = 0; k < 3; ++k) p[k] = FileVertex{float(k) * 10, float(g) - 2, float(k & 1) * 10, 0xFF808080u, 0, 0, 0, 0};
    PolyIndex* c = terrain->GetPolys(g);
    c[0] = 0;
    c[1] = 1;
    c[2] = 2;
  }
  PatchContent content;
  content.column = 3;
  content.row = 4;
  content.originX = 12000;
  content.originZ = 16000;
  content.flags = kPatchHoldsWater;
  content.terrain = terrain;
  content.trees = {TreeRecord{0, 0, 1, 2, 3, 400, 0.5f, 0xFFFFFFFFu, 0},
                   TreeRecord{0, 0, 4, 5, 6, 300, -1, 0xFFFFFFFFu, 0}};
  content.structures = {StructureRecord{0, kRecordPlacedFlag, 7, 8, 9, 1.5f, 2, 150, 0xFFFFFFFFu, 0}};
  tagPatch record;
  // Fills both the returned block and the record, and reads the terrain through content's pointer,
  // so the poly object can be destroyed only afterwards.
  Bytes block = SerializePatch(content, &record);
  DestroyPolyObject(terrain);
  w.AddPatch(record, std::move(block));
  return w;
}

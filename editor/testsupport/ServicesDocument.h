// A course document for dialog tests that need only the model's services: it installs itself
// as the current document, keeps what is pushed to its undo list (and frees it), and records
// the busy, tool and modified flags it is given.
#pragma once

#include <vector>

#include "model/services/CourseDocument.h"
#include "model/undo/CUndoAction.h"

class ServicesDocument : public CCourseDocumentServices {
 public:
  ServicesDocument() { g_pCourseDocument = this; }
  ~ServicesDocument() override {
    for (CUndoAction* a : undo) delete a;
    if (g_pCourseDocument == this) g_pCourseDocument = nullptr;
  }
  int GetCourseWidth() const override { return 20000; }
  int GetCourseLength() const override { return 20000; }
  void SetModifiedFlag(BOOL b) override { modified = b; }
  void RecordTerrainHeight(float) override {}
  void SetHighlightOutline(const CPoly*) override {}
  void GetLightDirection(D3DVECTOR* d) const override { *d = D3DVECTOR(0, -1, 0); }
  void RedrawCameras(const CRect*, UINT, bool) override {}
  void PushUndo(CUndoAction* a) override { undo.push_back(a); }
  CTerrain* GetRootTerrain() override { return root; }
  void SetBusy(BOOL b) override { busy = b; }
  void SetToolFlag(BOOL b) override { tool = b; }

  std::vector<CUndoAction*> undo;
  CTerrain* root = nullptr;
  BOOL busy = FALSE;
  BOOL tool = FALSE;
  BOOL modified = FALSE;
};

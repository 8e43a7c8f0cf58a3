// The New Course Wizard's plan view (pane 8), which answers for the plan view while the
// wizard runs. Its steps come with the wizard; here it is the plan view that does not keep
// its placement.
#pragma once

#include "editor/cameras/CourseViewCamera.h"

class CWizardViewCamera : public CCourseViewCamera {
 public:
  CWizardViewCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                    CViewDocument* document, float viewRoll)
      : CCourseViewCamera(display, type, styles, manager, document, viewRoll) {
    m_bStorePlacement = false;
  }
  // Back to the wizard's first step.
  virtual void ResetToFirstStep() {}
};

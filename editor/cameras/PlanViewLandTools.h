// What the plan view's land tools and settings keep between commands.
#pragma once

#include "platform/mfc/CArray.h"

struct PlanViewLandToolsState {
  // The terrain objects Course Info's point-count indicator highlights; not owned.
  CObArray pointCountObjects;
};

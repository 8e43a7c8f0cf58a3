// The main view's command table: which pane, manager, dialog or document operation each
// menu, tool-bar and key command reaches, and when its item is enabled and ticked.
#pragma once

#include "platform/win32/WinTypes.h"

class CLayvaneView;

namespace viewcmd {

// An item's state as its update handler sets it.
struct State {
  bool known = false;       // a command of the view
  bool setsEnable = true;   // the handler sets the enable state (some leave it as it is)
  bool enabled = false;
  bool setsCheck = false;   // the handler sets the tick
  bool checked = false;
};

// Runs the command; false when the id is not one of the view's, so that it goes on to the
// document.
bool Execute(CLayvaneView& view, UINT id);
State Query(CLayvaneView& view, UINT id);

// Commands wired to the view whose work belongs to parts of the editor not built yet: they
// stay disabled and do nothing.
bool IsPending(UINT id);

}  // namespace viewcmd

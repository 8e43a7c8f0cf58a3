// The one point through which every message box goes. The UI installs a handler that shows
// the box; tests queue answers and read back what was asked; with neither, the text goes to
// standard error and the box's default button is the answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u

#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_USERICON 0x00000080u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK

#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u

#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_HELP 0x00004000u
#define MB_NOFOCUS 0x00008000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000u
#define MB_TOPMOST 0x00040000u
#define MB_RIGHT 0x00080000u
#define MB_RTLREADING 0x00100000u

#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u
#define MB_MODEMASK 0x00003000u
#define MB_MISCMASK 0x0000C000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  UINT type = MB_OK;
  UINT helpId = 0;
  HWND owner = nullptr;  // null: owned by the desktop
  // Shown by the program on its own (a start-up warning), not in answer to the user's last
  // step: queued answers are kept for the boxes the steps bring up.
  bool notice = false;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows (or answers) a box and returns the pressed button's id. Every entry point below
// ends here. Safe to call from any thread; a handler may itself show boxes.
int ShowMessageBox(const MessageBoxRequest& request);

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// Loads the prompt along the resource search chain (empty when missing); a help id of
// (UINT)-1 means the prompt's id.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
// A framework box of the prompt that the program raises on its own (see notice above).
int AfxMessageNotice(UINT promptId, UINT type = MB_OK);

// Installs the handler that shows boxes; returns the one it replaces. An empty handler
// removes it.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Caption of framework boxes (AfxMessageBox): the application's name.
void SetMessageBoxDefaultCaption(const std::string& caption);
std::string MessageBoxDefaultCaption();

// The buttons a box of this type shows, in order, and the one its default-button bits pick.
std::vector<int> MessageBoxButtons(UINT type);
int MessageBoxDefaultAnswer(UINT type);

// Test support: queued answers are used first, one per box, before any handler; every box
// is recorded whether answered by script, handler or default.
void ScriptMessageBoxAnswers(const std::vector<int>& answers);
void ClearScriptedMessageBoxAnswers();
size_t PendingScriptedMessageBoxAnswers();
std::vector<MessageBoxRequest> RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

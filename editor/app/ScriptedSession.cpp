/*
 * Drives the editor from a text file of steps, for unattended runs, and reports on standard
 * output. The steps wait in one queue with two consumers: idle passes take one at a time, while a
 * modal dialog, which holds up the idle pass that opened it, takes the steps addressed to it from
 * inside its hook. Answers for message boxes and file dialogs are queued ahead of the step that
 * raises them. Anything the script leaves unanswered gets a default, is counted and turns the exit
 * code into 3. A watchdog thread ends the process if the run takes too long.
 */
#include "editor/app/ScriptedSession.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/HoleInfoTool.h"
#include "editor/catalog/LibrarianDlg.h"
#include "editor/dialogs/HoleInfoDlg.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/LayvaneView.h"
#include "editor/wizard/NewCourseWizardDlg.h"
#include "model/services/ObjectServices.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/DragDrop.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Windows.h"

namespace {

constexpr int kTimeoutSeconds = 60;

// Flushed line by line, because the watchdog ends the process with _exit, which drops whatever
// stdio still holds.
void Say(const std::string& line) {
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
}

std::string Lower(std::string text) {
  // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  // Carriage returns count as blanks, so scripts with Windows line ends work too.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// "first rest..." split at the first blank.
std::pair<std::string, std::string> Split(const std::string& text) {
  // "dialog  128 click 1" gives "dialog" and "128 click 1". The rest is trimmed at both ends but
  // keeps its inner blanks, so callers can split it again, word by word.
  const std::string trimmed = Trim(text);
  const size_t blank = trimmed.find_first_of(" \t");
  if (blank == std::string::npos) return {trimmed, std::string()};
  return {trimmed.substr(0, blank), Trim(trimmed.substr(blank))};
}

int AnswerOf(const std::string& word) {
  const std::string w = Lower(word);
  if (w == "yes") return IDYES;
  if (w == "no") return IDNO;
  if (w == "ok") return IDOK;
  if (w == "cancel") return IDCANCEL;
  if (w == "retry") return IDRETRY;
  // Any other word is read as a button number, so "6" gives 6; text that is not a number gives 0.
  return std::atoi(w.c_str());
}

// A key and its modifiers from "ctrl+alt+e"; false when the key is not known.
bool ParseKeys(const std::string& text, UINT* key, UINT* modifiers, std::string* typed) {
  *key = 0;
  *modifiers = 0;
  // The three results are built up part by part. "ctrl+e" sets MK_CONTROL, then the key 'E' with
  // "e" as typed text, which is cleared again because of Ctrl; "f5" gives VK_F1 + 4. When several
  // keys are named, the last one counts.
  typed->clear();
  std::stringstream parts(Lower(text));
  std::string part;
  while (std::getline(parts, part, '+')) {
    if (part == "ctrl" || part == "control") {
      *modifiers |= MK_CONTROL;
    } else if (part == "shift") {
      *modifiers |= MK_SHIFT;
    } else if (part == "alt") {
      *modifiers |= SIMULATED_ALT;
    } else if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0]))) {
      *key = static_cast<UINT>(std::toupper(static_cast<unsigned char>(part[0])));
      *typed = part;
    } else if (part == "escape" || part == "esc") {
      *key = VK_ESCAPE;
    } else if (part == "return" || part == "enter") {
      *key = VK_RETURN;
    } else if (part == "delete") {
      *key = VK_DELETE;
    } else if (part == "insert") {
      *key = VK_INSERT;
    } else if (part == "space") {
      *key = VK_SPACE;
      *typed = " ";
    } else if (part.size() >= 2 && part[0] == 'f' && std::isdigit(static_cast<unsigned char>(part[1]))) {
      *key = VK_F1 + static_cast<UINT>(std::atoi(part.c_str() + 1) - 1);
    } else {
      // One unknown part rejects the whole combination, and the caller then sends no key.
      return false;
    }
  }
  // A key with Ctrl or Alt types nothing.
  if (*modifiers & (MK_CONTROL | SIMULATED_ALT)) typed->clear();
  // Modifiers alone, such as "ctrl+shift", leave the key at 0 and are refused.
  return *key != 0;
}

HWND KeyTarget() {
  auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (frame == nullptr) return nullptr;
  // The active view gets the input when it has a window; the frame stands in for it otherwise.
  if (CView* view = frame->GetActiveView(); view != nullptr && view->m_hWnd) return view->m_hWnd;
  return frame->m_hWnd;
}

CLayvaneView* MainView() {
  auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  return frame ? dynamic_cast<CLayvaneView*>(frame->GetActiveView()) : nullptr;
}

int CountObjects(CTerrain* terrain) {
  if (terrain == nullptr) return 0;
  int n = terrain->GetObjects().GetSize();
  // Terrains form a tree, so the count adds the objects of each child and its own children to
  // those held here.
  for (int k = 0; k < terrain->GetChildCount(); ++k) n += CountObjects(terrain->GetChild(k));
  return n;
}

// A left click on the first item of the kind in the open Librarian's page, scrolled into view.
bool ClickLibrarianItem(int kind) {
  CLayvaneView* view = MainView();
  CLibrarianDlg* librarian = view ? view->GetLibrarian() : nullptr;
  CLibraryWnd* window = librarian ? librarian->GetLibraryWnd() : nullptr;
  CLibraryPage* page = window ? window->CurrentPage() : nullptr;
  // Short-circuiting matters: a non-null page implies that the librarian was found, so it can be
  // asked whether it is visible.
  if (page == nullptr || !librarian->IsWindowVisible()) return false;
  for (int i = 0; i < page->GetItemCount(); ++i) {
    CLibraryItem* item = page->GetItem(i);
    if (item->GetKind() != kind) continue;
    window->Scroll(SB_THUMBPOSITION, item->m_y);
    // The scroll position is read back after scrolling, since the window may not have reached the
    // requested one. An item at y 500 with height 40, seen from position 450, is clicked at 500 -
    // 450 + 20 = 70.
    SimulateClick(window->m_hWnd, item->m_x + item->GetWidth() / 2,
                  item->m_y - window->GetScrollPosition() + item->GetHeight() / 2);
    return true;
  }
  return false;
}

// The plan view of the main window's view; null before there is one.
CCourseViewCamera* PlanView() {
  CLayvaneView* view = MainView();
  CEditorCameraManager* manager = view ? view->GetCameraManager() : nullptr;
  return manager ? manager->GetCourseViewCamera() : nullptr;
}

// The open modeless dialog of that template that a script can reach; null when none is open.
CDialog* ModelessDialog(UINT id) {
  CCourseViewCamera* plan = PlanView();
  if (id == CHoleInfoDlg::IDD && plan && plan->GetHoleTool()) return plan->GetHoleTool()->GetDialog();
  CLayvaneView* view = MainView();
  CNewCourseWizardDlg* wizard = view ? view->GetWizardWindow() : nullptr;
  if (id == CNewCourseWizardDlg::IDD && wizard && wizard->m_hWnd && wizard->IsWindowVisible()) {
    // Its buttons as the idle pass before a user's click would have left them.
    wizard->UpdateButtons();
    return wizard;
  }
  return nullptr;
}

// One step on a dialog's controls: text, check, click, screenshot or cancel.
void RunDialogAction(CDialog* dialog, const std::string& action, const std::string& args, int line) {
  if (action == "text") {
    // The first word is the control's number and all that follows is its text: "1001 My Course"
    // puts "My Course" into control 1001.
    const auto [control, text] = Split(args);
    ::SetDlgItemText(dialog->m_hWnd, std::atoi(control.c_str()), text.c_str());
  } else if (action == "check") {
    // The value is read as a number: 1 checks the box and 0 clears it, and so does a word such as
    // "yes", which reads as 0.
    const auto [control, value] = Split(args);
    ::CheckDlgButton(dialog->m_hWnd, std::atoi(control.c_str()), std::atoi(value.c_str()) ? BST_CHECKED : BST_UNCHECKED);
  } else if (action == "click") {
    ::SendMessage(::GetDlgItem(dialog->m_hWnd, std::atoi(args.c_str())), BM_CLICK, 0, 0);
  } else if (action == "screenshot") {
    // Pumping messages first lets pending paints reach the window before its image is taken.
    PumpMessagesFor(50);
    if (!SaveWindowImage(dialog->m_hWnd, args)) Say("script: line " + std::to_string(line) + ": no screenshot");
  } else if (action == "cancel") {
    dialog->SendMessage(WM_CLOSE);
  } else if (action == "wait") {
    PumpMessagesFor(std::atoi(args.c_str()));
  } else {
    // A mistyped action is reported and passed over; it does not count as unanswered, so it leaves
    // the exit code as it was.
    Say("script: line " + std::to_string(line) + ": unknown dialog step");
  }
}

// "holes: <n> tees=<set>:<x>,<z>... shots=<count> pins=<count>" for each hole with a position.
void ReportHoles() {
  CLayvaneDoc* doc = GetActiveCourseDocument();
  if (doc == nullptr) return Say("holes: no course");
  const CCoursePositionInfo& info = doc->m_positionInfo;
  for (short h = 0; h < CCoursePositionInfo::kHoleCount; ++h) {
    std::ostringstream line;
    bool any = false;
    line << "holes: " << h + 1 << " tees=";
    for (int s = 0; s < CCoursePositionInfo::kTeeSetCount; ++s) {
      const D3DVECTOR& tee = info.m_tees[s][h];
      // Tees without a position are left out, so the set number is printed with each one to keep
      // the list readable.
      if (!CCoursePositionInfo::IsTeeSet(tee)) continue;
      any = true;
      line << s << ":" << static_cast<int>(tee.x) << "," << static_cast<int>(tee.z) << ";";
    }
    line << " shots=" << info.m_shotPaths[h].GetCount() << " pins=" << info.m_pins[h].GetCount();
    // Holes with no tee, shot or pin print nothing. A hole with index 2 and one tee of set 0 at x
    // 120.7, z 340.2 prints "holes: 3 tees=0:120,340;" before its counts; coordinates lose their
    // fraction.
    if (any || !info.m_shotPaths[h].IsEmpty() || !info.m_pins[h].IsEmpty()) Say(line.str());
  }
}

// A left click on the item of the wizard's catalog, its page shown and the item scrolled into
// view.
bool ClickWizardItem(int page, int index) {
  CLayvaneView* view = MainView();
  CNewCourseWizardDlg* window = view ? view->GetWizardWindow() : nullptr;
  CPowerCatalog* catalog = window ? window->GetPowerCatalog() : nullptr;
  CPowerCatalogItem* item = catalog ? catalog->GetItem(page, index) : nullptr;
  if (item == nullptr || !window->IsWindowVisible()) return false;
  // The item's page has to be showing before the catalog is scrolled and clicked, or the click
  // would land on another page's item.
  window->SelectTab(page);
  catalog->Scroll(SB_THUMBPOSITION, item->m_y);
  SimulateClick(catalog->m_hWnd, item->m_x + item->GetWidth() / 2,
                item->m_y - catalog->GetScrollPosition() + item->GetHeight() / 2);
  return true;
}


CScriptedSession* g_session = nullptr;
// How many recorded boxes have been printed so far. ReportBoxes starts from this index, so a box
// is printed once however often it is called.
size_t g_shownBoxes = 0;

// Prints the message boxes shown since the last call.
void ReportBoxes() {
  const std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
  for (size_t i = g_shownBoxes; i < boxes.size(); ++i) {
    // Works on a copy in which line breaks become blanks, keeping each box on one output line.
    std::string text = boxes[i].text;
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    Say("box: " + text);
  }
  g_shownBoxes = boxes.size();
}

}  // namespace

// Plays the user's part in a modal dialog, called from the hook that Install sets. It works on the
// session's own queue, so a step used here is gone when the idle passes resume. A step may itself
// open another modal dialog, in which case this runs again, nested, on the same queue.
struct ScriptedSessionAccess {
  static void OnDialog(CScriptedSession& session, CDialog* dialog) {
    // Boxes shown before this dialog are printed first, so that the output keeps the order of
    // events.
    ReportBoxes();
    Say("dialog: " + std::to_string(dialog->m_nIDTemplate));
    // The value -1 means that the dialog has not been ended; both the loop and the check after it
    // rely on this.
    dialog->m_nModalResult = -1;
    const std::string id = std::to_string(dialog->m_nIDTemplate);
    while (!session.m_steps.empty() && dialog->m_nModalResult == -1) {
      const CScriptedSession::Step& front = session.m_steps.front();
      const bool mine = front.verb == "dialog" && Split(front.rest).first == id;
      // Besides its own steps a dialog lets through "box" and "file", since they prepare answers
      // for what its next step may raise. Any other step, including one for a different dialog,
      // belongs to a later moment and ends the loop.
      if (!mine && front.verb != "box" && front.verb != "file") break;
      // Copied before the pop, which destroys the element that front refers to.
      const CScriptedSession::Step step = front;
      session.m_steps.pop_front();
      if (!mine) {
        session.Run(step);
        continue;
      }
      // The step's rest is "<id> <action> <args>": the inner split drops the id, and the outer one
      // parts the action from its arguments.
      const auto [action, args] = Split(Split(step.rest).second);
      RunDialogAction(dialog, action, args, step.line);
      ReportBoxes();
    }
    if (dialog->m_nModalResult == -1) {
      // Left open by the script: closed as a user who gives up would.
      ++session.m_nUnanswered;
      Say("unanswered dialog: " + id);
      dialog->EndDialog(IDCANCEL);
    }
  }
};

CScriptedSession* CScriptedSession::FromEnvironment() {
  const char* path = std::getenv("LAYVANE_SCRIPT");
  // Unset and empty both mean an ordinary run without a script.
  if (path == nullptr || *path == '\0') return nullptr;
  // A static object lasts until the process ends, so the application and the installed hooks can
  // hold plain pointers to it.
  static CScriptedSession session;
  if (!session.Load(path)) {
    std::fprintf(stderr, "layvane: cannot read the script %s\n", path);
    // An unreadable script ends the program at once with code 2, before any window is made, rather
    // than leaving an editor open that nobody drives.
    std::exit(2);
  }
  return &session;
}

bool CScriptedSession::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so the numbers in messages match the script file.
    ++number;
    // A # starts a comment only when nothing but blanks stands before it; further along it is part
    // of the step, as in a file name.
    if (const size_t hash = line.find('#'); hash != std::string::npos && Trim(line.substr(0, hash)).empty()) continue;
    const auto [verb, rest] = Split(line);
    if (verb.empty()) continue;
    // Only the verb is lowered. The rest keeps its case, which matters for paths and for text to
    // be entered.
    m_steps.push_back(Step{number, Lower(verb), rest});
  }
  return true;
}

void CScriptedSession::Install() {
  g_session = this;
  SetModalDialogHook([this](CDialog* dialog) { ScriptedSessionAccess::OnDialog(*this, dialog); });
  // A box that reaches this handler gets its default answer, so the run goes on instead of waiting
  // for a user. Except for notices, it is counted, and the exit code shows it.
  SetMessageBoxHandler([this](const MessageBoxRequest& request) {
    // What the machine says on its own (no sound device) is not the script's to answer.
    if (request.notice) return MessageBoxDefaultAnswer(request.type);
    ++m_nUnanswered;
    Say("unanswered box: " + request.text);
    return MessageBoxDefaultAnswer(request.type);
  });
  // LAYVANE_SCRIPT_TIMEOUT replaces the default when it reads as a positive number; zero, a
  // negative value or plain text keeps 60 seconds.
  int timeout = kTimeoutSeconds;
  if (const char* text = std::getenv("LAYVANE_SCRIPT_TIMEOUT"); text != nullptr && std::atoi(text) > 0)
    timeout = std::atoi(text);
  // A separate thread, because the main one may be stuck in a dialog or a loop. It uses write and
  // _exit, which need no stdio lock and run no destructors, and ends the process with code 4. When
  // the program finishes in time, the detached thread ends with it.
  std::thread([timeout] {
    std::this_thread::sleep_for(std::chrono::seconds(timeout));
    static const char kText[] = "layvane: the script did not end in time\n";
    ssize_t ignored = ::write(2, kText, sizeof kText - 1);
    (void)ignored;
    ::_exit(4);
  }).detach();
}

bool CScriptedSession::RunNextStep() {
  if (m_steps.empty()) return false;
  // Copied and taken off the queue before it runs: the step may open a modal dialog, which then
  // has to find its own steps at the front.
  const Step step = m_steps.front();
  m_steps.pop_front();
  Run(step);
  ReportBoxes();
  return !m_steps.empty();
}

void CScriptedSession::Run(const Step& step) {
  // Reports a step that could not be done and returns. The script goes on with the next step.
  auto fail = [&step](const char* why) { Say("script: line " + std::to_string(step.line) + ": " + why); };
  if (step.verb == "key") {
    UINT key = 0, modifiers = 0;
    std::string typed;
    if (!ParseKeys(step.rest, &key, &modifiers, &typed)) return fail("unknown key");
    if (HWND target = KeyTarget()) SimulateKey(target, key, modifiers, typed.empty() ? nullptr : typed.c_str());
  } else if (step.verb == "command") {
    // Sent, not posted, so the call returns after the command is handled. If the command opens a
    // modal dialog, the steps that follow are used up inside this call.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, static_cast<WPARAM>(std::atoi(step.rest.c_str())), 0);
  } else if (step.verb == "box") {
    // Has to come before the step that raises the box, since the answer must be waiting when the
    // box appears.
    ScriptMessageBoxAnswers({AnswerOf(step.rest)});
  } else if (step.verb == "file") {
    ScriptFileDialogAnswers({step.rest});
  } else if (step.verb == "wait") {
    PumpMessagesFor(std::atoi(step.rest.c_str()));
  } else if (step.verb == "report") {
    CLayvaneDoc* doc = GetActiveCourseDocument();
    if (doc == nullptr) return Say("report: no course");
    std::ostringstream line;
    line << "report: path=" << static_cast<LPCSTR>(doc->GetPathName()) << " modified=" << (doc->IsModified() ? 1 : 0)
         << " width=" << doc->GetCourseWidth() << " length=" << doc->GetCourseLength()
         << " points=" << (doc->m_pTerrain ? doc->m_pTerrain->GetTotalPointCount() : 0)
         << " libraries=" << doc->GetLibraryCount() << " objects=" << CountObjects(doc->m_pTerrain)
         << " device=" << (g_pObjectEditor != nullptr && g_pObjectEditor->GetCourseViewDevice() != nullptr ? 1 : 0)
         << " name=" << static_cast<LPCSTR>(doc->m_strName);
    Say(line.str());
  } else if (step.verb == "drop") {
    const auto [x, y] = Split(step.rest);
    CLayvaneView* view = MainView();
    if (view == nullptr) return fail("no view");
    CRect client;
    view->GetClientRect(&client);
    // "centre" uses the view's size at this moment: 800 by 600 gives 400, 300. Other values are
    // taken as client coordinates in pixels.
    if (x == "centre") ScriptNextDrop(view->m_hWnd, client.Width() / 2, client.Height() / 2);
    else ScriptNextDrop(view->m_hWnd, std::atoi(x.c_str()), std::atoi(y.c_str()));
  } else if (step.verb == "librarian") {
    const auto [what, kind] = Split(step.rest);
    if (what != "click" || !ClickLibrarianItem(std::atoi(kind.c_str()))) return fail("no such librarian item");
    PumpWaitingMessages();
  } else if (step.verb == "screenshot") {
    PumpMessagesFor(50);
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || !SaveWindowImage(main->m_hWnd, step.rest)) return fail("no screenshot");
  } else if (step.verb == "quit") {
    if (CWnd* main = AfxGetMainWnd()) SimulateCloseRequest(main->m_hWnd);
  } else if (step.verb == "click") {
    // A left click in the plan view at a ground point (inches), as the mouse gives it.
    std::istringstream at(step.rest);
    float x = 0.0f, z = 0.0f;
    CCourseViewCamera* plan = PlanView();
    CLayvaneDoc* doc = GetActiveCourseDocument();
    if (!(at >> x >> z) || plan == nullptr || doc == nullptr) return fail("no plan view to click");
    // The ground height is looked up so that the point lies on the terrain and not at height zero,
    // which could project to another place on the screen. CameraToDisplay then adjusts the point
    // in place for the mouse input.
    CPoint p = plan->GroundToScreen(D3DVECTOR(x, doc->GetGroundHeight(x, z), z));
    plan->CameraToDisplay(p);
    SimulateMouse(KeyTarget(), kMousePress, MK_LBUTTON, p.x, p.y);
    // The press is handled in full before the release is sent, as with a real mouse.
    PumpWaitingMessages();
    SimulateMouse(KeyTarget(), kMouseRelease, MK_LBUTTON, p.x, p.y);
    PumpWaitingMessages();
  } else if (step.verb == "holes") {
    ReportHoles();
  } else if (step.verb == "wizard") {
    // A click on an item of the wizard's catalog, on its page, which starts its drag.
    std::istringstream args(step.rest);
    std::string what;
    // Both stay at -1 when the step ends before naming them.
    int page = -1, index = -1;
    args >> what >> page >> index;
    if (what != "click" || !ClickWizardItem(page, index)) return fail("no such catalog item");
    PumpWaitingMessages();
  } else if (step.verb == "dialog") {
    // Modal dialogs take their steps in ScriptedSessionAccess::OnDialog, so a step arriving here
    // is meant for a modeless one, or its modal dialog is not open.
    const auto [id, rest] = Split(step.rest);
    if (CDialog* modeless = ModelessDialog(static_cast<UINT>(std::atoi(id.c_str())))) {
      const auto [action, args] = Split(rest);
      RunDialogAction(modeless, action, args, step.line);
      PumpWaitingMessages();
      return;
    }
    fail("no dialog is showing");
    // Counted like an unanswered dialog: the script expected one that did not appear, so the run
    // must not end as a success.
    ++m_nUnanswered;
  } else {
    fail("unknown step");
  }
}

int CScriptedSession::ExitCode(int programCode) const {
  // Prints boxes that came up after the last step, such as during closing.
  ReportBoxes();
  return m_nUnanswered > 0 ? 3 : programCode;
}

/*
 * Funnels message boxes and notices into ShowMessageBox, which records each request and then
 * obtains an answer. A scripted answer comes first, then the installed handler, and with neither
 * the text goes to stderr and the default button is returned. The handler, scripted answers,
 * records and default caption live in one shared state guarded by a mutex. That mutex is not held
 * while the handler runs, so a handler can open further boxes.
 */
#include "platform/win32/MessageBox.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/win32/Resources.h"

namespace {

// Records beyond this are dropped oldest first, so a long session does not grow without end.
constexpr size_t kMaxRecorded = 4096;

// The mutex guards every other field. It is not recursive, so code holding it must not call
// another function here that locks.
struct MessageBoxState {
  std::mutex mutex;
  MessageBoxHandler handler;
  std::deque<int> scripted;
  std::deque<MessageBoxRequest> recorded;
  std::string defaultCaption;
  bool defaultCaptionSet = false;
};

// Allocated once and never deleted, so boxes raised by destructors of static objects at exit still
// find a live state.
MessageBoxState& State() {
  static MessageBoxState* state = new MessageBoxState;
  return *state;
}

// The part of the module path after the last slash, or the whole path if it has none:
// "/opt/bin/tool" gives "tool".
std::string ProgramName() {
  std::string path = GetModulePathForHandle(nullptr);
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The order matters: MessageBoxDefaultAnswer uses the default-button number as an index into this
// list. The list is never empty, which its fallback relies on.
std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
      return {IDOK};
  }
}

int MessageBoxDefaultAnswer(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  // The default-button bits become a zero-based index: MB_DEFBUTTON2 is 0x100, giving 1, which is
  // IDNO for MB_YESNO.
  size_t index = (type & MB_DEFMASK) >> 8;
  // A default beyond the box's buttons falls back to the first, as the system's box does.
  return index < buttons.size() ? buttons[index] : buttons.front();
}

int ShowMessageBox(const MessageBoxRequest& request) {
  MessageBoxState& s = State();
  MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Recorded before an answer is sought, so scripted and handled boxes are both in the record,
    // and nested boxes follow the one that opened them.
    s.recorded.push_back(request);
    if (s.recorded.size() > kMaxRecorded) {
      s.recorded.pop_front();
    }
    // Notices leave the scripted answers alone, so an extra notice does not shift the answers
    // meant for later questions.
    if (!request.notice && !s.scripted.empty()) {
      int answer = s.scripted.front();
      s.scripted.pop_front();
      return answer;
    }
    // Copied under the lock, so replacing the handler meanwhile does not affect this call.
    handler = s.handler;
  }
  // Called unlocked: the handler runs a modal loop and may show further boxes.
  if (handler) {
    return handler(request);
  }
  // With no handler nothing waits for the user; the caller immediately gets the default answer.
  std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  std::fflush(stderr);
  return MessageBoxDefaultAnswer(request.type);
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxRequest request;
  request.text = text != nullptr ? text : "";
  // The system's box titles itself "Error" when given no caption at all.
  request.caption = caption != nullptr ? caption : "Error";
  request.type = type;
  request.owner = owner;
  return ShowMessageBox(request);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
  MessageBoxRequest request;
  request.text = text != nullptr ? text : "";
  request.caption = MessageBoxDefaultCaption();
  request.type = type;
  request.helpId = helpId;
  return ShowMessageBox(request);
}

// The lookup result is not checked, so the box appears even if no string was found. A helpId of -1
// stands for the prompt's own id.
int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  std::string text;
  FindStringInResourceChain(promptId, &text);
  if (helpId == static_cast<UINT>(-1)) {
    helpId = promptId;
  }
  return AfxMessageBox(text.c_str(), type, helpId);
}

// Takes the same path as a box, so it is recorded and reaches the handler, but is marked as a
// notice.
int AfxMessageNotice(UINT promptId, UINT type) {
  MessageBoxRequest request;
  FindStringInResourceChain(promptId, &request.text);
  request.caption = MessageBoxDefaultCaption();
  request.type = type;
  request.helpId = promptId;
  request.notice = true;
  return ShowMessageBox(request);
}

// Swaps and returns the previous handler, so a caller can put it back later. An empty handler
// restores the stderr fallback.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::swap(s.handler, handler);
  return handler;
}

void SetMessageBoxDefaultCaption(const std::string& caption) {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.defaultCaption = caption;
  // A separate flag lets an empty caption count as set instead of falling back to the program
  // name.
  s.defaultCaptionSet = true;
}

std::string MessageBoxDefaultCaption() {
  MessageBoxState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.defaultCaptionSet) {
      return s.defaultCaption;
    }
  }
  return ProgramName();
}

// Adds behind answers still pending; they are consumed oldest first.
void ScriptMessageBoxAnswers(const std::vector<int>& answers) {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.scripted.insert(s.scripted.end(), answers.begin(), answers.end());
}

void ClearScriptedMessageBoxAnswers() {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.scripted.clear();
}

size_t PendingScriptedMessageBoxAnswers() {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.scripted.size();
}

// Returns a copy, oldest first, that later boxes do not alter.
std::vector<MessageBoxRequest> RecordedMessageBoxes() {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return std::vector<MessageBoxRequest>(s.recorded.begin(), s.recorded.end());
}

// Clears the records alone; pending scripted answers stay queued.
void ClearRecordedMessageBoxes() {
  MessageBoxState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.recorded.clear();
}

/*
 * Runs the open and save dialogs as a loop that ends only with an acceptable path or a cancel.
 * DoModal records each request, takes the next scripted answer or, if none is queued, asks the
 * window backend, then adds the default extension and checks whether the file exists. The queue of
 * answers and the list of requests are shared by all dialogs in the process. The accepted path is
 * stored in m_result, and the path getters only cut pieces out of it, so they are meaningful after
 * DoModal has returned IDOK.
 */
#include "platform/mfc/CFileDialog.h"

#include <deque>
#include <sys/stat.h>

#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Path.h"
#include "platform/win32/internal/WindowBackend.h"

IMPLEMENT_DYNAMIC(CFileDialog, CWnd)

namespace {

std::deque<std::string>& Answers() {
  static std::deque<std::string> answers;
  return answers;
}
std::vector<FileDialogRequest>& Recorded() {
  static std::vector<FileDialogRequest> recorded;
  return recorded;
}

// Any stat failure counts as absent, and a directory counts as existing.
bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(ResolveWindowsPath(path.c_str()).c_str(), &info) == 0;
}

std::string Extension(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder: "C:\v1.2\data" has no extension, while
  // "a.tar.gz" gives "gz".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return path.substr(dot + 1);
}

}  // namespace

void ScriptFileDialogAnswers(const std::vector<std::string>& paths) {
  // Answers are added behind those still waiting, so several calls build one sequence.
  for (const std::string& path : paths) Answers().push_back(path);
}

std::vector<FileDialogRequest> RecordedFileDialogs() {
  return Recorded();
}

void ClearRecordedFileDialogs() {
  Recorded().clear();
  // Unused answers go too; otherwise they would reach the next dialog shown.
  Answers().clear();
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_pParentWnd(pParentWnd) {
  // The texts are copied into members because m_ofn holds bare pointers to them. Those pointers
  // hold only while the members stay unchanged.
  m_defExt = lpszDefExt ? lpszDefExt : "";
  m_fileName = lpszFileName ? lpszFileName : "";
  m_filter = lpszFilter ? lpszFilter : "";
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.Flags = dwFlags;
  m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
  m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
  m_ofn.lpstrFile = m_fileBuffer;
  m_ofn.nMaxFile = sizeof(m_fileBuffer);
}

// Splits at the bars and reads the pieces in pairs of description and patterns. "Maps
// (*.map)|*.map;*.dat||" becomes "Maps (*.map *.MAP *.dat *.DAT)": the old bracket is cut off and
// rebuilt from the real patterns.
std::vector<std::string> CFileDialog::NameFilters(LPCSTR filter) {
  std::vector<std::string> out;
  if (!filter) return out;
  std::vector<std::string> parts;
  std::string current;
  for (const char* p = filter; *p; ++p) {
    if (*p == '|') {
      parts.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  // Keeps the last piece when the text does not end with a bar.
  if (!current.empty()) parts.push_back(current);
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // An empty description ends the list, and a last piece without a partner is never reached.
    if (parts[i].empty()) break;
    std::string patterns;
    std::string pattern;
    // Files match regardless of case, as on Windows: each pattern also in upper case.
    auto add = [&](const std::string& p) {
      if (p.empty()) return;
      std::string upper = p;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      patterns += (patterns.empty() ? "" : " ") + p;
      // Patterns without letters, such as "*.*", are the same in upper case and are not listed
      // twice.
      if (upper != p) patterns += " " + upper;
    };
    for (char c : parts[i + 1]) {
      if (c == ';') {
        add(pattern);
        pattern.clear();
      } else if (c != ' ') {
        pattern += c;
      }
    }
    add(pattern);
    std::string description = parts[i];
    if (description.find('(') == std::string::npos) description += " (" + patterns + ")";
    else description = description.substr(0, description.find('(')) + "(" + patterns + ")";
    out.push_back(description);
  }
  return out;
}

INT_PTR CFileDialog::DoModal() {
  std::vector<std::string> filters = NameFilters(m_ofn.lpstrFilter);
  // Turns the 1-based index into a 0-based one: 2 becomes 1, and 0 also selects the first filter.
  int filterIndex = m_ofn.nFilterIndex > 0 ? static_cast<int>(m_ofn.nFilterIndex) - 1 : 0;
  // The buffer starts empty, so the constructor's name stands unless the caller has filled the
  // buffer. After an accepted dialog it holds the last choice, which becomes the proposal next
  // time.
  if (m_ofn.lpstrFile && m_ofn.lpstrFile[0]) m_fileName = m_ofn.lpstrFile;
  for (;;) {
    std::string chosen;
    // Inside the loop on purpose: a choice that is refused and asked again is recorded once per
    // attempt.
    Recorded().push_back(FileDialogRequest{m_bOpenFileDialog != FALSE, m_fileName, m_defExt, filters, filterIndex});
    if (!Answers().empty()) {
      chosen = Answers().front();
      Answers().pop_front();
    } else {
      FileDialogSpec spec;
      spec.open = m_bOpenFileDialog != FALSE;
      spec.filters = filters;
      spec.filterIndex = filterIndex;
      spec.defaultExtension = m_defExt;
      if (m_ofn.lpstrInitialDir) spec.initialFolder = PosixPathFromWindows(m_ofn.lpstrInitialDir);
      if (m_ofn.lpstrTitle) spec.title = m_ofn.lpstrTitle;
      if (!m_fileName.empty()) spec.fileName = PosixPathFromWindows(m_fileName.c_str());
      int selected = -1;
      chosen = GetWindowBackend().RunFileDialog(spec, &selected);
      // Back to 1-based; a negative value leaves the caller's index as it was.
      if (selected >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(selected + 1);
    }
    // m_result is not touched on cancel, so the getters still give the path of an earlier accepted
    // dialog.
    if (chosen.empty()) return IDCANCEL;
    // Done before the existence checks so that they test the final name: "report" with default
    // "txt" is checked as "report.txt".
    if (!m_defExt.empty() && Extension(chosen).empty()) chosen += "." + m_defExt;
    if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && Exists(chosen)) {
      std::string prompt = chosen + " already exists.\nDo you want to replace it?";
      // Anything but Yes starts another round, which uses up the next scripted answer if there is
      // one.
      if (AfxMessageBox(prompt.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) continue;
    }
    if (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(chosen)) {
      std::string prompt = chosen + "\nFile not found.\nPlease verify the correct file name was given.";
      AfxMessageBox(prompt.c_str(), MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    m_result = chosen;
    // The buffer may hold a shortened path, while m_result keeps all of it.
    std::snprintf(m_fileBuffer, sizeof(m_fileBuffer), "%s", chosen.c_str());
    return IDOK;
  }
}

CString CFileDialog::GetPathName() const {
  return CString(m_result.c_str());
}

CString CFileDialog::GetFileName() const {
  size_t slash = m_result.find_last_of("\\/");
  return CString((slash == std::string::npos ? m_result : m_result.substr(slash + 1)).c_str());
}

CString CFileDialog::GetFileExt() const {
  return CString(Extension(m_result).c_str());
}

CString CFileDialog::GetFileTitle() const {
  std::string name = std::string(GetFileName());
  // A leading dot counts here: ".profile" gives an empty title, "a.tar.gz" gives "a.tar".
  size_t dot = name.find_last_of('.');
  return CString((dot == std::string::npos ? name : name.substr(0, dot)).c_str());
}

CString CFileDialog::GetFolderPath() const {
  // The separator itself is dropped: "C:\maps\a.map" gives "C:\maps". A bare file name gives an
  // empty folder.
  size_t slash = m_result.find_last_of("\\/");
  return CString(slash == std::string::npos ? "" : m_result.substr(0, slash).c_str());
}

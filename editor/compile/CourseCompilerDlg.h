#pragma once
// The Course Compiler dialog: four settings, the Compile button that hands the open course to
// the course compiler, writes the compiled course beside the course file and registers it for
// the game, a progress bar, and the warnings the compile collected, shown on request.

#include <string>
#include <vector>

#include "model/holes/CCoursePositionInfo.h"
#include "platform/dx/D3DTypes.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Controls.h"
#include "turfdex/galleries/Gallery.h"

class CCompileTarget;
class CLayvaneDoc;

class CCourseCompilerDlg : public CDialog {
 public:
  enum : UINT { IDD = 165 };
  enum : UINT {
    kWarningsList = 1165,
    kWarningsButton = 1163,
    kProgressBar = 1073,
    kIncludeStructuresCheck = 1080,
    kIncludeTreesCheck = 1079,
    kTreeLightingCheck = 1264,
    kReflectionsCheck = 1263,
  };
  // How far the dialog shrinks to hide its warnings area, and grows to show it.
  static constexpr int kWarningsAreaHeight = 154;
  // What the hole step answers besides the last playable hole.
  enum : int { kHolesRefused = -1, kHolesNotAccepted = -2 };

  explicit CCourseCompilerDlg(CWnd* pParent = nullptr);
  ~CCourseCompilerDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The compile run behind the Compile button.
  void Compile();
  // Lights the written file when either lighting setting is on; false (the user told) when it
  // could not be lit.
  bool DoLighting(const char* pszPath);
  // Records the course for the game under the machine-wide courses key; false (the user
  // told) when the registry could not take it.
  bool RegisterCourse(const char* pszPath);
  // Hands the holes and practice areas over: the last playable hole (18 when all are
  // complete), kHolesRefused when the course cannot be compiled as it is (the user told), or
  // kHolesNotAccepted when the compiler refused what it was given (the user told).
  int AddHoles(CCompileTarget& target);
  // The spectator galleries of one hole; false when the compiler refused them.
  bool AddGalleries(CCompileTarget& target, int nHole);

  // Whether segment PQ of the ground plane crosses one of the out-of-bounds lines.
  static bool SegmentCrossesOutOfBounds(const CPolylineList& outOfBounds, const D3DVECTOR& p, const D3DVECTOR& q);
  // The sections a gallery line makes: one per pair of consecutive points; none for a line
  // of fewer than two points.
  static std::vector<Turfdex::GallerySection> GallerySections(const CPositionList& line, float fDensity);
  // The compiled course's path: the course file's path with its file name's extension
  // replaced by "qcr"; empty when the file name has no extension.
  static std::string CompiledCoursePath(const std::string& coursePath);
  // The name a course is registered under: its own, or else the document title without a
  // final ".lyc" in any case.
  static CString RegisteredName(const CString& courseName, const CString& title);

  CLayvaneDoc* m_pDocument = nullptr;
  int m_bIncludeStructures = 1;
  int m_bIncludeTrees = 1;
  int m_bTreeLighting = 0;
  int m_bReflections = 1;
  std::vector<CString> m_warnings;

  CListBox m_wndWarnings;
  CButton m_btnWarnings;
  CProgressCtrl m_wndProgress;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnWarnings();
  DECLARE_MESSAGE_MAP()

 private:
  void AddWarning(UINT nFormat, int nNumber = -1);
  void AddWarningText(const CString& text);
  // A compiler refusal of something left out, in the warnings list.
  void AddLeftOut(const char* pszWhat, int nResult);
  // Stops the run with the compiler's reason, told to the user.
  void ReportFailure(int nResult);
  void GrowBy(int nPixels);
};

// The dialog while it is open; the compiler's progress reaches its bar through it.
extern CCourseCompilerDlg* g_pCompilerDlg;

// The compiler's progress during the write, 0..100, shown from 60 to 80.
void CompileProgress(WORD wProgress);

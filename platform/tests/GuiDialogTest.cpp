// Dialogs from templates: their controls, data exchange and validation, how they end, and
// the controls' own behaviour and notifications.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/Controls.h"
#include "platform/win32/ResourceTemplates.h"
#include "platform/win32/Resources.h"

namespace {

// The three radio ids must stay consecutive, here 104 to 106: the message map and
// GetCheckedRadioButton both address them as a range from first to third.
enum : UINT {
  kDialogId = 7001,
  kDamagedId = 7002,
  kName = 101,
  kCount,
  kCheck,
  kRadioFirst,
  kRadioSecond,
  kRadioThird,
  kCombo,
  kSlider,
  kSpinEdit,
  kSpin,
  kProgress,
  kList,
  kAfterRadios,
};

// Builds a template item whose class is given by ordinal. WS_CHILD and WS_VISIBLE are added here,
// so callers pass just the styles particular to the control, and a null text becomes an empty one.
DialogItemInfo Item(WORD cls, const char* text, DWORD id, DWORD style, short x, short y, short cx, short cy) {
  DialogItemInfo item;
  item.windowClass.ordinal = cls;
  item.text.name = text ? text : "";
  item.id = id;
  item.style = style | WS_CHILD | WS_VISIBLE;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

// Same as Item, but for the common controls, which are identified by a class name; the ordinal
// stays 0 so that the name is what identifies the class.
DialogItemInfo Named(const char* cls, DWORD id, DWORD style, short x, short y, short cx, short cy) {
  DialogItemInfo item = Item(0, "", id, style, x, y, cx, cy);
  item.windowClass.ordinal = 0;
  item.windowClass.name = cls;
  return item;
}

// Builds and registers the templates on the first call and does nothing on later ones, so each
// TestDialog can call it from its constructor. The byte vectors are static because the resource
// entries keep pointers into them, and those must stay valid after this function returns.
void RegisterTestDialogs() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplateInfo info;
  info.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  info.cx = 220;
  info.cy = 170;
  info.caption = "Test Dialog";
  info.pointSize = 8;
  info.typeface = "Sans Serif";
  // The order of the items carries meaning. UDS_AUTOBUDDY makes the up-down control take the
  // control just before it as its buddy, so kSpinEdit must directly precede kSpin. WS_GROUP on
  // kRadioFirst opens the radio group and WS_GROUP on kAfterRadios closes it, which keeps that
  // check box out of the set of radios.
  info.items = {
      Item(kDialogClassStatic, "&Name:", 0xFFFF, SS_LEFT, 7, 9, 40, 8),
      Item(kDialogClassEdit, "", kName, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 50, 7, 100, 12),
      Item(kDialogClassEdit, "", kCount, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 50, 23, 40, 12),
      Item(kDialogClassButton, "Check", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 100, 23, 60, 10),
      Item(kDialogClassButton, "One", kRadioFirst, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 40, 40, 10),
      Item(kDialogClassButton, "Two", kRadioSecond, BS_AUTORADIOBUTTON, 50, 40, 40, 10),
      Item(kDialogClassButton, "Three", kRadioThird, BS_AUTORADIOBUTTON, 93, 40, 40, 10),
      Item(kDialogClassButton, "After", kAfterRadios, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 140, 40, 60, 10),
      Item(kDialogClassComboBox, "", kCombo, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 7, 55, 100, 60),
      Named("msctls_trackbar32", kSlider, WS_TABSTOP, 7, 75, 120, 15),
      Item(kDialogClassEdit, "", kSpinEdit, ES_NUMBER | WS_TABSTOP | WS_BORDER, 7, 95, 40, 12),
      Named("msctls_updown32", kSpin, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 47, 95, 10, 12),
      Named("msctls_progress32", kProgress, 0, 7, 112, 120, 10),
      Item(kDialogClassListBox, "", kList, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 140, 55, 70, 60),
      Item(kDialogClassButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 149, 50, 14),
      Item(kDialogClassButton, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 110, 149, 50, 14),
  };
  static std::vector<BYTE> dialog = BuildDialogTemplate(info);
  // Three strings for the combo box, delivered as dialog initialisation data. They have to be in
  // the list before the data exchange selects an entry, since m_combo starts at 2, the index of
  // "Gamma".
  static std::vector<BYTE> init = BuildDialogInit({{static_cast<WORD>(kCombo), DLGINIT_ADDSTRING, "Alpha"},
                                                   {static_cast<WORD>(kCombo), DLGINIT_ADDSTRING, "Beta"},
                                                   {static_cast<WORD>(kCombo), DLGINIT_ADDSTRING, "Gamma"}});
  // The first 30 bytes of the valid template, so it breaks off before the items are complete. The
  // test of damaged templates expects DoModal to report -1 for it.
  static std::vector<BYTE> damaged(dialog.begin(), dialog.begin() + 30);
  static const ResourceEntry entries[] = {
      {"RT_DIALOG", kDialogId, dialog.data(), dialog.size()},
      {"RT_DLGINIT", kDialogId, init.data(), init.size()},
      {"RT_DIALOG", kDamagedId, damaged.data(), damaged.size()},
  };
  RegisterResourceModule("gui-dialog-test", entries, std::size(entries));
}

// The dialog shared by the tests below. Its public members are the values exchanged with the
// controls: they are loaded when the dialog opens and written back when OK passes validation.
// Handlers append a line to notes for each event, which lets a test check both what was notified
// and in which order.
class TestDialog : public CDialog {
 public:
  // Registration has to come before Create or DoModal looks the template up, and the constructor
  // is the last point that covers both.
  explicit TestDialog(UINT id = kDialogId) : CDialog(id) { RegisterTestDialogs(); }
  CString m_name = "Pine Hollow";
  int m_count = 18;
  int m_check = 1;
  // A zero-based index within the radio group, not a control id: 1 stands for kRadioSecond.
  int m_radio = 1;
  int m_combo = 2;
  int m_slider = 40;
  std::vector<std::string> notes;
  bool refuseCancel = false;

 protected:
  // Runs in both directions, controls to members and back. Each DDV check comes right after the
  // DDX call for the same control, because a failed check is attributed to the control exchanged
  // last. The name is checked before the count, so a name that is too long is reported first.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kName, m_name);
    DDV_MaxChars(pDX, m_name, 20);
    DDX_Text(pDX, kCount, m_count);
    DDV_MinMaxInt(pDX, m_count, 1, 72);
    DDX_Check(pDX, kCheck, m_check);
    DDX_Radio(pDX, kRadioFirst, m_radio);
    DDX_CBIndex(pDX, kCombo, m_combo);
    DDX_Slider(pDX, kSlider, m_slider);
  }
  // Ranges and list contents are set up first and the base class is called last, because the base
  // call loads the members into the controls. The slider therefore has its range before it
  // receives position 40. Setting the up-down position to 5 also puts the "5" into kSpinEdit that
  // a test reads back.
  BOOL OnInitDialog() override {
    CSliderCtrl* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider));
    slider->SendMessage(TBM_SETRANGEMAX, FALSE, 100);
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin));
    spin->SetRange(0, 10);
    spin->SetPos(5);
    auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress));
    progress->SetRange32(0, 50);
    progress->SetStep(20);
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    list->AddString("first");
    list->AddString("second");
    notes.push_back("init");
    return CDialog::OnInitDialog();
  }
  void OnCancel() override {
    notes.push_back("cancel");
    // The base class is what ends the dialog, so leaving the call out keeps it open. The note is
    // written either way, which shows that the request arrived.
    if (!refuseCancel) CDialog::OnCancel();
  }
  // A scroll message without a control behind it is noted with id 0, so it can be told apart from
  // those of the slider and the up-down control.
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    notes.push_back("hscroll " + std::to_string(code) + " " + std::to_string(pos) + " " +
                    std::to_string(bar ? bar->GetDlgCtrlID() : 0));
  }
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    notes.push_back("vscroll " + std::to_string(code) + " " + std::to_string(pos) + " " +
                    std::to_string(bar ? bar->GetDlgCtrlID() : 0));
  }
  afx_msg void OnComboChange() { notes.push_back("combo change"); }
  afx_msg void OnNameChange() { notes.push_back("name change"); }
  afx_msg void OnRadio(UINT id) { notes.push_back("radio " + std::to_string(id)); }
  afx_msg void OnListChange() { notes.push_back("list change"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_CBN_SELCHANGE(kCombo, OnComboChange)
  ON_EN_CHANGE(kName, OnNameChange)
  ON_CONTROL_RANGE(BN_CLICKED, kRadioFirst, kRadioThird, OnRadio)
  ON_LBN_SELCHANGE(kList, OnListChange)
END_MESSAGE_MAP()

// Runs the dialog modally; the body acts as the user while it shows.
INT_PTR RunModal(TestDialog& dialog, const std::function<void(TestDialog&)>& user) {
  // The hook is how the test gets control while DoModal is still running. The body has to end the
  // dialog itself, by a click, a key or EndDialog, for DoModal to return. The previous hook is put
  // back afterwards so that later dialogs do not run this body, whose captured references would
  // then be dangling.
  ModalDialogHook old = SetModalDialogHook([&](CDialog*) { user(dialog); });
  INT_PTR result = dialog.DoModal();
  SetModalDialogHook(old);
  return result;
}

class GuiDialogTest : public ::testing::Test {
 protected:
  // Scripted answers and recorded boxes outlive a single dialog, so they are cleared to keep one
  // test's boxes out of another's count.
  void SetUp() override {
    ClearScriptedMessageBoxAnswers();
    ClearRecordedMessageBoxes();
  }
};

TEST_F(GuiDialogTest, ControlsExistByIdAndDataRoundTrips) {
  TestDialog dialog;
  INT_PTR result = RunModal(dialog, [](TestDialog& d) {
    // The loaded values are on the controls.
    CString text;
    d.GetDlgItemText(kName, text);
    EXPECT_EQ(text, "Pine Hollow");
    EXPECT_EQ(d.GetDlgItemInt(kCount), 18u);
    EXPECT_EQ(d.IsDlgButtonChecked(kCheck), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(d.GetCheckedRadioButton(kRadioFirst, kRadioThird), static_cast<int>(kRadioSecond));
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(kCombo));
    ASSERT_EQ(combo->GetCount(), 3);  // from the template's initialisation data
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(static_cast<CSliderCtrl*>(d.GetDlgItem(kSlider))->GetPos(), 40);
    CString spinText;
    d.GetDlgItemText(kSpinEdit, spinText);
    EXPECT_EQ(spinText, "5");  // the up-down control writes into its buddy
    EXPECT_TRUE(::IsWindowVisible(d.m_hWnd));
    EXPECT_EQ(d.GetParent(), nullptr);

    // The user changes everything, then presses OK.
    d.SetDlgItemText(kName, "Cedar Run");
    // The surrounding spaces are part of the test: the exchange must skip them and still read 9.
    d.SetDlgItemText(kCount, " 9 ");
    SimulateClick(*d.GetDlgItem(kCheck), 3, 3);
    SimulateClick(*d.GetDlgItem(kRadioThird), 3, 3);
    // Selecting from code sends no change notification, yet the value still reaches m_combo,
    // because OK reads the controls themselves.
    combo->SetCurSel(0);
    static_cast<CSliderCtrl*>(d.GetDlgItem(kSlider))->SetPos(75);
    static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(dialog.m_name, "Cedar Run");
  EXPECT_EQ(dialog.m_count, 9);
  EXPECT_EQ(dialog.m_check, 0);
  EXPECT_EQ(dialog.m_radio, 2);
  EXPECT_EQ(dialog.m_combo, 0);
  EXPECT_EQ(dialog.m_slider, 75);
  // The radios of one group exclude each other; the program's own text change notified.
  EXPECT_NE(std::find(dialog.notes.begin(), dialog.notes.end(), "radio " + std::to_string(kRadioThird)),
            dialog.notes.end());
  EXPECT_NE(std::find(dialog.notes.begin(), dialog.notes.end(), "name change"), dialog.notes.end());
}

TEST_F(GuiDialogTest, FailedValidationKeepsTheDialogOpenWithTheFrameworksMessage) {
  struct Case {
    const char* name;
    const char* count;
    std::string message;
  };
  // The counts fail for different reasons: no digits, trailing text after digits, a number too
  // large for an int, and a valid integer above 72. The last case has a good count but a name of
  // 27 characters, over the limit of 20.
  const Case cases[] = {
      {"Short", "twelve", "Please enter an integer."},
      {"Short", "12x", "Please enter an integer."},
      {"Short", "99999999999", "Please enter an integer."},
      {"Short", "100", "Please enter an integer between 1 and 72."},
      {"A name that is far too long", "5", "Please enter no more than 20 characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ClearRecordedMessageBoxes();
    TestDialog dialog;
    INT_PTR result = RunModal(dialog, [&](TestDialog& d) {
      d.SetDlgItemText(kName, c.name);
      d.SetDlgItemText(kCount, c.count);
      // The answer must be queued before the click, because the message box is raised and answered
      // inside that click.
      ScriptMessageBoxAnswers({IDOK});
      static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
      EXPECT_TRUE(::IsWindow(d.m_hWnd));  // still open after the refusal
      // The control at fault has the focus again.
      d.SetDlgItemText(kName, "Short");
      d.SetDlgItemText(kCount, "5");
      // With both fields valid this click closes the dialog. It must raise no box of its own, as
      // the test expects exactly one for the whole run.
      static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_count, 5);
    std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
  }
}

TEST_F(GuiDialogTest, CancelEscapeAndCloseEndWithoutSaving) {
  // The three ways are the Cancel button, Escape typed into the edit control, and a request to
  // close the window. Each must pass through OnCancel, shown by the last note, and leave m_name as
  // it was although the control's text has changed.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    TestDialog dialog;
    INT_PTR result = RunModal(dialog, [way](TestDialog& d) {
      d.SetDlgItemText(kName, "Changed");
      if (way == 0) static_cast<CButton*>(d.GetDlgItem(IDCANCEL))->Click();
      if (way == 1) SimulateKey(*d.GetDlgItem(kName), VK_ESCAPE);
      if (way == 2) SimulateCloseRequest(d.m_hWnd);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.m_name, "Pine Hollow");
    EXPECT_EQ(dialog.notes.back(), "cancel");
  }

  // A dialog whose OnCancel refuses stays open.
  TestDialog stubborn;
  stubborn.refuseCancel = true;
  INT_PTR result = RunModal(stubborn, [](TestDialog& d) {
    SimulateCloseRequest(d.m_hWnd);
    SimulateKey(*d.GetDlgItem(kName), VK_ESCAPE);
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    // EndDialog does not go through OnCancel, so it works despite the refusal, and its argument
    // becomes the result of DoModal.
    d.EndDialog(42);
  });
  EXPECT_EQ(result, 42);
}

TEST_F(GuiDialogTest, ControlsNotifyTheirParentAsWindowsDoes) {
  TestDialog dialog;
  RunModal(dialog, [](TestDialog& d) {
    // Opening the dialog has already added notes, at least "init", so they are dropped to make the
    // indices below count from the first action here.
    d.notes.clear();
    // Selections made by the program are silent; the user's notify.
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(kCombo));
    combo->SetCurSel(1);
    EXPECT_TRUE(d.notes.empty());

    // A slider moved by a key reports the step and then the end of the move.
    CWnd* slider = d.GetDlgItem(kSlider);
    slider->SetFocus();
    SimulateKey(*slider, VK_RIGHT);
    ASSERT_GE(d.notes.size(), 2u);
    // The position is 0 because a line step does not carry one; the new position, 40 + 1 = 41, has
    // to be read from the slider.
    EXPECT_EQ(d.notes[0], "hscroll " + std::to_string(SB_LINEDOWN) + " 0 " + std::to_string(kSlider));
    EXPECT_EQ(d.notes[1], "hscroll " + std::to_string(SB_ENDSCROLL) + " 0 " + std::to_string(kSlider));
    EXPECT_EQ(static_cast<CSliderCtrl*>(slider)->GetPos(), 41);

    // The up-down control steps by one within its range, without wrapping.
    d.notes.clear();
    HWND spin = ::GetDlgItem(d.m_hWnd, kSpin);
    // Starting from 5, five clicks reach the upper limit of 10 and the other three must leave it
    // there.
    for (int i = 0; i < 8; ++i) SimulateUpDownClick(spin, true);
    CString text;
    d.GetDlgItemText(kSpinEdit, text);
    EXPECT_EQ(text, "10");
    EXPECT_EQ(static_cast<CSpinButtonCtrl*>(d.GetDlgItem(kSpin))->GetPos(), 10);
    ASSERT_FALSE(d.notes.empty());
    EXPECT_EQ(d.notes.back(), "vscroll " + std::to_string(SB_ENDSCROLL) + " 10 " + std::to_string(kSpin));
    // The buddy's text is the source of the position, so text written directly into the edit
    // control changes what GetPos returns.
    d.SetDlgItemText(kSpinEdit, "3");
    EXPECT_EQ(static_cast<CSpinButtonCtrl*>(d.GetDlgItem(kSpin))->GetPos(), 3);

    // A progress bar that steps past its end starts over.
    auto* progress = static_cast<CProgressCtrl*>(d.GetDlgItem(kProgress));
    progress->StepIt();
    progress->StepIt();
    EXPECT_EQ(progress->GetPos(), 40);
    // The range is 0 to 50 and the step 20. From 40 the next step would give 60, and the 10 beyond
    // the end is kept as the new position.
    progress->StepIt();
    EXPECT_EQ(progress->GetPos(), 10);

    // List boxes: strings, item data, selection.
    auto* list = static_cast<CListBox*>(d.GetDlgItem(kList));
    EXPECT_EQ(list->GetCurSel(), LB_ERR);
    // Index 1 is "second", as OnInitDialog added two strings to a list without sorting.
    list->SetItemData(1, 77);
    EXPECT_EQ(list->GetItemData(1), 77u);
    EXPECT_EQ(list->FindStringExact(-1, "SECOND"), 1);
    CString item;
    list->GetText(0, item);
    EXPECT_EQ(item, "first");
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(GuiDialogTest, ModelessDialogsAndDamagedTemplates) {
  TestDialog modeless;
  ASSERT_TRUE(modeless.Create(kDialogId));
  EXPECT_TRUE(::IsWindow(modeless.m_hWnd));
  // OnInitDialog runs within Create, so the controls are set up by the time it returns, with no
  // message loop needed.
  EXPECT_EQ(modeless.notes.front(), "init");
  EXPECT_NE(modeless.GetDlgItem(kSlider), nullptr);
  modeless.DestroyWindow();
  EXPECT_EQ(modeless.m_hWnd, nullptr);

  TestDialog damaged(kDamagedId);
  EXPECT_EQ(damaged.DoModal(), -1);
  // No template is registered under this id, and the result is the same -1 as for the damaged one.
  TestDialog missing(9999);
  EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace

// ---- idle and modal loops ----

#include "platform/mfc/CWinApp.h"

namespace {

// Counts idle calls. Returning TRUE for count 0 and FALSE from 1 on asks for one further call in
// each idle period, whatever the base class answers.
class CountingApp : public CWinApp {
 public:
  int idles = 0;
  BOOL OnIdle(LONG count) override {
    ++idles;
    CWinApp::OnIdle(count);
    return count < 1;
  }
};

// Ends itself with IDOK on its tenth timer message, so it closes without a simulated user. Its
// message map chains to that of TestDialog, which keeps the inherited handlers working.
class TickingDialog : public TestDialog {
 public:
  int ticks = 0;

 protected:
  afx_msg void OnTimer(UINT_PTR) {
    if (++ticks == 10) EndDialog(IDOK);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TickingDialog, TestDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

class ModalStarter : public CWnd {
 public:
  CountingApp* app = nullptr;
  int idlesBefore = -1;
  // Both counters start at -1, so comparing them would also succeed if OnStart had not run. The
  // check that ticks equals 10 rules that out.
  int idlesAfter = -1;
  int ticks = 0;

 protected:
  // Opens the modal dialog from inside a message handler, so its loop is nested in the one of
  // app.Run. The idle count is taken directly before and after DoModal; a difference would mean
  // that idle work ran in the nested loop. The quit message posted at the end lets Run return.
  afx_msg LRESULT OnStart(WPARAM, LPARAM) {
    TickingDialog dialog;
    // The timer can be set once the dialog has its window, which is the case when the hook is
    // called. The gaps between ticks give the nested loop time with nothing to do, when idle work
    // could otherwise start.
    ModalDialogHook old = SetModalDialogHook([](CDialog* d) { d->SetTimer(1, 2, nullptr); });
    idlesBefore = app->idles;
    dialog.DoModal();
    idlesAfter = app->idles;
    ticks = dialog.ticks;
    SetModalDialogHook(old);
    ::PostQuitMessage(0);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ModalStarter, CWnd)
  ON_MESSAGE(WM_APP + 4, OnStart)
END_MESSAGE_MAP()

TEST_F(GuiDialogTest, IdleNeverRunsInsideAModalDialog) {
  CountingApp app;
  ASSERT_TRUE(app.InitApplication());
  ModalStarter starter;
  ASSERT_TRUE(starter.CreateEx(0, AfxRegisterWndClass(0), "starter", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50, 50,
                               nullptr, nullptr));
  starter.app = &app;
  app.m_pMainWnd = &starter;
  // Posted rather than sent, so that the handler runs from within app.Run and not before the outer
  // loop exists. The app pointer must be set by then, as OnStart reads it.
  starter.PostMessage(WM_APP + 4);
  app.Run();
  EXPECT_EQ(starter.ticks, 10);  // the dialog's own loop ran its timers
  EXPECT_EQ(starter.idlesAfter, starter.idlesBefore);
  // The starter is declared after the app and destroyed before it, so the app must not keep
  // pointing to it.
  app.m_pMainWnd = nullptr;
}

}  // namespace

namespace {

// Records what its DrawItem is asked to paint, then reads a pixel back from the same device
// context to show that the painting took effect.
class Swatch : public CButton {
 public:
  int draws = 0;
  UINT type = 0;
  CRect area;
  COLORREF drawnPixel = 0;
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    ++draws;
    type = item->CtlType;
    area = item->rcItem;
    CDC* dc = CDC::FromHandle(item->hDC);
    dc->FillSolidRect(&item->rcItem, RGB(200, 20, 20));
    drawnPixel = dc->GetPixel(2, 2);
  }
};

TEST_F(GuiDialogTest, OwnerDrawnButtonsDrawThemselvesThroughTheirParent) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(kDialogId));
  Swatch swatch;
  ASSERT_TRUE(swatch.Create("", BS_OWNERDRAW | WS_VISIBLE, CRect(5, 5, 37, 29), &dialog, 900));
  std::string path = ::testing::TempDir() + "/swatch-" + std::to_string(::getpid()) + ".png";
  // Saving the image is a way to have the button painted without waiting for the message loop; the
  // file itself is not examined. The process id in its name keeps test runs in parallel from
  // sharing a file.
  EXPECT_TRUE(SaveWindowImage(swatch.m_hWnd, path));
  std::remove(path.c_str());
  EXPECT_GE(swatch.draws, 1);
  EXPECT_EQ(swatch.type, static_cast<UINT>(ODT_BUTTON));
  // The button covers (5,5) to (37,29) in the dialog, but its drawing area is in its own
  // coordinates, so it starts at 0 and measures 32 by 24.
  EXPECT_EQ(swatch.area, CRect(0, 0, 32, 24));
  EXPECT_EQ(swatch.drawnPixel, RGB(200, 20, 20));
  dialog.DestroyWindow();
}

// An owner-drawn combo box that paints each item in a colour of its own and measures its
// items 30 pixels high.
class Palette : public CComboBox {
 public:
  // A copy of one drawing request together with the pixel found after painting. The device context
  // is not kept, since it is usable just for the duration of the call.
  struct Draw {
    UINT type, id, item, state;
    ULONG_PTR data;
    CRect area;
    COLORREF pixel;
  };
  std::vector<Draw> draws;
  std::vector<MEASUREITEMSTRUCT> measures;
  // The red part repeats every four items: 40, 90, 140, 190, then 40 again for item 4.
  // Neighbouring items therefore differ, which exposes a row painted with the wrong item.
  static COLORREF ColourOf(UINT item) { return RGB(40 + 50 * (item % 4), 200, 10); }
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    CDC* dc = CDC::FromHandle(item->hDC);
    dc->FillSolidRect(&item->rcItem, ColourOf(item->itemID));
    draws.push_back({item->CtlType, item->CtlID, item->itemID, item->itemState, item->itemData, item->rcItem,
                     dc->GetPixel(3, 3)});
  }
  // Items of a list of one height are 30 pixels high; of a list of many, 20 and two more per item.
  void MeasureItem(LPMEASUREITEMSTRUCT item) override {
    // Copied before the height is filled in, so the record shows the request as it came from the
    // platform.
    measures.push_back(*item);
    item->itemHeight = (GetStyle() & CBS_OWNERDRAWVARIABLE) ? 20 + 2 * item->itemID : 30;
  }
  // Searches backwards for the newest drawing of the selection field (true) or of a list item
  // (false), and gives null if there is none. The pointer leads into draws, so it must not be used
  // after that vector grows or is cleared.
  const Draw* LastWith(bool field) const {
    for (auto d = draws.rbegin(); d != draws.rend(); ++d)
      if (((d->state & ODS_COMBOBOXEDIT) != 0) == field) return &*d;
    return nullptr;
  }
};

// The platform draws neither the field nor the list of an owner-drawn combo box: it asks
// the owner, as Windows does, through the parent's WM_DRAWITEM and WM_MEASUREITEM.
TEST_F(GuiDialogTest, OwnerDrawnComboBoxesDrawAndMeasureTheirItemsThroughTheirParent) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(kDialogId));
  Palette palette;
  ASSERT_TRUE(palette.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_VISIBLE,
                             CRect(5, 5, 160, 200), &dialog, 902));
  // Each item's data is 100 plus its index, so item 2 must later arrive at the owner with 102.
  for (int i = 0; i < 5; ++i) palette.SetItemData(palette.AddString(("item " + std::to_string(i)).c_str()), 100 + i);
  // The selection field takes the height it is given, and the box grows to hold it.
  EXPECT_EQ(palette.SetItemHeight(-1, 36), 0);
  EXPECT_EQ(palette.GetItemHeight(-1), 36);
  CRect box;
  palette.GetWindowRect(&box);
  EXPECT_GE(box.Height(), 36);
  palette.SetCurSel(2);
  std::string path = ::testing::TempDir() + "/palette-" + std::to_string(::getpid()) + ".png";
  EXPECT_TRUE(SaveWindowImage(palette.m_hWnd, path));
  std::remove(path.c_str());
  const Palette::Draw* field = palette.LastWith(true);
  ASSERT_NE(field, nullptr) << "the field was drawn by the owner";
  EXPECT_EQ(field->type, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(field->id, 902u);
  EXPECT_EQ(field->item, 2u);
  EXPECT_EQ(field->data, 102u);
  EXPECT_EQ(field->area.Height(), 36);
  EXPECT_EQ(field->pixel, Palette::ColourOf(2)) << "the owner's pixels reach the field";
  // The list's items are measured by the owner, once for a list of one height.
  EXPECT_EQ(palette.GetItemHeight(0), 30);
  ASSERT_EQ(palette.measures.size(), 1u);
  EXPECT_EQ(palette.measures[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(palette.measures[0].CtlID, 902u);
  EXPECT_EQ(palette.GetItemHeight(3), 30);
  EXPECT_EQ(palette.measures.size(), 1u);
  // Dropped down, every shown item is drawn by the owner at the measured height.
  palette.draws.clear();
  palette.ShowDropDown(TRUE);
  PumpMessagesFor(50);
  EXPECT_TRUE(palette.GetDroppedState());
  std::vector<bool> drawn(5, false);
  for (const Palette::Draw& d : palette.draws) {
    // The selection field may be repainted as well, and its height is 36 rather than 30.
    if (d.state & ODS_COMBOBOXEDIT) continue;
    ASSERT_LT(d.item, 5u);
    drawn[d.item] = true;
    EXPECT_EQ(d.data, 100u + d.item);
    EXPECT_EQ(d.area.Height(), 30) << d.item;
    EXPECT_EQ(d.pixel, Palette::ColourOf(d.item));
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(drawn[static_cast<size_t>(i)]) << i;
  palette.ShowDropDown(FALSE);
  // Heights outside what a list item can take are refused.
  EXPECT_EQ(palette.SetItemHeight(0, 0), CB_ERR);
  EXPECT_EQ(palette.SetItemHeight(0, 256), CB_ERR);

  // A list of many heights asks for each item, with its data, once.
  Palette variable;
  ASSERT_TRUE(variable.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS | WS_VISIBLE,
                              CRect(5, 40, 160, 200), &dialog, 903));
  for (int i = 0; i < 3; ++i) variable.SetItemData(variable.AddString("row"), 200 + i);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(variable.GetItemHeight(i), 20 + 2 * i) << i;
  ASSERT_EQ(variable.measures.size(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    EXPECT_EQ(variable.measures[i].itemID, i);
    // The data can match just if the owner is asked after SetItemData, so measuring must not
    // already happen when the string is added.
    EXPECT_EQ(variable.measures[i].itemData, 200u + i);
  }
  // Asking for item 2 again must use the stored height, 20 + 2 * 2 = 24, and leave the number of
  // requests at 3.
  EXPECT_EQ(variable.GetItemHeight(2), 24);
  EXPECT_EQ(variable.measures.size(), 3u);
  dialog.DestroyWindow();
}

// List boxes and combo boxes share the Windows rules for sorted lists and searches.
template <class Control>
void CheckSortedListAndSearches(Control& control, DWORD sortStyle, const std::function<CString(int)>& textAt) {
  // The dialog serves as the parent and is destroyed at the end, taking the control's window with
  // it. The control object belongs to the caller. textAt is passed in because the two classes read
  // an item's text through different methods.
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(kDialogId));
  ASSERT_TRUE(control.Create(sortStyle | WS_VISIBLE, CRect(5, 5, 100, 80), &dialog, 901));
  // The order is chosen to test the sorting: "birch" is added last and must land at index 1,
  // behind "Birch", while "Pinewood" must follow "pine", its own prefix.
  for (const char* item : {"pine", "Birch", "cedar", "Pinewood", "birch"}) control.AddString(item);
  // Case is ignored and an equal item goes after those already there.
  const char* sorted[] = {"Birch", "birch", "cedar", "pine", "Pinewood"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(textAt(i), sorted[i]) << i;
  EXPECT_EQ(control.FindString(-1, "PINE"), 3);      // by prefix from the top
  EXPECT_EQ(control.FindString(3, "pine"), 4);       // starts after the given item
  EXPECT_EQ(control.FindString(4, "pine"), 3);       // and wraps around
  EXPECT_EQ(control.FindStringExact(3, "PINE"), 3);  // an exact search wraps to the item itself
  EXPECT_EQ(control.FindString(-1, "oak"), -1);
  EXPECT_EQ(control.SelectString(-1, "ced"), 2);
  EXPECT_EQ(control.GetCurSel(), 2);
  // A search that fails must leave the selection at 2 instead of clearing it.
  EXPECT_EQ(control.SelectString(-1, "oak"), -1);
  EXPECT_EQ(control.GetCurSel(), 2);
  dialog.DestroyWindow();
}

TEST_F(GuiDialogTest, SortedListsAndSearchesInListAndComboBoxes) {
  {
    SCOPED_TRACE("list box");
    CListBox list;
    CheckSortedListAndSearches(list, LBS_SORT, [&list](int i) {
      CString text;
      list.GetText(i, text);
      return text;
    });
  }
  {
    SCOPED_TRACE("combo box");
    CComboBox combo;
    CheckSortedListAndSearches(combo, CBS_SORT | CBS_DROPDOWNLIST, [&combo](int i) {
      CString text;
      combo.GetLBText(i, text);
      return text;
    });
  }
}

}  // namespace

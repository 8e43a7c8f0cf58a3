// The main view in the editor's main frame on a given document, as the program shows it,
// for tests that drive it through its window and its commands.
#pragma once

#include "editor/frame/MainFrm.h"
#include "editor/testsupport/StandInDocument.h"
#include "editor/view/LayvaneView.h"
#include "platform/mfc/CWinApp.h"

class ViewHarness {
 public:
  ViewHarness() {
    app_ = new CWinApp;
    app_->InitApplication();
  }
  ~ViewHarness() {
    if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    PumpWaitingMessages();
    app_->m_pMainWnd = nullptr;
    delete app_;
  }
  ViewHarness(const ViewHarness&) = delete;
  ViewHarness& operator=(const ViewHarness&) = delete;

  // The frame at 1024 by 768 with the view on the document (a stand-in, or the editor's own);
  // null when the view was refused.
  template <class Document>
  CLayvaneView* Open(Document& document) {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CLayvaneView);
    context.m_pCurrentDoc = &document;
    frame = new CMainFrame;
    if (!frame->LoadFrame(CMainFrame::kMenuFull, WS_OVERLAPPEDWINDOW, nullptr, &context)) return nullptr;
    app_->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 1024, 768);
    frame->ShowWindow(SW_SHOW);
    PumpWaitingMessages();
    POSITION pos = document.GetFirstViewPosition();
    view = pos ? dynamic_cast<CLayvaneView*>(document.GetNextView(pos)) : nullptr;
    if (!view) return nullptr;
    if (!frame->GetActiveView()) frame->SetActiveView(view);
    if constexpr (requires { document.manager; }) document.manager = view->GetCameraManager();
    return view;
  }
  // A command as the menu sends it: to the frame, which routes it to the view.
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }

  CMainFrame* frame = nullptr;
  CLayvaneView* view = nullptr;

 private:
  CWinApp* app_ = nullptr;
};

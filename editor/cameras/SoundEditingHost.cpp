// The Sound Properties window's view of the plan view that opened it.
#include "editor/app/LayvaneApp.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/view/ViewCommandIds.h"
#include "editor/view/ViewDocument.h"
#include "platform/mfc/CWinApp.h"

CSoundSourceArray* CPlanViewSoundHost::GetSoundSources() { return m_view.SoundSources(); }

CCourseDocumentServices* CPlanViewSoundHost::GetSoundDocument() { return m_view.GetDocument(); }

CTerrain* CPlanViewSoundHost::GetSoundTerrain() {
  CViewDocument* document = m_view.GetDocument();
  return document ? document->GetRootTerrain() : nullptr;
}

CPaneCamera* CPlanViewSoundHost::GetSoundPane() { return &m_view; }

AudioServices* CPlanViewSoundHost::GetSoundAudio() {
  CLayvaneApp* app = GetLayvaneApp();
  return app ? &app->GetAudioServices() : nullptr;
}

void CPlanViewSoundHost::RedrawSounds() { m_view.RefreshOverlay(); }

void CPlanViewSoundHost::ShowLibrarian() {
  // The librarian command opens the librarian window, or brings it forward when it is open.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, viewcmd::ID_VIEW_LIBRARIAN, 0);
}

void CPlanViewSoundHost::OnSoundDialogClosed(CMultipleSoundDlg* pDialog) {
  if (pDialog == m_pDialog) m_pDialog = nullptr;
}

SoundEditingState::~SoundEditingState() {
  CMultipleSoundDlg* dialog = host.m_pDialog;
  if (!dialog) return;
  // The view goes first: the window closes as Cancel closes it, without calling back.
  host.m_pDialog = nullptr;
  if (CCourseDocumentServices* document = host.GetSoundDocument()) document->SetBusy(FALSE);
  dialog->SetHost(nullptr);
  dialog->DestroyWindow();
}

#pragma once
// The start-up picture, shown centred while the editor prepares its first view. Created and
// placed by the application, destroyed by the main view once it draws.

#include "platform/mfc/CWnd.h"

class CSplashWnd : public CWnd {
 public:
  enum { IDB_SPLASH = 273 };

  // Width and height of the splash picture; 0 x 0 when there is none.
  static CSize PictureSize();

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

extern CSplashWnd* g_pSplashWnd;

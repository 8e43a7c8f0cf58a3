// Extension libraries of the framework: a library records its module at load time and puts
// it on the framework's resource search chain, so that dialogs, menus and strings load by id
// from it as from the program.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/win32/WinTypes.h"

#ifndef DLL_PROCESS_DETACH
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#endif

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;
  HMODULE hResource = nullptr;
  CRuntimeClass* pFirstSharedClass = nullptr;
  void* pFirstSharedFactory = nullptr;
};

// Refuses (FALSE) a handle that is not a registered module; a second call on an initialised
// record succeeds and changes nothing.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// Deletes the library objects made on the record's module (the framework owns them).
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// One per extension library, created with new at attach and owned by the framework from
// then on: it keeps the library's resources on the search chain.
class CDynLinkLibrary : public CObject {
  DECLARE_DYNAMIC(CDynLinkLibrary)

 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
  CDynLinkLibrary(HINSTANCE module, HINSTANCE resource);
  ~CDynLinkLibrary() override;

  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
  CDynLinkLibrary* m_pNextDLL = nullptr;
};

// The live library objects, newest first (the framework's list).
CDynLinkLibrary* AfxGetFirstDynLinkLibrary();

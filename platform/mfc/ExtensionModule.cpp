#include "platform/mfc/ExtensionModule.h"

#include <mutex>
#include <vector>

#include "platform/win32/Resources.h"

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

namespace {

struct LibraryList {
  std::recursive_mutex mutex;  // a library's destructor runs while termination holds it
  CDynLinkLibrary* first = nullptr;
};

// Never destroyed: libraries terminate from their own unload, after ours may have run.
LibraryList& Libraries() {
  static LibraryList* list = new LibraryList;
  return *list;
}

void Link(CDynLinkLibrary* library) {
  LibraryList& l = Libraries();
  std::lock_guard<std::recursive_mutex> lock(l.mutex);
  library->m_pNextDLL = l.first;
  l.first = library;
}

void Unlink(CDynLinkLibrary* library) {
  LibraryList& l = Libraries();
  std::lock_guard<std::recursive_mutex> lock(l.mutex);
  for (CDynLinkLibrary** p = &l.first; *p != nullptr; p = &(*p)->m_pNextDLL) {
    if (*p == library) {
      *p = library->m_pNextDLL;
      break;
    }
  }
  library->m_pNextDLL = nullptr;
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
  if (state.bInitialized) {
    return TRUE;
  }
  if (!IsResourceModule(module)) {
    return FALSE;
  }
  state.hModule = module;
  state.hResource = module;
  state.bInitialized = TRUE;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all) {
  LibraryList& l = Libraries();
  std::lock_guard<std::recursive_mutex> lock(l.mutex);
  std::vector<CDynLinkLibrary*> doomed;
  for (CDynLinkLibrary* p = l.first; p != nullptr; p = p->m_pNextDLL) {
    if (all || p->m_hModule == state.hModule) {
      doomed.push_back(p);
    }
  }
  for (CDynLinkLibrary* p : doomed) {
    delete p;
  }
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(system) {
  AddModuleToResourceChain(m_hResource);
  Link(this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE module, HINSTANCE resource)
    : m_hModule(module), m_hResource(resource), m_bSystem(FALSE) {
  AddModuleToResourceChain(m_hResource);
  Link(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
  Unlink(this);
}

CDynLinkLibrary* AfxGetFirstDynLinkLibrary() {
  LibraryList& l = Libraries();
  std::lock_guard<std::recursive_mutex> lock(l.mutex);
  return l.first;
}

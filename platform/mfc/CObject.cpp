/*
 * Keeps a process-wide list of run-time class records, guarded by a mutex, and uses it to find
 * classes by name. Static AFX_CLASSINIT objects add a record when constructed and take it out when
 * destroyed. Type tests do not use the list: they start at the virtual GetRuntimeClass and follow
 * the base links. The debug helpers write their text to stderr.
 */
#include "platform/mfc/CObject.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct ClassRegistry {
  std::mutex mutex;
  std::vector<CRuntimeClass*> classes;
};

// Never destroyed: classes of other modules may unregister during process exit.
ClassRegistry& Registry() {
  // Built on first use, so it exists for whichever static AFX_CLASSINIT runs first, whatever the
  // initialization order between source files.
  static ClassRegistry* registry = new ClassRegistry;
  return *registry;
}

}  // namespace

// Schema 0xFFFF marks a class as not serializable, and the null base pointer ends the walk in
// IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFFu, nullptr,
                                       nullptr, nullptr};
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

CObject* CRuntimeClass::CreateObject() const {
  // Classes declared with IMPLEMENT_DYNAMIC have no factory, so they can be identified but not
  // created.
  if (m_pfnCreateObject == nullptr) {
    return nullptr;
  }
  return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  // The walk starts at this class, so a class counts as derived from itself. Records are compared
  // by address, not by name, and a null argument gives FALSE.
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
    if (c == pBaseClass) {
      return TRUE;
    }
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (lpszClassName == nullptr) {
    return nullptr;
  }
  ClassRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Latest registration wins, so a reloaded module's class is found rather than a stale one.
  for (auto it = r.classes.rbegin(); it != r.classes.rend(); ++it) {
    if (std::strcmp((*it)->m_lpszClassName, lpszClassName) == 0) {
      return *it;
    }
  }
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  // FromName releases the lock before the factory runs, so a constructor may itself use the
  // registry without deadlocking.
  CRuntimeClass* c = FromName(lpszClassName);
  return c != nullptr ? c->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass) {
  AfxClassInit(pNewClass);
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
  AfxClassTerm(m_pClass);
}

void AfxClassInit(CRuntimeClass* pNewClass) {
  ClassRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.classes.push_back(pNewClass);
}

void AfxClassTerm(CRuntimeClass* pOldClass) {
  ClassRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Takes out one entry at most; a record that is not listed is ignored.
  auto it = std::find(r.classes.begin(), r.classes.end(), pOldClass);
  if (it != r.classes.end()) {
    r.classes.erase(it);
  }
}

CRuntimeClass* CObject::GetRuntimeClass() const {
  return &CObject::classCObject;
}

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const {
  // The cast selects the address overload. Without it the CObject pointer overload would call Dump
  // again and recurse without end.
  dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const {
  return GetRuntimeClass()->m_wSchema != 0xFFFFu ? TRUE : FALSE;
}

CDumpContext afxDump;

CDumpContext& CDumpContext::operator<<(LPCSTR text) {
  std::fputs(text != nullptr ? text : "(null)", stderr);
  return *this;
}
CDumpContext& CDumpContext::operator<<(const void* p) {
  std::fprintf(stderr, "%p", p);
  return *this;
}
CDumpContext& CDumpContext::operator<<(int n) {
  std::fprintf(stderr, "%d", n);
  return *this;
}
CDumpContext& CDumpContext::operator<<(unsigned int n) {
  std::fprintf(stderr, "%u", n);
  return *this;
}
CDumpContext& CDumpContext::operator<<(long n) {
  std::fprintf(stderr, "%ld", n);
  return *this;
}
CDumpContext& CDumpContext::operator<<(unsigned long n) {
  std::fprintf(stderr, "%lu", n);
  return *this;
}
CDumpContext& CDumpContext::operator<<(double d) {
  std::fprintf(stderr, "%g", d);
  return *this;
}
CDumpContext& CDumpContext::operator<<(const CObject* pOb) {
  if (pOb == nullptr) {
    return *this << "NULL";
  }
  pOb->Dump(*this);
  return *this;
}
CDumpContext& CDumpContext::operator<<(const CObject& ob) {
  return *this << &ob;
}
void CDumpContext::Flush() {
  std::fflush(stderr);
}

void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine, LPCSTR lpszExpression) {
  std::fprintf(stderr, "Assertion failed: %s, %s line %d\n", lpszExpression, lpszFileName, nLine);
  std::fflush(stderr);
  std::abort();
}

void AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine) {
  if (pOb == nullptr) {
    // Does not return, so pOb is not null at the AssertValid call below.
    AfxAssertFailedLine(lpszFileName, nLine, "object pointer is not null");
  }
  pOb->AssertValid();
}

void AfxTrace(LPCSTR lpszFormat, ...) {
  // Debug chatter stays out of test logs unless asked for.
  static const bool enabled = std::getenv("LAYVANE_TRACE") != nullptr;
  // The environment variable is read once, on the first call; changing it later has no effect.
  if (!enabled || lpszFormat == nullptr) {
    return;
  }
  va_list args;
  va_start(args, lpszFormat);
  std::vfprintf(stderr, lpszFormat, args);
  va_end(args);
}

BOOL AfxIsValidAddress(const void* p, std::size_t nBytes, BOOL) {
  // A null pointer passes when no bytes are to be accessed.
  return (p != nullptr || nBytes == 0) ? TRUE : FALSE;
}

BOOL AfxIsValidString(LPCSTR psz, int) {
  return psz != nullptr ? TRUE : FALSE;
}

// The framework's root object with its run-time class information, the declaration
// macros of dynamic, dynamically creatable and serializable classes, and the debug helpers.
#pragma once

#include <cstddef>

#include "platform/win32/WinTypes.h"

class CObject;
class CArchive;
class CDumpContext;

// A schema number with this bit set lets a class read older versions itself.
#define VERSIONABLE_SCHEMA (0x80000000u)

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;
  CRuntimeClass* m_pNextClass;

  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // The registered class of this name, or null; names compare exactly.
  static CRuntimeClass* FromName(LPCSTR lpszClassName);
  static CObject* CreateObject(LPCSTR lpszClassName);

  // The class description as the archive stores it: schema, name length, name.
  void Store(CArchive& ar) const;
  static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Registers a class for look-up by name while its module is loaded.
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
  ~AFX_CLASSINIT();
  AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
  AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;
  CRuntimeClass* m_pClass;
};

void AfxClassInit(CRuntimeClass* pNewClass);

// CArchive::ReadObject, for the serial macros, which must not need the archive's definition.
CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested);
void AfxClassTerm(CRuntimeClass* pOldClass);

class CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  BOOL IsSerializable() const;

  static CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                  \
 public:                                             \
  static CRuntimeClass class##class_name;            \
  virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                      \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                 (wSchema), (pfnNew), RUNTIME_CLASS(base_class_name), \
                                                 nullptr};                                            \
  static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                           \
  CRuntimeClass* class_name::GetRuntimeClass() const {                                                \
    return RUNTIME_CLASS(class_name);                                                                 \
  }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFFu, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                      \
  CObject* class_name::CreateObject() {                                       \
    return new class_name;                                                    \
  }                                                                           \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFFu, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                       \
  CObject* class_name::CreateObject() {                                              \
    return new class_name;                                                           \
  }                                                                                  \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
  CArchive& operator>>(CArchive& ar, class_name*& pOb) {                             \
    pOb = static_cast<class_name*>(AfxReadObject(ar, RUNTIME_CLASS(class_name)));    \
    return ar;                                                                       \
  }

// Where debug output goes; TRACE and Dump write here.
class CDumpContext {
 public:
  CDumpContext& operator<<(LPCSTR text);
  CDumpContext& operator<<(const void* p);
  CDumpContext& operator<<(int n);
  CDumpContext& operator<<(unsigned int n);
  CDumpContext& operator<<(long n);
  CDumpContext& operator<<(unsigned long n);
  CDumpContext& operator<<(double d);
  CDumpContext& operator<<(const CObject* pOb);
  CDumpContext& operator<<(const CObject& ob);
  int GetDepth() const { return m_nDepth; }
  void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }
  void Flush();

 private:
  int m_nDepth = 0;
};
extern CDumpContext afxDump;

// Debug checks. A failed check in a debug build reports where and stops the process,
// which is what the debugger prompt amounts to without one.
[[noreturn]] void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine, LPCSTR lpszExpression);
void AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine);
void AfxTrace(LPCSTR lpszFormat, ...) __attribute__((format(printf, 1, 2)));
BOOL AfxIsValidAddress(const void* p, std::size_t nBytes, BOOL bReadWrite = TRUE);
BOOL AfxIsValidString(LPCSTR psz, int nLength = -1);

#ifndef NDEBUG
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__, #f))
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(pOb) AfxAssertValidObject((pOb), __FILE__, __LINE__)
#define TRACE(...) AfxTrace(__VA_ARGS__)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(pOb) ((void)0)
#define TRACE(...) ((void)0)
#endif
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
#define DEBUG_NEW new
#define UNUSED_ALWAYS(x) ((void)(x))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
#define DYNAMIC_DOWNCAST(class_name, object) (dynamic_cast<class_name*>(object))

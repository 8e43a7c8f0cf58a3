// The framework's exceptions. They are thrown by pointer (`throw new ...` or AfxThrow...)
// and caught as `CException*`; the catcher calls Delete(), which frees only the
// exceptions that were allocated for the throw.
#pragma once

#include <new>

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)

 public:
  explicit CException(BOOL bAutoDelete = TRUE);
  ~CException() override = default;

  void Delete();

  // Copies the message (cut to nMaxError - 1 characters) and answers TRUE, or answers
  // FALSE with an empty buffer when there is no message.
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
  // Shows the message in a message box of the given type (0 is a plain OK box); without
  // a message, the string nMessageID or a generic text. Answers the box's result.
  virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

  BOOL m_bAutoDelete;
};

// Exceptions without data of their own. The pre-allocated instances that AfxThrow...
// throws are never freed, so a memory exception can be raised when memory is gone.
class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)

 public:
  CSimpleException() = default;
  explicit CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

 protected:
  virtual LPCSTR DefaultMessage() const = 0;
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)

 public:
  CMemoryException() = default;
  explicit CMemoryException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}

 protected:
  LPCSTR DefaultMessage() const override;
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)

 public:
  CNotSupportedException() = default;
  explicit CNotSupportedException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}

 protected:
  LPCSTR DefaultMessage() const override;
};

// The user cancelled: reported already or not at all, so it carries no message.
class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)

 public:
  CUserException() = default;
  explicit CUserException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

 protected:
  LPCSTR DefaultMessage() const override;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)

 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);

  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  // The cause for a Windows error code or a C library errno value.
  static int OsErrorToException(LONG lOsError);
  static int ErrnoToException(int nErrno);
  [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
  [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)

 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

  explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);

  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);

// Frees a caught exception when its CATCH block is left, unless THROW_LAST passed it on.
class AfxExceptionAutoDelete {
 public:
  explicit AfxExceptionAutoDelete(CException* e) : m_pException(e) {}
  ~AfxExceptionAutoDelete() {
    if (m_pException != nullptr) {
      m_pException->Delete();
    }
  }
  AfxExceptionAutoDelete(const AfxExceptionAutoDelete&) = delete;
  AfxExceptionAutoDelete& operator=(const AfxExceptionAutoDelete&) = delete;
  void Release() { m_pException = nullptr; }

 private:
  CException* m_pException;
};

// The macro form of try/catch. As in the framework, an exception caught by CATCH is freed
// at the end of its block; code that catches with plain `catch (CException* e)` calls Delete.
// A failed `new` inside TRY arrives as the memory exception, as the framework's `new` raises it.
#define TRY \
  try {     \
    try {
#define CATCH(class_name, e)                       \
  }                                                \
  catch (const std::bad_alloc&) {                  \
    AfxThrowMemoryException();                     \
  }                                                \
  }                                                \
  catch (class_name * e) {                         \
    AfxExceptionAutoDelete _afxExceptionDelete(e); \
    {
#define AND_CATCH(class_name, e)                   \
  }                                                \
  }                                                \
  catch (class_name * e) {                         \
    AfxExceptionAutoDelete _afxExceptionDelete(e); \
    {
#define END_CATCH \
  }               \
  }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
#define THROW(e) throw e
#define THROW_LAST()                  \
  do {                                \
    _afxExceptionDelete.Release();    \
    throw;                            \
  } while (false)

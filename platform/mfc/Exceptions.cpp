#include "platform/mfc/Exceptions.h"

#include <cerrno>
#include <cstring>

#include "platform/win32/WinError.h"
#include "platform/win32/MessageBox.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

BOOL CopyMessage(LPCSTR text, LPTSTR lpszError, UINT nMaxError) {
  if (lpszError == nullptr || nMaxError == 0) {
    return FALSE;
  }
  const std::size_t n = std::min<std::size_t>(std::strlen(text), nMaxError - 1);
  std::memcpy(lpszError, text, n);
  lpszError[n] = '\0';
  return TRUE;
}

BOOL NoMessage(LPTSTR lpszError, UINT nMaxError) {
  if (lpszError != nullptr && nMaxError > 0) {
    lpszError[0] = '\0';
  }
  return FALSE;
}

// Messages name the file when it is known.
CString WithFileName(LPCSTR text, const CString& fileName) {
  CString name = fileName.IsEmpty() ? CString("an unnamed file") : fileName;
  CString message;
  message.Format(text, static_cast<LPCSTR>(name));
  return message;
}

}  // namespace

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

void CException::Delete() {
  if (m_bAutoDelete) {
    delete this;
  }
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != nullptr) {
    *pnHelpContext = 0;
  }
  return NoMessage(lpszError, nMaxError);
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  char text[512];
  CString message;
  if (GetErrorMessage(text, sizeof text)) {
    message = text;
  } else if (nMessageID == 0 || !message.LoadString(nMessageID)) {
    message = "No error message is available.";
  }
  return AfxMessageBox(message, nType, 0);
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != nullptr) {
    *pnHelpContext = 0;
  }
  return CopyMessage(DefaultMessage(), lpszError, nMaxError);
}

LPCSTR CMemoryException::DefaultMessage() const {
  return "Out of memory.";
}

LPCSTR CNotSupportedException::DefaultMessage() const {
  return "The operation is not supported.";
}

LPCSTR CUserException::DefaultMessage() const {
  return "";
}

BOOL CUserException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != nullptr) {
    *pnHelpContext = 0;
  }
  return NoMessage(lpszError, nMaxError);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != nullptr) {
    *pnHelpContext = static_cast<UINT>(m_cause);
  }
  static const char* const kTexts[] = {
      "No error occurred while accessing %s.",
      "An unexpected error occurred while accessing %s.",
      "%s was not found.",
      "%s contains an invalid path.",
      "%s could not be opened because there are too many open files.",
      "Access to %s was denied.",
      "An incorrect file handle was associated with %s.",
      "%s could not be removed because it is the current directory.",
      "%s could not be created because the directory is full.",
      "Seek failed on %s.",
      "A hardware I/O error was reported while accessing %s.",
      "A sharing violation occurred while accessing %s.",
      "A locking violation occurred while accessing %s.",
      "Disk full while accessing %s.",
      "An attempt was made to access %s past its end.",
  };
  const int count = static_cast<int>(sizeof kTexts / sizeof kTexts[0]);
  const char* text = (m_cause >= 0 && m_cause < count) ? kTexts[m_cause] : kTexts[genericException];
  return CopyMessage(WithFileName(text, m_strFileName), lpszError, nMaxError);
}

int CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case NO_ERROR:
      return none;
    case ERROR_FILE_NOT_FOUND:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
      return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return accessDenied;
    case ERROR_INVALID_HANDLE:
      return invalidFile;
    case ERROR_NEGATIVE_SEEK:
      return badSeek;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
      return hardIO;
    case ERROR_SHARING_VIOLATION:
      return sharingViolation;
    case ERROR_LOCK_VIOLATION:
      return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF:
      return endOfFile;
    default:
      return genericException;
  }
}

int CFileException::ErrnoToException(int nErrno) {
  switch (nErrno) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case EINVAL:
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    case EBUSY:
    case ETXTBSY:
      return sharingViolation;
    case EAGAIN:
    case EDEADLK:
      return lockViolation;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return diskFull;
    default:
      return genericException;
  }
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  if (lOsError != 0) {
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
  }
  AfxThrowFileException(genericException, lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != nullptr) {
    *pnHelpContext = static_cast<UINT>(m_cause);
  }
  static const char* const kTexts[] = {
      "No error occurred while reading or writing %s.",
      "An unexpected error occurred while reading or writing %s.",
      "An attempt was made to write to %s while reading it.",
      "An attempt was made to read %s past its end; the file is damaged or incomplete.",
      "An attempt was made to read from %s while writing it.",
      "%s has an invalid format.",
      "%s contains an unexpected object.",
      "%s contains an object of an unsupported version.",
  };
  const int count = static_cast<int>(sizeof kTexts / sizeof kTexts[0]);
  const char* text = (m_cause >= 0 && m_cause < count) ? kTexts[m_cause] : kTexts[genericException];
  return CopyMessage(WithFileName(text, m_strFileName), lpszError, nMaxError);
}

void AfxThrowMemoryException() {
  static CMemoryException instance(FALSE);
  throw &instance;
}

void AfxThrowNotSupportedException() {
  static CNotSupportedException instance(FALSE);
  throw &instance;
}

void AfxThrowUserException() {
  throw new CUserException;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}

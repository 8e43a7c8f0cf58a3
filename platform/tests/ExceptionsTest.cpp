/*
 * Raises each kind of framework exception and checks its class, cause, message text and lifetime.
 * Exceptions travel as pointers, so ownership runs through the tests: a plain C++ catch block
 * calls Delete itself, while the TRY and CATCH macros free what they caught unless THROW_LAST
 * passes it on. The remaining tests cover the mapping from system error numbers to causes and the
 * turning of a failed allocation into the memory exception.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/mfc/Exceptions.h"
#include "platform/win32/WinError.h"

TEST(Exceptions, ThrownByPointerAndCaughtAsTheBase) {
  struct Case {
    // Lambdas without captures convert to plain function pointers, so one table can hold throw
    // helpers that take different arguments.
    void (*raise)();
    CRuntimeClass* kind;
  };
  const Case cases[] = {
      {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
      {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
      {[] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
      {[] { AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, "a.crs"); },
       RUNTIME_CLASS(CFileException)},
      {[] { AfxThrowArchiveException(CArchiveException::endOfFile, "b.crs"); }, RUNTIME_CLASS(CArchiveException)},
  };
  for (const Case& c : cases) {
    // Without this flag a helper that returned without throwing would pass unnoticed, since the
    // checks in the handler would not run.
    bool caught = false;
    try {
      c.raise();
    } catch (CException* e) {
      caught = true;
      EXPECT_TRUE(e->IsKindOf(c.kind)) << c.kind->m_lpszClassName;
      e->Delete();  // the sanitizer build catches a double free of the shared instances
    }
    EXPECT_TRUE(caught) << c.kind->m_lpszClassName;
  }
  // The memory exception is one shared instance that survives Delete.
  CException* first = nullptr;
  CException* second = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    first = e;
    e->Delete();
  }
  // Caught by its own class this time, by the base class above; both handlers must receive the
  // same object. Only the addresses are compared after Delete.
  try {
    AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    second = e;
    e->Delete();
  }
  EXPECT_EQ(first, second);
}

TEST(Exceptions, ErrorMessagesNameCauseAndFileAndRespectTheBuffer) {
  CFileException fileError(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "course.crs");
  char text[256];
  UINT help = 99;
  ASSERT_TRUE(fileError.GetErrorMessage(text, sizeof text, &help));
  EXPECT_NE(std::string(text).find("course.crs"), std::string::npos);
  EXPECT_NE(std::string(text).find("not found"), std::string::npos);

  CArchiveException archiveError(CArchiveException::endOfFile, "x.crs");
  ASSERT_TRUE(archiveError.GetErrorMessage(text, sizeof text));
  EXPECT_NE(std::string(text).find("past its end"), std::string::npos);

  // Six bytes hold five characters and the terminator, so the message is cut to "Out o" and the
  // call still succeeds.
  char small[6];
  ASSERT_TRUE(CMemoryException().GetErrorMessage(small, sizeof small));
  EXPECT_STREQ(small, "Out o");

  // Unknown causes from a damaged caller still give a message rather than reading past the table.
  CArchiveException odd(1234);
  EXPECT_TRUE(odd.GetErrorMessage(text, sizeof text));
  // Puts a character in the buffer first, so the empty string below proves that the call wrote a
  // terminator even though it returned FALSE.
  text[0] = 'x';
  EXPECT_FALSE(CUserException().GetErrorMessage(text, sizeof text));
  EXPECT_STREQ(text, "");
  // With a size of 0 there is no room even for a terminator, so the call has to report failure.
  EXPECT_FALSE(CException().GetErrorMessage(text, 0));
}

TEST(Exceptions, SystemErrorsMapToCauses) {
  // Each row pairs a Windows error with an errno value that must give the same cause. The last row
  // uses numbers outside the mapping, which fall back to genericException.
  struct Case {
    LONG os;
    int errnoValue;
    int cause;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT, CFileException::fileNotFound},
      {ERROR_PATH_NOT_FOUND, ENOTDIR, CFileException::badPath},
      {ERROR_ACCESS_DENIED, EACCES, CFileException::accessDenied},
      {ERROR_SHARING_VIOLATION, EBUSY, CFileException::sharingViolation},
      {ERROR_DISK_FULL, ENOSPC, CFileException::diskFull},
      {ERROR_TOO_MANY_OPEN_FILES, EMFILE, CFileException::tooManyOpenFiles},
      {12345, 9999, CFileException::genericException},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CFileException::OsErrorToException(c.os), c.cause) << c.os;
    EXPECT_EQ(CFileException::ErrnoToException(c.errnoValue), c.cause) << c.errnoValue;
  }
  try {
    CFileException::ThrowErrno(ENOENT, "missing.txt");
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    // The number handed to ThrowErrno is kept unchanged beside the cause derived from it.
    EXPECT_EQ(e->m_lOsError, ENOENT);
    EXPECT_EQ(e->m_strFileName, "missing.txt");
    e->Delete();
  }
}

TEST(Exceptions, MacroFormFreesCaughtExceptionsAndRethrowsWithThrowLast) {
  int handled = 0;
  TRY {
    AfxThrowArchiveException(CArchiveException::badClass);
  }
  // Handlers are tried in order by class. An archive exception is no CFileException, so this one
  // must be passed over for the next.
  CATCH(CFileException, e) {
    (void)e;
    ADD_FAILURE() << "wrong handler";
  }
  // No Delete here: the macros free the exception when the block ends, and a second free would be
  // an error.
  AND_CATCH(CArchiveException, e) {
    EXPECT_EQ(e->m_cause, CArchiveException::badClass);
    ++handled;
  }
  END_CATCH
  EXPECT_EQ(handled, 1);

  // THROW_LAST hands the same object on; the outer plain catch owns it then.
  CException* inner = nullptr;
  try {
    TRY {
      AfxThrowUserException();
    }
    CATCH_ALL(e) {
      inner = e;
      THROW_LAST();
    }
    END_CATCH_ALL
  } catch (CException* e) {
    EXPECT_EQ(e, inner);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CUserException)));
    e->Delete();
  }
  // Shows that the CATCH_ALL block ran; if nothing had been thrown, the comparison in the outer
  // handler would have been skipped too.
  EXPECT_NE(inner, nullptr);
}

// The allocation failure is a C++ object thrown by value, which a handler for a CMemoryException
// pointer would not match by itself. TRY has to translate it first.
TEST(Exceptions, FailedAllocationInsideTryArrivesAsTheMemoryException) {
  bool caught = false;
  TRY {
    throw std::bad_alloc();
  }
  CATCH(CMemoryException, e) {
    caught = e->IsKindOf(RUNTIME_CLASS(CMemoryException)) != FALSE;
  }
  END_CATCH
  EXPECT_TRUE(caught);
}

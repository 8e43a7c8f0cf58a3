// A document's save goes to a file beside the target that replaces it only when complete, so a
// save that fails at any write leaves the old file as it was and no stray file beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/Exceptions.h"
#include "platform/tests/FileTestFolder.h"
#include "platform/win32/MessageBox.h"

namespace {

// A file whose nth write fails as a full disk would.
class FailingFile : public CFile {
 public:
  explicit FailingFile(int failAt) : failAt_(failAt) {}
  void Write(const void* lpBuf, UINT nCount) override {
    if (++writes_ == failAt_) AfxThrowFileException(CFileException::diskFull, 28, GetFilePath());
    CFile::Write(lpBuf, nCount);
  }
  int writes_ = 0;

 private:
  int failAt_;
};

// Writes its text in small pieces, so the archive hands the file one full buffer after another.
class TextDoc : public CDocument {
 public:
  std::string text;
  int failAt = 0;  // 0: no write fails
  int writesSeen = 0;

  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      for (size_t at = 0; at < text.size(); at += 1000)
        ar.Write(text.data() + at, static_cast<UINT>(std::min<size_t>(1000, text.size() - at)));
    } else {
      text.assign(static_cast<size_t>(ar.GetFile()->GetLength()), '\0');
      ar.Read(text.data(), static_cast<UINT>(text.size()));
    }
  }
  CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) override {
    auto* file = new FailingFile(failAt);
    if (!file->Open(lpszFileName, nOpenFlags, pError)) {
      delete file;
      return nullptr;
    }
    return file;
  }
  void ReleaseFile(CFile* pFile, BOOL bAbort) override {
    if (auto* failing = dynamic_cast<FailingFile*>(pFile)) writesSeen = failing->writes_;
    CDocument::ReleaseFile(pFile, bAbort);
  }
};

TEST(DocumentFile, ASaveThatFailsAtAnyWriteKeepsTheOldFile) {
  TempFolder folder;
  const std::string path = folder / "course.lyc";
  TextDoc doc;
  doc.text = std::string(3 * 4096 + 17, 'o');
  ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
  const int writes = doc.writesSeen;
  ASSERT_GE(writes, 4);
  const std::string old = TempFolder::Read(path);

  doc.text = std::string(3 * 4096 + 17, 'n');
  for (int failAt = 1; failAt <= writes; ++failAt) {
    SCOPED_TRACE(failAt);
    ClearRecordedMessageBoxes();
    doc.failAt = failAt;
    doc.SetModifiedFlag(TRUE);
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(RecordedMessageBoxes().size(), 1u);  // the failure is reported
    EXPECT_EQ(TempFolder::Read(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  }
  doc.failAt = 0;
  ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
  TextDoc reader;
  ASSERT_TRUE(reader.OnOpenDocument(path.c_str()));
  EXPECT_EQ(reader.text, doc.text);
}

}  // namespace

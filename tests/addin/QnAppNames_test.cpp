/*
 * Checks how the application object judges and builds file names, and how it converts dates to and
 * from English text. Most of these are static functions tested with tables of names. The native
 * document extension is different: it belongs to the host, so the test changes it there and
 * expects the same application object to follow.
 */
#include "AddinTestSupport.h"
#include "QnAppU.h"

#include <gtest/gtest.h>

using addintest::AddinTest;

TEST(QnAppNamesTest, EnsureProjectFileNameExtAndIsQnProjectFile) {
  struct Row {
    const char* Name;
    const char* Ensured;
    bool IsProject;
  };
  // The extension is compared with case, so "Book.QNPRJ" is not a project file and becomes
  // "Book.QNPRJ.qnprj". A name that has the exact extension is returned unchanged.
  const Row rows[] = {
      {"a.qnprj", "a.qnprj", true},
      {"/b/Saga.qnprj", "/b/Saga.qnprj", true},
      {"Book.QNPRJ", "Book.QNPRJ.qnprj", false},
      {"Book.Qnprj", "Book.Qnprj.qnprj", false},
      {"Book", "Book.qnprj", false},
      {"Book.docx", "Book.docx.qnprj", false},
      {"qnprj", "qnprj.qnprj", false},
      {".qnprj", ".qnprj", true},
      {"", ".qnprj", false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TQnApp::EnsureProjectFileNameExt(r.Name), r.Ensured) << r.Name;
    EXPECT_EQ(TQnApp::IsQnProjectFile(r.Name), r.IsProject) << r.Name;
  }
}

TEST(QnAppNamesTest, TextFilesAreTheSharedTextExtensions) {
  for (const char* f : {"a.txt", "B.MD", "c.json", "d.Csv", "/x/y.adoc", "e.xml"}) EXPECT_TRUE(TQnApp::IsTextFile(f)) << f;
  // Only the last extension of the file name itself counts: "c.txt.bak" ends in .bak, and the .txt
  // in "/dir.txt/file" belongs to the folder.
  for (const char* f : {"a.docx", "b.pdf", "txt", "c.txt.bak", "", "/dir.txt/file"})
    EXPECT_FALSE(TQnApp::IsTextFile(f)) << f;
}

TEST_F(AddinTest, NativeExtensionsFollowTheHost) {
  TQnApp* app = QnApp();
  EXPECT_EQ(app->GetMainDocExt(true), ".docx");
  EXPECT_TRUE(app->IsNativeExt(".DOCX"));
  EXPECT_TRUE(app->IsNativeDocFile("/b/Chapter.Docx"));
  EXPECT_FALSE(app->IsNativeDocFile("/b/Chapter.doc"));
  EXPECT_EQ(app->GetOpenSaveDialogFilterForNativeDocs(), "MS Word Document (*.docx)|*.docx");
  // Changed while the object exists, so an extension remembered from the calls above would fail
  // here.
  Host->MainExt = ".doc";
  EXPECT_EQ(app->GetMainDocExt(false), "doc");
  EXPECT_TRUE(app->IsNativeDocFile("/b/Chapter.doc"));
  EXPECT_EQ(app->GetOpenSaveDialogFilterForNativeDocs(), "MS Word Document (*.doc)|*.doc");
}

TEST_F(AddinTest, WordDocxFilterIsDescribedByItsText) {
  EXPECT_EQ(TQnApp::GetWordDocxFileDialogFilter(), "Word Documents (*.docx)|*.docx|All Files (*.*)|*.*");
}

TEST_F(AddinTest, EnglishDatesAreTheWordServicesRoutines) {
  // 2024-03-05 14:07:09
  const double t = 45356 + (14 * 3600 + 7 * 60 + 9) / 86400.0;
  EXPECT_EQ(TQnApp::DateTimeToEnglishStr(t), "3/5/2024 2:07:09 PM");
  EXPECT_NEAR(TQnApp::EnglishStrToDateTime("3/5/2024 2:07:09 PM"), t, 1e-9);
  // Unreadable text gives 0 and no exception.
  EXPECT_EQ(TQnApp::EnglishStrToDateTime("not a date"), 0);
}

/*
 * Checks how a project file name and its working document name are derived from each other, how
 * such names are recognised, and what start-up and the application name setting do. The name tests
 * run tables of samples through string functions, so their paths need not exist on disk. The last
 * two tests work on process-wide state, the per-user folder and the parameter store, and therefore
 * put their checks between QnGlobalInit and QnGlobalFinalize.
 */
#include "QnAppSettingsU.h"
#include "QnGlobalU.h"

#include "paths/PlatformPaths.h"
#include "params/ParamStore.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The last extension is replaced by the marker plus the given extension, and a missing dot is
// supplied, so "docx" and ".docx" give the same name. An empty result stands for a path that has
// no usable base name.
TEST(QnGlobal, ProjectFileToWorkingDocument) {
  const struct {
    const char* prj;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"/books/Saga.qnprj", ".docx", "/books/Saga_QNTempWorking.docx"},
      {"/books/Saga.qnprj", ".doc", "/books/Saga_QNTempWorking.doc"},
      {"/books/Saga.qnprj", "docx", "/books/Saga_QNTempWorking.docx"},
      {"Saga.qnprj", ".docx", "Saga_QNTempWorking.docx"},
      {"/books/My.Saga.qnprj", ".docx", "/books/My.Saga_QNTempWorking.docx"},
      {"/my.books/Saga.qnprj", ".docx", "/my.books/Saga_QNTempWorking.docx"},
      {"/x_QNTempWorking/Saga.qnprj", ".docx", "/x_QNTempWorking/Saga_QNTempWorking.docx"},
      // no dot in the file name: nothing, even when a folder has one
      {"/books/Saga", ".docx", ""},
      {"/my.books/Saga", ".docx", ""},
      {"/books/.qnprj", ".docx", ""},
      {"", ".docx", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prj);
    EXPECT_EQ(PrjFileNameToWorkingDocFileName(QString::fromUtf8(c.prj), QString::fromUtf8(c.ext)),
              QString::fromUtf8(c.expected));
  }
}

// The extension is cut off first and the marker is then looked for, in either case, at the very
// end of what remains. A dot in a folder name must not pass for an extension.
TEST(QnGlobal, WorkingDocumentToProjectFile) {
  const struct {
    const char* doc;
    const char* expected;
  } cases[] = {
      {"/books/Saga_QNTempWorking.docx", "/books/Saga.qnprj"},
      {"/books/Saga_qntempworking.docx", "/books/Saga.qnprj"},
      {"/books/Saga.docx", "/books/Saga.qnprj"},
      {"/books/Saga_QNTempWorking", "/books/Saga.qnprj"},
      {"/my.books/Saga_QNTempWorking", "/my.books/Saga.qnprj"},
      {"/my.books/Saga_QNTempWorking.docx", "/my.books/Saga.qnprj"},
      // a folder of that name is left alone
      {"/x_QNTempWorking/Saga_QNTempWorking.docx", "/x_QNTempWorking/Saga.qnprj"},
      {"/x_QNTempWorking/Saga.docx", "/x_QNTempWorking/Saga.qnprj"},
      // only the one at the end of the base name goes
      {"/books/A_QNTempWorking_QNTempWorking.docx", "/books/A_QNTempWorking.qnprj"},
      {"/books/A_QNTempWorkingX.docx", "/books/A_QNTempWorkingX.qnprj"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(WorkingDocFileNameToPrjFileName(QString::fromUtf8(c.doc)), QString::fromUtf8(c.expected));
  }
}

TEST(QnGlobal, TheTwoDerivationsAreEachOthersInverse) {
  // The third project already ends in the marker: its document becomes
  // Saga_QNTempWorking_QNTempWorking.docx, and removing one marker gives the project name back.
  for (const QString& prj : {QStringLiteral("/b/Saga.qnprj"), QStringLiteral("/b.c/My.Saga.qnprj"),
                            QStringLiteral("/x_QNTempWorking/Saga_QNTempWorking.qnprj")}) {
    SCOPED_TRACE(prj.toStdString());
    const QString doc = PrjFileNameToWorkingDocFileName(prj, QStringLiteral(".docx"));
    EXPECT_TRUE(IsTempWorkingDocFileName(doc));
    EXPECT_EQ(WorkingDocFileNameToPrjFileName(doc), prj);
  }
}

// Just the last extension is set aside, so Saga_QNTempWorking.x.docx leaves a base ending in ".x"
// and is refused.
TEST(QnGlobal, RecognisesWorkingDocumentNames) {
  const struct {
    const char* name;
    bool expected;
  } cases[] = {
      {"Saga_QNTempWorking.docx", true},
      {"/b/saga_qntempworking.DOCX", true},
      {"/b/Saga_QNTempWorking", true},
      {"Saga.docx", false},
      {"/x_QNTempWorking/Saga.docx", false},
      {"/b/Saga_QNTempWorking.x.docx", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsTempWorkingDocFileName(QString::fromUtf8(c.name)), c.expected);
  }
}

TEST(QnGlobal, ThePerUserFolderIsMadeAtStartUnderTheRoamingFolder) {
  const QString folder = GetAppDataFolder();
  EXPECT_EQ(folder, qn::PlatformFolder(qn::TPlatformFolder::RoamingAppData) + QStringLiteral("/Quillnest"));
  // Removes the folder with all its contents, so that its presence afterwards proves that
  // QnGlobalInit made it.
  QDir(folder).removeRecursively();
  QnGlobalInit();
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
  QnGlobalFinalize();
}

TEST(QnGlobal, TheApplicationNameIsAPlainSetting) {
  QnGlobalInit();
  EXPECT_EQ(QnAppName(), "Quillnest");
  // The new value shows at the next QnAppName call, without another QnGlobalInit.
  qn::TParamStore::Instance().SetStr(confAppName, QStringLiteral("Quillnest Beta"));
  EXPECT_EQ(QnAppName(), "Quillnest Beta");
  qn::TParamStore::Instance().SetStr(confAppName, QStringLiteral("  "));
  EXPECT_EQ(QnAppName(), "Quillnest") << "a blank value falls back to the default";
  QnGlobalFinalize();
}

}  // namespace

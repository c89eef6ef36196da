// Intermediate document file names: their form, and that they are deleted
// with what the library deferred since it was loaded.
#include "QnIntermediateFilesU.h"

#include "TobrinUtils.h"
#include "ZuPendingDeletionsU.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(QnIntermediateFiles, NamedInTheTemporaryFolderAndDeletedWithTheLibrarysPendingFiles) {
  const quint64 loaded = PendingDeletionsMark();
  const QString name = NewIntermediateFileName(QStringLiteral(".docx"));
  const QFileInfo info(name);
  EXPECT_EQ(info.absolutePath(), TZuHelper::GetTempDir());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^QN_[0-9A-F]{32}\\.docx$")).match(info.fileName()).hasMatch())
      << name.toStdString();
  EXPECT_NE(NewIntermediateFileName(QStringLiteral(".docx")), name);
  EXPECT_TRUE(PendingDeletions().contains(name));

  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  RunPendingDeletionsSince(loaded);
  EXPECT_FALSE(QFileInfo::exists(name));
  EXPECT_FALSE(PendingDeletions().contains(name));
}

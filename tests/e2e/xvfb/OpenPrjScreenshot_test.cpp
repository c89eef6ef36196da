// The open-project dialog in a real window: qn-wordhost's scripted mode
// under xvfb-run with the real add-in. The script makes two projects with
// Create New Project, closing each (which lists it among the recent
// projects), then clicks Open Project with a snapshot of the dialog asked
// for: its picture is saved as openprj.png in the build's artifacts folder
// and the dialog closed as Esc closes it.
#include "E2eProject.h"
#include "XvfbHostRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(OpenPrjScreenshot, TheOpenProjectDialogListsTheTwoRecentProjects) {
  const QString png = xvfbtest::FreshPicture(QStringLiteral(QN_ARTIFACTS "/openprj.png"));
  QTemporaryDir root;
  const QString library = e2etest::CopyAddinLibraryInto(root.path(), QStringLiteral(QN_INKHARBOR64));
  ASSERT_FALSE(library.isEmpty());

  const QString script = root.filePath("openprj.qnscript");
  qntest::WriteFile(script, QStringLiteral("regsvr /user '%1'\n"
                                           "start\n"
                                           "answer save-file \"$TMP/Novel.qnprj\"\n"
                                           "click \"Quillnest/Projects/Create New Project\"\n"
                                           "wait shown frmPrjMgr/treePrj 10000\n"
                                           "close\n"
                                           "answer save-file \"$TMP/Poems.qnprj\"\n"
                                           "click \"Quillnest/Projects/Create New Project\"\n"
                                           "wait shown frmPrjMgr/treePrj 10000\n"
                                           "close\n"
                                           "snapshot frmOpenPrj '%2'\n"
                                           "click \"Quillnest/Projects/Open Project\"\n"
                                           "quit\n")
                                .arg(library, png)
                                .toUtf8());
  const xvfbtest::TScriptRun run = xvfbtest::RunHostScript(QStringLiteral(QN_WORDHOST), root.path(), script);
  ASSERT_TRUE(xvfbtest::RanCleanly(run));
  const std::string transcript = run.transcript.toStdString();

  // Taken once painted, at the dialog's size, then closed: Open Project
  // returned without opening anything.
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("snapshot: frmOpenPrj (.+) (\\d+)x(\\d+)\n")).match(run.transcript);
  ASSERT_TRUE(m.hasMatch()) << transcript;
  EXPECT_EQ(m.captured(1), png);
  const QImage image(png);
  ASSERT_FALSE(image.isNull()) << transcript;
  EXPECT_EQ(image.size(), QSize(m.captured(2).toInt(), m.captured(3).toInt()));
  EXPECT_GE(image.width(), 400);
  EXPECT_GE(image.height(), 200);
  EXPECT_TRUE(run.transcript.contains("> click \"Quillnest/Projects/Open Project\"\nsnapshot: ")) << transcript;
  // The two rows at the top of the list: their texts ink the list's white
  // there, and nothing below them does.
  const int rowsTop = image.height() / 10, rowsHeight = image.height() / 8;
  const QRect rows(image.width() / 20, rowsTop, image.width() * 9 / 10, rowsHeight);
  const QRect below(image.width() / 20, rowsTop + rowsHeight * 2, image.width() * 9 / 10, image.height() / 2);
  const xvfbtest::TPixelSample inked = xvfbtest::SampleDiffering(image, rows, qRgb(255, 255, 255));
  const xvfbtest::TPixelSample empty = xvfbtest::SampleDiffering(image, below, qRgb(255, 255, 255));
  EXPECT_GT(inked.differing, 0) << inked.differing << " of " << inked.sampled;
  EXPECT_EQ(empty.differing, 0) << empty.differing << " of " << empty.sampled;
}

}  // namespace

// The project manager pane in a real window: qn-wordhost's scripted mode
// under xvfb-run with the real add-in, opening the working document of a
// project made by the test; the frame's pictures are saved as PNG in the
// build's artifacts folder: prjmgr.png with the Home tab up, and
// quillnest-ribbon.png with the add-in's tab up. The picture is the frame's
// size, the outline lists the project's folders (the script selects one),
// the left region shows the pane rather than the editor's background and
// starts right below the tabs pane's strip, and every group of the add-in's tab is
// drawn at full size inside the ribbon.
#include "E2eProject.h"
#include "XvfbHostRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PrjMgrScreenshot, TheProjectManagerPaneShowsTheOutlineOfTheOpenedProject) {
  const QString png = xvfbtest::FreshPicture(QStringLiteral(QN_ARTIFACTS "/prjmgr.png"));
  const QString ribbonPng = xvfbtest::FreshPicture(QStringLiteral(QN_ARTIFACTS "/quillnest-ribbon.png"));
  QTemporaryDir root;
  const QString library = e2etest::CopyAddinLibraryInto(root.path(), QStringLiteral(QN_INKHARBOR64));
  ASSERT_FALSE(library.isEmpty());
  const e2etest::TE2eProject made = e2etest::MakeProjectWithWorkingDocument(root.filePath("projects"), "Novel");
  ASSERT_FALSE(made.file.isEmpty());

  // The working document closes (with its project) before Word quits.
  const QString script = root.filePath("prjmgr.qnscript");
  qntest::WriteFile(script, QStringLiteral("regsvr /user '%1'\n"
                                           "start\n"
                                           "open '%2'\n"
                                           "wait pane-visible TPanPrjMgr 10000\n"
                                           "expect pane-visible TPanDocMetaData\n"
                                           "select-item frmPrjMgr/treePrj 'Research Folder'\n"
                                           "print-layout\n"
                                           "screenshot '%3'\n"
                                           "click Quillnest\n"
                                           "print-layout\n"
                                           "screenshot '%4'\n"
                                           "close\n"
                                           "quit\n")
                                .arg(library, made.workingDoc, png, ribbonPng)
                                .toUtf8());
  const xvfbtest::TScriptRun run = xvfbtest::RunHostScript(QStringLiteral(QN_WORDHOST), root.path(), script);
  ASSERT_TRUE(xvfbtest::RanCleanly(run));
  const std::string transcript = run.transcript.toStdString();

  const xvfbtest::TFrameShot shot = xvfbtest::ReadFrameShot(png, run.transcript);
  ASSERT_TRUE(shot.problem.isEmpty()) << shot.problem.toStdString() << "\n" << transcript;
  EXPECT_EQ(shot.image.size(), shot.frame);
  EXPECT_GE(shot.left.width(), 150) << transcript;
  EXPECT_TRUE(QRect(QPoint(0, 0), shot.image.size()).contains(shot.left)) << transcript;
  const xvfbtest::TPixelSample& s = shot.leftSample;
  ASSERT_GT(s.sampled, 100);
  // The pane draws its own parts (bars, rows, lines); the outline's white
  // rows may match the editor's white.
  EXPECT_GT(s.differing, s.sampled / 20) << s.differing << " of " << s.sampled;

  // Between the ribbon and the side panes only the tabs pane's strip, 28
  // pixels high.
  const QRect ribbon = xvfbtest::LayoutRect(run.transcript, QStringLiteral("ribbon"));
  ASSERT_TRUE(ribbon.isValid()) << transcript;
  EXPECT_EQ(shot.left.top(), ribbon.bottom() + 1 + 28) << transcript;

  // The Quillnest tab at the frame's width: every group shown at full size
  // inside the ribbon, its name below its buttons.
  EXPECT_TRUE(QImage(ribbonPng).size() == shot.frame) << transcript;
  const QStringList groups = xvfbtest::RibbonGroups(run.transcript.mid(run.transcript.indexOf("> click Quillnest")));
  EXPECT_EQ(groups.size(), 4) << transcript;
  for (const QString& line : groups) {
    SCOPED_TRACE(line.toStdString());
    const QRect group = xvfbtest::LayoutRect(line, QStringLiteral("ribbon group"));
    EXPECT_TRUE(ribbon.contains(group));
    EXPECT_TRUE(line.endsWith(QStringLiteral(" large")));
  }
}

}  // namespace

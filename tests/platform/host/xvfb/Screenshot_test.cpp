// The host in a real window: qn-wordhost's scripted mode under xvfb-run with
// the test add-in, its frame's picture saved as PNG (kept in the build's
// artifacts folder). The picture is the frame's size, the left region shows
// the pane rather than the editor's background, and the ribbon has the
// add-in's page.
#include "XvfbHostRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(HostScreenshot, TheFrameUnderXvfbShowsTheAddinsPaneAndTab) {
  const QString png = xvfbtest::FreshPicture(QStringLiteral(QN_ARTIFACTS "/host-screenshot.png"));
  QTemporaryDir root;
  const QString script = root.filePath("shot.qnscript");
  qntest::WriteFile(script, QStringLiteral("regsvr '%1'\n"
                                           "start\n"
                                           "pane-restore TTestLeft\n"
                                           "expect pane-visible TTestLeft\n"
                                           "expect control-drawn QnTestTab\n"
                                           "print-layout\n"
                                           "screenshot '%2'\n"
                                           "quit\n")
                                .arg(QStringLiteral(QN_TEST_ADDIN), png)
                                .toUtf8());
  const xvfbtest::TScriptRun run = xvfbtest::RunHostScript(QStringLiteral(QN_WORDHOST), root.path(), script);
  ASSERT_TRUE(xvfbtest::RanCleanly(run));
  const std::string transcript = run.transcript.toStdString();

  // The add-in's page is in the ribbon's tab widget.
  EXPECT_TRUE(run.transcript.contains("ribbon page QnTestTab \"&Test\"")) << transcript;
  const xvfbtest::TFrameShot shot = xvfbtest::ReadFrameShot(png, run.transcript);
  ASSERT_TRUE(shot.problem.isEmpty()) << shot.problem.toStdString() << "\n" << transcript;
  EXPECT_EQ(shot.image.size(), shot.frame);
  const xvfbtest::TPixelSample& s = shot.leftSample;
  ASSERT_GT(s.sampled, 100);
  EXPECT_GT(s.differing, s.sampled * 9 / 10) << s.differing << " of " << s.sampled;
}

}  // namespace

// The project manager pane in a real window: qn-wordhost's scripted mode
// under xvfb-run with the real add-in, opening the working document of a
// project made by the test; the frame's picture is saved as PNG in the
// build's artifacts folder (prjmgr.png). The picture is the frame's size,
// the outline lists the project's folders (the script selects one), and
// the left region shows the pane rather than the editor's background.
#include "E2eProject.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QRect ParseRect(const QString& transcript, const QString& name) {
  static const QRegularExpression number(QStringLiteral("(\\d+),(\\d+) (\\d+)x(\\d+)"));
  for (const QString& line : transcript.split('\n'))
    if (line.startsWith(name + ' ')) {
      const auto m = number.match(line);
      if (m.hasMatch())
        return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
  return {};
}

TEST(PrjMgrScreenshot, TheProjectManagerPaneShowsTheOutlineOfTheOpenedProject) {
  const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
  ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is missing; scripts/setup.sh installs it";
  QDir().mkpath(QN_ARTIFACTS);
  const QString png = QStringLiteral(QN_ARTIFACTS "/prjmgr.png");
  QFile::remove(png);
  QTemporaryDir root;
  // The library is registered from a copy: registering writes its INI beside it.
  const QString library = root.filePath("addin/Inkharbor64.so");
  ASSERT_TRUE(QDir().mkpath(root.filePath("addin")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QN_INKHARBOR64), library));
  const e2etest::TE2eProject made = e2etest::MakeProjectWithWorkingDocument(root.filePath("projects"), "Novel");
  ASSERT_FALSE(made.file.isEmpty());

  const QString script = root.filePath("prjmgr.qnscript");
  qntest::WriteFile(script, QStringLiteral("regsvr /user '%1'\n"
                                           "start\n"
                                           "open '%2'\n"
                                           "wait pane-visible TPanPrjMgr 10000\n"
                                           "expect pane-visible TPanDocMetaData\n"
                                           "select-item frmPrjMgr/treePrj 'Research Folder'\n"
                                           "print-layout\n"
                                           "screenshot '%3'\n"
                                           "close\n"
                                           "quit\n")
                                .arg(library, made.workingDoc, png)
                                .toUtf8());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("QN_PLATFORM_ROOT", root.path());
  env.remove("DISPLAY");
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(xvfbRun, {"-a", "-s", "-screen 0 1280x800x24", QStringLiteral(QN_WORDHOST), "--manual-clock", "--script",
                    script});
  ASSERT_TRUE(p.waitForFinished(180000));
  const QString transcript = QString::fromUtf8(p.readAllStandardOutput());
  const QString errors = QString::fromUtf8(p.readAllStandardError());
  ASSERT_EQ(p.exitCode(), 0) << transcript.toStdString() << errors.toStdString();
  EXPECT_FALSE(transcript.contains("error")) << transcript.toStdString();

  const QImage image(png);
  ASSERT_FALSE(image.isNull()) << transcript.toStdString();
  const QRegularExpression frameLine(QStringLiteral("^frame (\\d+)x(\\d+)$"), QRegularExpression::MultilineOption);
  const auto m = frameLine.match(transcript);
  ASSERT_TRUE(m.hasMatch()) << transcript.toStdString();
  EXPECT_EQ(image.size(), QSize(m.captured(1).toInt(), m.captured(2).toInt()));

  const QRect editor = ParseRect(transcript, "editor");
  const QRect left = ParseRect(transcript, "region left");
  ASSERT_TRUE(editor.isValid() && left.isValid()) << transcript.toStdString();
  EXPECT_GE(left.width(), 150) << transcript.toStdString();
  EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(left)) << transcript.toStdString();
  const QRgb background = image.pixel(editor.center() + QPoint(editor.width() / 4, editor.height() / 4));
  int differing = 0, sampled = 0;
  for (int y = left.top() + 4; y < left.bottom() - 4; y += 7)
    for (int x = left.left() + 2; x < left.right() - 2; x += 5) {
      ++sampled;
      if (image.pixel(x, y) != background) ++differing;
    }
  ASSERT_GT(sampled, 100);
  // The pane draws its own parts (bars, rows, lines); the outline's white
  // rows may match the editor's white.
  EXPECT_GT(differing, sampled / 20) << differing << " of " << sampled;
}

}  // namespace

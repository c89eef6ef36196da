// The host in a real window: qn-wordhost's scripted mode under xvfb-run with
// the test add-in, its frame's picture saved as PNG (kept in the build's
// artifacts folder). The picture is the frame's size, the left region shows
// the pane rather than the editor's background, and the ribbon has the
// add-in's page.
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
      if (m.hasMatch()) return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                     m.captured(4).toInt());
    }
  return {};
}

TEST(HostScreenshot, TheFrameUnderXvfbShowsTheAddinsPaneAndTab) {
  const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
  ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is missing; scripts/setup.sh installs it";
  QDir().mkpath(QN_ARTIFACTS);
  const QString png = QStringLiteral(QN_ARTIFACTS "/host-screenshot.png");
  QFile::remove(png);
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

  // The add-in's page is in the ribbon's tab widget.
  EXPECT_TRUE(transcript.contains("ribbon page QnTestTab \"&Test\"")) << transcript.toStdString();
  const QImage image(png);
  ASSERT_FALSE(image.isNull()) << transcript.toStdString();
  const QRegularExpression frameLine(QStringLiteral("^frame (\\d+)x(\\d+)$"), QRegularExpression::MultilineOption);
  const auto m = frameLine.match(transcript);
  ASSERT_TRUE(m.hasMatch()) << transcript.toStdString();
  EXPECT_EQ(image.size(), QSize(m.captured(1).toInt(), m.captured(2).toInt()));

  const QRect editor = ParseRect(transcript, "editor");
  const QRect left = ParseRect(transcript, "region left");
  ASSERT_TRUE(editor.isValid() && left.isValid()) << transcript.toStdString();
  const QRgb background = image.pixel(editor.center() + QPoint(editor.width() / 4, editor.height() / 4));
  int differing = 0, sampled = 0;
  for (int y = left.top() + 4; y < left.bottom() - 4; y += 7)
    for (int x = left.left() + 2; x < left.right() - 2; x += 5) {
      ++sampled;
      if (image.pixel(x, y) != background) ++differing;
    }
  ASSERT_GT(sampled, 100);
  EXPECT_GT(differing, sampled * 9 / 10) << differing << " of " << sampled;
}

}  // namespace

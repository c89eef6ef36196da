/*
 * Starts a host program on a virtual X display of its own, waits for it, and turns what it printed
 * and drew into values a test can compare. RunHostScript fills a TScriptRun; RanCleanly judges it,
 * and the layout functions read plain text from its transcript. ReadFrameShot joins both sources:
 * rectangles come from the transcript, pixels from the saved picture. FreshPicture belongs before
 * the run, because it deletes an older picture that could otherwise pass for the new one.
 */
#include "XvfbHostRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace xvfbtest {

TScriptRun RunHostScript(const QString& aWordHost, const QString& aRoot, const QString& aScript) {
  TScriptRun run;
  const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  if (xvfbRun.isEmpty()) {
    run.errors = QStringLiteral("xvfb-run is missing; scripts/setup.sh installs it");
    return run;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("QN_PLATFORM_ROOT"), aRoot);
  // xvfb-run gives its child the display it has started. With -a it picks a free server number, so
  // runs side by side do not collide.
  env.remove(QStringLiteral("DISPLAY"));
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"), aWordHost,
                    QStringLiteral("--manual-clock"), QStringLiteral("--script"), aScript});
  // Three minutes, in milliseconds. After a timeout the output so far is still collected below, so
  // a failure can show how far the script came.
  run.ran = p.waitForFinished(180000);
  if (!run.ran) {
    p.kill();
    p.waitForFinished();
  }
  run.exitCode = p.exitCode();
  run.transcript = QString::fromUtf8(p.readAllStandardOutput());
  run.errors += QString::fromUtf8(p.readAllStandardError());
  return run;
}

// The space after the name keeps "editor" from matching a longer word. "region left 0,90 200x600"
// gives x 0, y 90, width 200, height 600; the first line with a rectangle wins.
QRect LayoutRect(const QString& aTranscript, const QString& aName) {
  static const QRegularExpression number(QStringLiteral("(\\d+),(\\d+) (\\d+)x(\\d+)"));
  for (const QString& line : aTranscript.split(QLatin1Char('\n')))
    if (line.startsWith(aName + QLatin1Char(' '))) {
      const auto m = number.match(line);
      if (m.hasMatch())
        return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
  return {};
}

QSize FrameSize(const QString& aTranscript) {
  // MultilineOption lets ^ and $ match at each line; without it the frame line would have to be
  // the entire transcript.
  static const QRegularExpression frameLine(QStringLiteral("^frame (\\d+)x(\\d+)$"),
                                            QRegularExpression::MultilineOption);
  const auto m = frameLine.match(aTranscript);
  return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

QStringList RibbonGroups(const QString& aTranscript) {
  QStringList groups;
  bool started = false;
  for (const QString& line : aTranscript.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("ribbon group "))) {
      groups << line;
      started = true;
    } else if (started) {
      break;
    }
  }
  return groups;
}

// An area of 200x100 at 0,0 gives 13 rows (y 4 to 88) and 39 columns (x 2 to 192), so 507 samples.
// A tiny area gives none, so callers check sampled first.
TPixelSample SampleDiffering(const QImage& aImage, const QRect& aArea, QRgb aColour) {
  TPixelSample s;
  for (int y = aArea.top() + 4; y < aArea.bottom() - 4; y += 7)
    for (int x = aArea.left() + 2; x < aArea.right() - 2; x += 5) {
      ++s.sampled;
      if (aImage.pixel(x, y) != aColour) ++s.differing;
    }
  return s;
}

TFrameShot ReadFrameShot(const QString& aPng, const QString& aTranscript) {
  TFrameShot shot;
  shot.image = QImage(aPng);
  shot.frame = FrameSize(aTranscript);
  shot.editor = LayoutRect(aTranscript, QStringLiteral("editor"));
  shot.left = LayoutRect(aTranscript, QStringLiteral("region left"));
  if (shot.image.isNull()) shot.problem = QStringLiteral("no picture in ") + aPng;
  else if (!shot.frame.isValid()) shot.problem = QStringLiteral("no frame line");
  else if (!shot.editor.isValid() || !shot.left.isValid()) shot.problem = QStringLiteral("no editor or left region");
  // Leaves before any pixel is read, since a null image or an invalid rectangle has none to give.
  if (!shot.problem.isEmpty()) return shot;
  // Three quarters across and down the editor: for 800x600 at 0,0 this is 599,449. Its pixel
  // stands for the editor's background.
  const QPoint inside = shot.editor.center() + QPoint(shot.editor.width() / 4, shot.editor.height() / 4);
  shot.leftSample = SampleDiffering(shot.image, shot.left, shot.image.pixel(inside));
  return shot;
}

::testing::AssertionResult RanCleanly(const TScriptRun& aRun) {
  const std::string said = (aRun.transcript + aRun.errors).toStdString();
  if (!aRun.ran) return ::testing::AssertionFailure() << "the run did not end in time (or xvfb-run is missing)\n" << said;
  if (aRun.exitCode != 0) return ::testing::AssertionFailure() << "exit code " << aRun.exitCode << "\n" << said;
  if (aRun.transcript.contains(QStringLiteral("error"))) return ::testing::AssertionFailure() << "an error\n" << said;
  return ::testing::AssertionSuccess();
}

QString FreshPicture(const QString& aPath) {
  QDir().mkpath(QFileInfo(aPath).absolutePath());
  QFile::remove(aPath);
  return aPath;
}

}  // namespace xvfbtest

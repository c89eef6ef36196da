// What every demo program shares: the --screenshot option.
#pragma once

#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QScreen>
#include <QWidget>

// The file given with --screenshot, or empty when the demo should just run.
inline QString ScreenshotArgument(const QCoreApplication& app, const QString& help) {
  QCommandLineParser args;
  args.addHelpOption();
  QCommandLineOption shot(QStringLiteral("screenshot"), help, QStringLiteral("file"));
  args.addOption(shot);
  args.process(app);
  return args.value(shot);
}

// The file name of a further screenshot: aSuffix before the extension.
inline QString ShotNameWithSuffix(const QString& aShot, const QString& aSuffix) {
  const QFileInfo fi(aShot);
  return fi.dir().filePath(fi.completeBaseName() + aSuffix + QLatin1Char('.') + fi.suffix());
}

// The screen itself where the platform can grab it (a display or Xvfb); on
// the offscreen platform the given windows as they paint, on a plain desktop.
inline QImage DrawScreen(const QList<QWidget*>& aOffscreenWindows) {
  if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QImage image(screen.size(), QImage::Format_RGB32);
  image.fill(QColor(58, 76, 94));
  QPainter p(&image);
  for (QWidget* w : aOffscreenWindows)
    if (w->isVisible()) p.drawPixmap(w->pos() - screen.topLeft(), w->grab());
  return image;
}

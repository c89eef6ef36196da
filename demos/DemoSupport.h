// What every demo program shares: the --screenshot option.
#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>

// The file given with --screenshot, or empty when the demo should just run.
inline QString ScreenshotArgument(const QCoreApplication& app, const QString& help) {
  QCommandLineParser args;
  args.addHelpOption();
  QCommandLineOption shot(QStringLiteral("screenshot"), help, QStringLiteral("file"));
  args.addOption(shot);
  args.process(app);
  return args.value(shot);
}

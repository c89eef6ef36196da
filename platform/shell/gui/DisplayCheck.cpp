#include "shell/gui/DisplayCheck.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace qn {

namespace {

bool EnvSet(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

// The value after Qt's own option (given with one dash or two), or empty.
QString QtOption(const QStringList& args, const QString& name) {
  for (int i = 0; i + 1 < args.size(); ++i)
    if (args[i] == u'-' + name || args[i] == QStringLiteral("--") + name) return args[i + 1];
  return {};
}

bool WaylandReachable() {
  if (EnvSet("WAYLAND_DISPLAY")) return true;
  // The compositor's default socket, which the plugin tries without the variable.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("wayland-0")));
}

// Why the named plugin (its options after ':' dropped) finds no display;
// empty when it does.
QString PluginMissing(const QString& plugin, const QStringList& args) {
  const QString name = plugin.section(u':', 0, 0).trimmed();
  if (name == QLatin1String("xcb"))
    return EnvSet("DISPLAY") || !QtOption(args, QStringLiteral("display")).isEmpty()
               ? QString()
               : QStringLiteral("the platform is xcb and DISPLAY is not set");
  if (name.startsWith(QLatin1String("wayland")))
    return WaylandReachable() ? QString() : QStringLiteral("the platform is %1 and WAYLAND_DISPLAY is not set").arg(name);
  return {};  // offscreen, minimal, vnc, eglfs, linuxfb, ...: no display server needed
}

}  // namespace

QString MissingDisplay(const QStringList& args) {
  QString platforms = QtOption(args, QStringLiteral("platform"));
  if (platforms.isEmpty()) platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (platforms.trimmed().isEmpty()) {
    // The desktop's own: X11 or Wayland.
    if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return {};
    return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  // Qt tries a list separated by ';' in its order: one that works is enough.
  QString firstReason;
  for (const QString& plugin : platforms.split(u';', Qt::SkipEmptyParts)) {
    const QString why = PluginMissing(plugin, args);
    if (why.isEmpty()) return {};
    if (firstReason.isEmpty()) firstReason = why;
  }
  return firstReason;
}

QString NoDisplayText(const QString& program, const QString& reason, const QList<TRunWithoutDisplay>& ways) {
  QString text = QStringLiteral("%1 shows a window, and there is no display to show it on (%2).\n").arg(program, reason);
  for (const TRunWithoutDisplay& w : ways) text += w.how + QStringLiteral("\n  ") + w.command + u'\n';
  return text;
}

std::optional<int> RefuseWithoutDisplay(const QStringList& args, const QString& program,
                                        const QList<TRunWithoutDisplay>& ways) {
  const QString reason = MissingDisplay(args);
  if (reason.isEmpty()) return std::nullopt;
  std::fputs(NoDisplayText(program, reason, ways).toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
  return 2;
}

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return args;
}

QString RunningProgramPath(const QString& fallback) {
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return exe.isEmpty() ? fallback : exe;
}

}  // namespace qn

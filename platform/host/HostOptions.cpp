/*
 * Turns the argument list into a HostOptions in one left-to-right pass, later settings overwriting
 * earlier ones. The first unknown option or missing value ends the pass with the error set, so the
 * other fields then hold only what was read so far.
 */
#include "HostOptions.h"

#include <QRegularExpression>

namespace host {

namespace {
bool ValidVersion(const QString& v) {
  // One or two digits, a dot, one digit: "16.0" passes, "16" and "16.10" do not.
  static const QRegularExpression re(QStringLiteral("^\\d{1,2}\\.\\d$"));
  return re.match(v).hasMatch();
}
}  // namespace

HostOptions ParseHostOptions(const QStringList& args) {
  HostOptions o;
  const QString env = qEnvironmentVariable("QN_WORD_VERSION");
  if (!env.isEmpty()) o.wordVersion = env;
  bool filesOnly = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // Moves i on to the value, so the loop does not read it again as an option; the value may
    // itself start with a dash.
    auto value = [&](QString* into) {
      if (i + 1 >= args.size()) {
        o.error = QStringLiteral("%1 needs a value").arg(a);
        return false;
      }
      *into = args[++i];
      return true;
    };
    if (filesOnly || !a.startsWith(u'-') || a == QLatin1String("-")) {
      o.files << a;
    } else if (a == QLatin1String("--")) {
      filesOnly = true;
    } else if (a == QLatin1String("--word-version")) {
      if (!value(&o.wordVersion)) return o;
    } else if (a == QLatin1String("-n") || a == QLatin1String("--no-startup-document")) {
      o.startupDocument = false;
    } else if (a == QLatin1String("--new-instance")) {
      o.newInstance = true;
    } else if (a == QLatin1String("--script")) {
      if (!value(&o.script)) return o;
    } else if (a == QLatin1String("--manual-clock")) {
      o.manualClock = true;
    } else if (a == QLatin1String("--screenshot-dir")) {
      if (!value(&o.screenshotDir)) return o;
    } else {
      o.error = QStringLiteral("Unknown option %1").arg(a);
      return o;
    }
  }
  // Checked after the loop so that a version from the environment is judged too.
  if (!ValidVersion(o.wordVersion)) o.error = QStringLiteral("Not a Word version: %1").arg(o.wordVersion);
  if (!o.files.isEmpty()) o.startupDocument = false;
  return o;
}

}  // namespace host

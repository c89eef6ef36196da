/*
 * Recognises the registration tool by its command line; if that cannot be read, the process counts
 * as not being the tool.
 */
#include "RegistrationTool.h"

#include <QFile>

namespace com {

bool IsRegistrationToolCommandLine(const QByteArray& cmdline) {
  const qsizetype end = cmdline.indexOf('\0');
  const QByteArray program = end < 0 ? cmdline : cmdline.left(end);
  return program.toLower().contains("regsvr32");
}

bool RunningUnderRegistrationTool() {
  QFile f(QStringLiteral("/proc/self/cmdline"));
  if (!f.open(QIODevice::ReadOnly)) return false;
  return IsRegistrationToolCommandLine(f.readAll());
}

}  // namespace com

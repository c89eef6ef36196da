#include "AppPaths.h"

#include "Registry.h"

namespace qn {

QString GetAppPathsExe(const QString& exeName) {
  if (exeName.isEmpty()) return {};
  TRegistry reg(TRegRoot::LocalMachine);
  if (!reg.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") +
                           exeName))
    return {};
  try {
    return reg.ReadString(QString());
  } catch (const ERegistryException&) {
    return {};  // a default value that is not text names no program
  }
}

}  // namespace qn
